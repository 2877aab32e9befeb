#pragma once

#include <memory>

#include "cranwork/progression/timer_trunk.h"

namespace qf::game {

/// The store's timed trunk. It adds no field; its trunk can be opened before its time, once the wait is paid for.
struct OrvikTimerTrunkData final : cranwork::TimerTrunkData {
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
};

class OrvikTimerTrunk final : public cranwork::TimerTrunk {
 public:
  using TimerTrunk::TimerTrunk;

  /// Whatever time is left: `Claim` opens it. Callers that keep to the timer test `CanClaim`.
  [[nodiscard]] bool CanBeOpened() const override { return !cleanedUp(); }
};

}  // namespace qf::game
