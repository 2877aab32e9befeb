#pragma once

#include <memory_resource>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/slot_map.h"
#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class IVessaEventListener;

/// The game's clock. It stands still between frames and in the background, and is moved by the offline catch-up.
class ITimerService : public IService {
 public:
  [[nodiscard]] virtual Millis timestamp() const = 0;
  /// In the order in which they are evaluated.
  [[nodiscard]] virtual std::vector<TimerListenerHandle> timerListeners() const = 0;

  /// Starts the listener's period if it has no start, and evaluates it at once. False when that ended it for good.
  virtual bool Subscribe(ITimerListener& listener) = 0;
  /// Says whether it was subscribed. An evaluation of all listeners that is under way still reaches it.
  virtual bool Unsubscribe(ITimerListener& listener) = 0;
  [[nodiscard]] virtual bool IsSubscribed(const ITimerListener& listener) const = 0;
  /// Ends a subscribed listener's period now.
  virtual void CompleteSubscription(ITimerListener& listener) = 0;

  /// Makes a listener in memory that it shares with the others made here. Every frame visits them all, and
  /// thousands that lay scattered among their owners would each cost a trip to main memory.
  template <class Listener, class... Args>
  [[nodiscard]] std::shared_ptr<Listener> MakeListener(Args&&... args) {
    auto* listener = std::pmr::polymorphic_allocator<>(_memory.get()).new_object<Listener>(std::forward<Args>(args)...);
    return {listener, [memory = _memory](Listener* made) {
              std::pmr::polymorphic_allocator<>(memory.get()).delete_object(made);
            }};
  }

 private:
  std::shared_ptr<std::pmr::memory_resource> _memory = std::make_shared<std::pmr::unsynchronized_pool_resource>();
};

class TimerService : public ITimerService {
 public:
  /// Follows `clock` in each of the engine's frames; without an engine it moves only by `SetTime`.
  explicit TimerService(const Clock& clock, IVessaEventListener* engine = nullptr);

  void Load() override;
  void Cleanup() override;

  [[nodiscard]] Millis timestamp() const override { return _now; }
  [[nodiscard]] std::vector<TimerListenerHandle> timerListeners() const override;
  bool Subscribe(ITimerListener& listener) override;
  bool Unsubscribe(ITimerListener& listener) override;
  [[nodiscard]] bool IsSubscribed(const ITimerListener& listener) const override;
  void CompleteSubscription(ITimerListener& listener) override;

  /// The present, to which the next frame or catch-up moves the clock. A subclass that overrides this sets the
  /// time in its constructor.
  [[nodiscard]] virtual Millis CurrentTime() const { return _clock.UtcNow(); }

  /// Moves the clock, also backwards, and evaluates every listener. One that throws is logged; the rest go on.
  void SetTime(Millis timestamp);

 private:
  /// Counts the changes to the set of listeners. It is never 0.
  using Version = std::uint64_t;

  /// The copy of the set that a pass walks. It is made again only when the set has changed.
  struct Snapshot {
    std::vector<TimerListenerHandle> listeners;
    Version version = 0;
  };

  void FollowFrames(bool follow);
  void EvaluateListeners();
  /// Says whether the listener is done with: its one period has ended, or it is gone.
  bool EvaluateSubscriber(const TimerListenerHandle& handle, Version subscribedAt = 0);
  void EvaluateAndDropIfDone(const TimerListenerHandle& handle, Version subscribedAt = 0);

  const Clock& _clock;
  IVessaEventListener* _engine;
  Millis _now;
  SlotMap<const ITimerListener*, TimerListenerHandle> _listeners;
  Version _version = 1;
  Snapshot _tempBuffer;
  Subscription _frames;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
