#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddSaveComponents(ComponentRegistry& types);
/// Into the application's container, after the live events.
void InstallSave(Container& container);

}  // namespace qf::game
