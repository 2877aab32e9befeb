#pragma once

#include "cranwork/progression/goal.h"

// Bases for a feature's own kinds of goal. They say how the amount is to be written.
namespace qf::game {

/// The amount is a number of things, such as trunks to open.
struct CountedGoalData : cranwork::GoalData {};

/// The amount and the progress are seconds.
struct TimedGoalData : cranwork::GoalData {};

/// Whether the record is of one of these kinds, or of a kind derived from one.
template <class... Kinds>
[[nodiscard]] bool IsGoalOfKind(const cranwork::GoalData& goal) {
  return (dynamic_cast<const Kinds*>(&goal) || ...);
}

}  // namespace qf::game
