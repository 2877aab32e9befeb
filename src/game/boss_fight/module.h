/*
 * Declares the two functions that hook the boss fight in.
 */
#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddBossFightComponents(ComponentRegistry& types);
void InstallBossFight(Container& container);

}  // namespace qf::game
