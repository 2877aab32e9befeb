#pragma once

#include "cranwork/progression/goal.h"
#include "game/model/goal_kind.h"

// Bases for a feature's own kinds of goal. They say how the amount is to be written.
namespace qf::game {

/// The amount is a number of things, such as trunks to open.
struct CountedGoalData : cranwork::GoalData {};

/// The amount and the progress are seconds.
struct TimedGoalData : cranwork::GoalData {};

}  // namespace qf::game
