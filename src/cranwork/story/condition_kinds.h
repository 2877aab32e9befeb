#pragma once

#include <string>

#include "cranwork/story/activation_condition.h"

namespace qf::cranwork {

/// The stage has been begun for the first time.
struct StageInitializedActivationConditionData final : IPlotPointActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

/// Enough of the stage's goals have been claimed to leave it.
struct AscensionAvailableActivationConditionData final : IPlotPointActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct AscensionActivationConditionData final : IPlotPointActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct GeneratorActivationConditionData : IPlotPointActivationConditionData {
  std::string _generatorId;

  void Describe(Fields& f) override;
};

struct BuyGeneratorActivationConditionData final : GeneratorActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct AutomateGeneratorActivationConditionData final : GeneratorActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

/// The generator can be bought. It must be started before the generator is initialized, or it never learns of it.
struct GeneratorAvailableActivationConditionData final : GeneratorActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

/// The generator can be automated. It too must be started before the generator is initialized.
struct AutomationAvailableActivationConditionData final : GeneratorActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct CurrencyObtainedActivationConditionData final : IPlotPointActivationConditionData {
  std::string _currencyId;

  void Describe(Fields& f) override;
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct GoalActivationConditionData : IPlotPointActivationConditionData {
  std::string _goalId;

  void Describe(Fields& f) override;
};

struct GoalClaimedActivationConditionData final : GoalActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct GoalReadyToClaimActivationConditionData final : GoalActivationConditionData {
  void Watch(PlotPointActivationCondition& condition) const override;
};

/// A claim has brought the stage's count of goals to exactly this.
struct NumGoalsClaimedActivationConditionData final : IPlotPointActivationConditionData {
  int _count = 0;

  void Describe(Fields& f) override;
  void Watch(PlotPointActivationCondition& condition) const override;
};

struct MilestoneCompletedActivationConditionData final : IPlotPointActivationConditionData {
  std::string _milestoneId;

  void Describe(Fields& f) override;
  void Watch(PlotPointActivationCondition& condition) const override;
};

}  // namespace qf::cranwork
