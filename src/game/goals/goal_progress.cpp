/*
 * Works out the text and the fill of a goal's progress bar. DescribeProgress chooses the numbers
 * by the kind of goal, and ShowProgress puts the result on the bar.
 */
#include "game/goals/goal_progress.h"

#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "game/goals/goal_kinds.h"
#include "game/services/formats.h"
#include "game/ui/widgets/goal_progress_bar.h"

namespace qf::game {

using namespace cranwork;

namespace {

std::string Amounts(double reached, double wanted) {
  return ToDisplayableString(reached) + "/" + ToDisplayableString(wanted);
}

// The formatter is given milliseconds, hence the factor of 1000.
std::string Seconds(double seconds) { return ToDisplayableDateTime(seconds * 1000, 2, /*truncateSeconds=*/true); }

}  // namespace

GoalProgress DescribeProgress(const GoalData& goal, double target, float progress) {
  const double amount = goal._amount;
  // These kinds are measured against the target progression passed in, not against the amount in
  // their data.
  if (IsGoalOfKind<CollectCurrencyTypeGoalData, GetGeneratorUnitsForGeneratorsGoalData,
                   GetGeneratorUnitsForAllGeneratorsGoalData>(goal)) {
    return {Amounts(target * progress, target), progress};
  }
  if (IsGoalOfKind<GetGeneratorUnitsForGeneratorTypeGoalData, GetTotalGeneratorUnitsGoalData>(goal)) {
    // The share is a float, so 7 of 10 units come back as about 6.9999999; rounding restores the
    // whole number.
    return {Amounts(std::nearbyint(amount * progress), amount), progress};
  }
  // For an amount of 4 at half progress the text has 3 of 5, while the bar stands at 5 * 0.5 / 4 =
  // 0.625.
  if (IsGoalOfKind<GetUpgradesForCurrencyTypeGoalData>(goal)) {
    // Levels count from 1. The bar runs ahead of the text, and that must stay.
    return {Amounts(amount * progress + 1, amount + 1), static_cast<float>((amount + 1) * progress / amount)};
  }
  if (IsGoalOfKind<TimedGoalData>(goal)) return {Seconds(amount * progress) + "/" + Seconds(amount), progress};
  return {Amounts(amount * progress, amount), progress};
}

void ShowProgress(const Goal& goal, GoalProgressBar& bar) {
  auto [text, value] = DescribeProgress(goal.goalData(), goal.targetProgression(), goal.normalizedProgress());
  bar.SetText(std::move(text));
  bar.SetProgress(value);
}

}  // namespace qf::game
