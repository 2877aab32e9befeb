#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddWorldComponents(ComponentRegistry& types);
/// For the "Game" scene. The template "world/world" binds its camera and its `WorldGenerator` itself.
void InstallWorld(Container& container);

}  // namespace qf::game
