#pragma once

#include <memory>

#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/progression/timer_trunk.h"

// All of these are sent for the trunk.
namespace qf::cranwork {

struct TimerTrunkEvent : EntityEvent {
  [[nodiscard]] std::shared_ptr<TimerTrunk> timedReward() const { return entityAs<TimerTrunk>(); }
};

/// A countdown starts or resumes. `targetDuration` is already the new one's; the timer is replaced afterwards.
struct TimerTrunkStartEvent final : TimerTrunkEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<TimerTrunkStartEvent>; }
};

struct TimerTrunkAvailableEvent final : TimerTrunkEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<TimerTrunkAvailableEvent>; }
};

/// Saves the present as the start of a countdown.
class TimerTrunkInitializePlayerEvent final : public IPlayerStateEvent {
 public:
  explicit TimerTrunkInitializePlayerEvent(const ITimerService& timerService) : _timerService(timerService) {}

  std::shared_ptr<TimerTrunk> timedReward;

  void Initialize(std::shared_ptr<TimerTrunk> subject) { timedReward = std::move(subject); }
  EventTypes dispatchAs() const override { return kDispatchAs<TimerTrunkInitializePlayerEvent>; }
  void OnReturnToPool() override { timedReward = nullptr; }

 private:
  void Apply() override;

  const ITimerService& _timerService;
};

/// Grants a timed reward.
class ClaimTimedRewardPlayerEvent : public GrantRewardPlayerEvent {
 public:
  using GrantRewardPlayerEvent::GrantRewardPlayerEvent;

  std::shared_ptr<TimerTrunk> timedReward;

  void Initialize(std::shared_ptr<TimerTrunk> subject) { timedReward = std::move(subject); }
  EventTypes dispatchAs() const override { return kDispatchAs<ClaimTimedRewardPlayerEvent>; }
  void OnReturnToPool() override;

 protected:
  void Apply() override { GrantWithFreshSeed(timedReward->timedRewardData()._rewardId); }
};

/// Grants the trunk's reward, and notes that it has been opened. Refused unless the trunk `CanBeOpened`.
class OpenTimerTrunkPlayerEvent : public ClaimTimedRewardPlayerEvent {
 public:
  using ClaimTimedRewardPlayerEvent::ClaimTimedRewardPlayerEvent;

  /// Reports an absent trunk; the event is then refused.
  void Initialize(std::shared_ptr<TimerTrunk> trunk);
  EventTypes dispatchAs() const override { return kDispatchAs<OpenTimerTrunkPlayerEvent, ClaimTimedRewardPlayerEvent>; }

 protected:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;
};

}  // namespace qf::cranwork
