#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types);
/// Into the container of "Game".
void InstallSavePrompts(Container& container);

}  // namespace qf::game
