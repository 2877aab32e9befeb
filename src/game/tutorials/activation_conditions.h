#pragma once

#include <string>

#include "cranwork/story/activation_condition.h"

// The game's own activation conditions, for tutorials and stories alike. Record ids are compared exactly.
namespace qf::game {

/// The stage can be left: reported once by the ascend button, and each time the named stage begins able to ascend.
struct OrvikBossFightReadyActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  std::string _stageId;

  void Describe(Fields& f) override;
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

/// Each time a goal of the record is created.
struct OrvikCreatedGoalActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  std::string _goalId;

  void Describe(Fields& f) override;
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

/// The named generator can collect: when it is initialized so, and whenever any generator comes to wait for its
/// collection while the named one can collect.
struct OrvikGeneratorReadyToCollectActivationConditionData final : cranwork::IPlotPointActivationConditionData {
  std::string _generatorId;

  void Describe(Fields& f) override;
  void Watch(cranwork::PlotPointActivationCondition& condition) const override;
};

}  // namespace qf::game
