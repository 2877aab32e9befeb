#pragma once

#include <memory>
#include <string>

#include "cranwork/progression/goal.h"

// The goals about the stage's generators. Tell their kinds apart by their records.
namespace qf::cranwork {

/// The base of the goals about the generators that share one generator record.
struct GeneratorTypeGoalData : GoalData {
  std::string _generatorId;

  void Describe(Fields& f) override;
};

/// Have that many generators of the type automated.
struct AutomateGeneratorTypeGoalData : GeneratorTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Have that many generators automated.
struct AutomateGeneratorsGoalData : GoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Own that many generators of the type.
struct BuyGeneratorTypeGoalData : GeneratorTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Collect that many production cycles from generators of the type.
struct CollectFromGeneratorTypeGoalData : GeneratorTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring every generator to that many units. The target is the number of generators.
struct GetGeneratorUnitsForAllGeneratorsGoalData : GoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring `_generatorAmount` generators, which is the target, to that many units.
struct GetGeneratorUnitsForGeneratorsGoalData : GoalData {
  int _generatorAmount = 0;

  void Validate() const override;
  void Describe(Fields& f) override;
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring one generator of the type to that many units.
struct GetGeneratorUnitsForGeneratorTypeGoalData : GeneratorTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Own that many units in all.
struct GetTotalGeneratorUnitsGoalData : GoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Reach that many unit targets, or as many as the stage still offers.
struct HitGeneratorUnitTargetsGoalData : GoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

}  // namespace qf::cranwork
