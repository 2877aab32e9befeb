/*
 * Applies the timer trunk's player events: one restarts its countdown from the timer service's
 * present time, the other grants its reward and then marks it claimed. Initialize sets the trunk
 * that Check and Apply read, and the return to the pool lets go of it.
 */
#include "cranwork/progression/timer_trunk_events.h"

#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

void TimerTrunkInitializePlayerEvent::Apply() {
  timedReward->timedRewardSavedData().Restart(_timerService.timestamp());
}

void ClaimTimedRewardPlayerEvent::OnReturnToPool() {
  GrantRewardPlayerEvent::OnReturnToPool();
  timedReward = nullptr;
}

void OpenTimerTrunkPlayerEvent::Initialize(std::shared_ptr<TimerTrunk> trunk) {
  timedReward = std::move(trunk);
  if (timedReward) return;
  LogError("Timer Trunk not found when initializing OpenTimerTrunkPlayerEvent");
}

Refused OpenTimerTrunkPlayerEvent::Check() const {
  // Apply dereferences the trunk unchecked, so a missing one has to be refused here.
  if (!timedReward) return Refusal::Invalid;
  return timedReward->CanBeOpened() ? Refused() : Refusal::NotNow;
}

void OpenTimerTrunkPlayerEvent::Apply() {
  AllOrNothing(_currencyManager, {&timedReward->timedRewardSavedData()}, [&] {
    ClaimTimedRewardPlayerEvent::Apply();
    timedReward->timedRewardSavedData().Claim();
  });
}

}  // namespace qf::cranwork
