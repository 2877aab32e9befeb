#pragma once

#include <memory>
#include <string>

#include "cranwork/progression/goal.h"

// The goals about the stage's generators. Tell their kinds apart by their records.
namespace qf::cranwork {

/// The base of the goals about the generators that share one generator record.
class GeneratorTypeGoalData : public GoalData {
 public:
  void Describe(Fields& f) override;

  std::string _generatorId;
};

/// Have that many generators of the type automated.
class AutomateGeneratorTypeGoalData : public GeneratorTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Have that many generators automated.
class AutomateGeneratorsGoalData : public GoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Own that many generators of the type.
class BuyGeneratorTypeGoalData : public GeneratorTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Collect that many production cycles from generators of the type.
class CollectFromGeneratorTypeGoalData : public GeneratorTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring every generator to that many units. The target is the number of generators.
class GetGeneratorUnitsForAllGeneratorsGoalData : public GoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring `_generatorAmount` generators, which is the target, to that many units.
class GetGeneratorUnitsForGeneratorsGoalData : public GoalData {
 public:
  void Validate() const override;
  void Describe(Fields& f) override;

  int _generatorAmount = 0;

 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring one generator of the type to that many units.
class GetGeneratorUnitsForGeneratorTypeGoalData : public GeneratorTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Own that many units in all.
class GetTotalGeneratorUnitsGoalData : public GoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Reach that many unit targets, or as many as the stage still offers.
class HitGeneratorUnitTargetsGoalData : public GoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

}  // namespace qf::cranwork
