/*
 * Implements the goals that count collections from the content's collectors. Both kinds of record
 * create the same private goal, one with a collector id to filter by and one without. The goal
 * picks its collectors when it is built, listens to them once activated, and advances with each
 * collection event.
 */
#include "game/model/collector_goals.h"

#include <optional>

#include "base/log.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"

namespace qf::game {
namespace {

class CollectFromCollectorsGoal final : public cranwork::Goal {
 public:
  /// Without a `collectorId`, every collector counts.
  CollectFromCollectorsGoal(const cranwork::GoalData& data, cranwork::DependencyContainer& container,
                            std::optional<std::string> collectorId)
      : Goal(data, container), m_collectors(container.Resolve<cranwork::Content>().collectorEntities()) {
    // This trims the goal's own copy, not the content's list. For the id "a", collectors "a", "b"
    // and "c" leave just "a"; with no id nothing is erased.
    std::erase_if(m_collectors, [&](const auto& collector) {
      return collectorId && collector->collectorData().id() != *collectorId;
    });
  }

 private:
  void OnActivate() override {
    for (const auto& collector : m_collectors) {
      // Progress grows by the event's count, so one event for 5 collections advances the goal by
      // 5.
      SubscribeEventListener<cranwork::CollectFromCollectorPlayerEvent>(
          collector, [this](const auto& event) { ProgressGoal(static_cast<double>(event.count)); });
    }
    // With no collector there is no subscription here to advance the goal, so the log tells of a
    // mismatch between goal and content.
    if (m_collectors.empty()) {
      LogError("Goal: {0} - Not enough eligible collectors in the content. Have: {1} Need at least: 1", staticDataId(),
               0);
    }
  }

  std::vector<std::shared_ptr<cranwork::CollectorEntity>> m_collectors;
};

}  // namespace

void CollectFromCollectorTypeGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_collectorId", _collectorId);
}

std::shared_ptr<cranwork::Goal> CollectFromCollectorTypeGoalData::CreateGoal(
    cranwork::DependencyContainer& container) const {
  return std::make_shared<CollectFromCollectorsGoal>(*this, container, _collectorId);
}

std::shared_ptr<cranwork::Goal> CollectFromAnyCollectorTypeGoalData::CreateGoal(
    cranwork::DependencyContainer& container) const {
  return std::make_shared<CollectFromCollectorsGoal>(*this, container, std::nullopt);
}

}  // namespace qf::game
