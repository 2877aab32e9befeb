#pragma once

#include <memory>
#include <vector>

#include "cranwork/progression/goal.h"

namespace qf::cranwork {

/// A goal whose progress is the highest value among some entities: a card's level, or a generator's units.
template <class Entity>
class HighestValueGoal : public Goal {
 public:
  using Goal::Goal;

 protected:
  [[nodiscard]] virtual int ValueOf(const Entity& entity) const = 0;
  /// Subscribes `OnValueRaised` to whatever raises the entity's value.
  virtual void Watch(const std::shared_ptr<Entity>& entity) = 0;

  /// Watches the candidates, of which there must be one, up to the first that has reached the target.
  /// Gives the leader so far, the earlier of equals.
  const Entity& FindLeader(const std::vector<std::shared_ptr<Entity>>& candidates) {
    _leader = candidates.front();
    for (const auto& candidate : candidates) {
      if (ValueOf(*candidate) > ValueOf(*_leader)) _leader = candidate;
      if (goalData()._amount <= ValueOf(*_leader)) break;
      Watch(candidate);
    }
    return *_leader;
  }

  void OnValueRaised(const std::shared_ptr<Entity>& entity) {
    if (entity != _leader && ValueOf(*entity) <= ValueOf(*_leader)) return;
    _leader = entity;
    SetProgressGoal(ValueOf(*entity));
  }

 private:
  std::shared_ptr<Entity> _leader;
};

}  // namespace qf::cranwork
