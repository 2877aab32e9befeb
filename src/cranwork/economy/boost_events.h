/*
 * Carries the switching of a boost to its handlers and, through `Apply`, into its saved record.
 * Both player events also dispatch as `ModifierIndexChangedEvent`, so whoever listens for modifier
 * changes hears of either kind of boost.
 */
#pragma once

#include "cranwork/economy/boost.h"
#include "cranwork/economy/modifier_events.h"

// Each is sent for its boost.
namespace qf::cranwork {

struct ToggleBoostEvent : ModifierIndexChangedEvent {
  bool active = false;

  void Initialize(std::shared_ptr<Boost> subject, bool activate) {
    ModifierIndexChangedEvent::Initialize(std::move(subject));
    active = activate;
  }

  // Drops the boost, so that a pooled event does not keep it alive.
  void OnReturnToPool() override { Initialize(nullptr, false); }
};

/// Its handlers do not hear of timed boosts.
class ToggleBoostPlayerEvent final : public ToggleBoostEvent {
 public:
  [[nodiscard]] std::shared_ptr<Boost> boost() const { return entityAs<Boost>(); }

  EventTypes dispatchAs() const override { return kDispatchAs<ToggleBoostPlayerEvent, ModifierIndexChangedEvent>; }

 private:
  void Apply() override;
};

class ToggleTimedBoostPlayerEvent final : public ToggleBoostEvent {
 public:
  // The clock is needed because the record holds an absolute end time, not a length.
  explicit ToggleTimedBoostPlayerEvent(const ITimerService& timerService) : _timerService(timerService) {}

  [[nodiscard]] std::shared_ptr<TimedBoost> timedBoost() const { return entityAs<TimedBoost>(); }

  EventTypes dispatchAs() const override { return kDispatchAs<ToggleTimedBoostPlayerEvent, ModifierIndexChangedEvent>; }

 private:
  void Apply() override;

  const ITimerService& _timerService;
};

}  // namespace qf::cranwork
