#pragma once

#include <string>

namespace qf::cranwork {
class Goal;
struct GoalData;
}  // namespace qf::cranwork

namespace qf::game {

class GoalProgressBar;

/// What a goal's bar shows.
struct GoalProgress {
  /// Such as "3/10".
  std::string text;
  float value = 0;
};

/// `target` is the goal's target progression, and `progress` the share of it that has been reached.
[[nodiscard]] GoalProgress DescribeProgress(const cranwork::GoalData& goal, double target, float progress);

void ShowProgress(const cranwork::Goal& goal, GoalProgressBar& bar);

}  // namespace qf::game
