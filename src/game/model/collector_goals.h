#pragma once

#include <memory>
#include <string>

#include "cranwork/progression/goal.h"

// The goals about the content's collectors. Tell their kinds apart by their records.
namespace qf::game {

/// Collect that many times from the collectors of one kind.
struct CollectFromCollectorTypeGoalData final : cranwork::GoalData {
  std::string _collectorId;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::Goal> CreateGoal(cranwork::DependencyContainer& container) const override;
};

/// Collect that many times from any collector.
struct CollectFromAnyCollectorTypeGoalData final : cranwork::GoalData {
  std::shared_ptr<cranwork::Goal> CreateGoal(cranwork::DependencyContainer& container) const override;
};

}  // namespace qf::game
