/*
 * Declares the two functions that register the goals' components and services.
 */
#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddGoalComponents(ComponentRegistry& types);
void InstallGoals(Container& container);

}  // namespace qf::game
