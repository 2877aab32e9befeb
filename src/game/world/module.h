#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddWorldComponents(ComponentRegistry& types);
/// For the "Game" scene. Its template binds the `PardelCamera`, the `CameraMover` and the `WorldGenerator`.
void InstallWorld(Container& container);

}  // namespace qf::game
