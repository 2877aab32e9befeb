#pragma once

#include "cranwork/progression/goal.h"

namespace qf::game {

/// Whether the record is of one of these kinds, or of a kind derived from one.
template <class... Kinds>
[[nodiscard]] bool IsGoalOfKind(const cranwork::GoalData& goal) {
  return (dynamic_cast<const Kinds*>(&goal) || ...);
}

}  // namespace qf::game
