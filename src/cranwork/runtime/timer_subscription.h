#pragma once

#include <cstdint>

#include "base/lifetime.h"
#include "base/numeric.h"
#include "base/time.h"

namespace qf::cranwork {

/// Date-times are timestamps here, so only the range of dates is left to convert.
struct TimerUtil {
  static constexpr Millis maxTimestamp = kMaxDate;

  /// A timestamp outside the range of dates, on either side, gives the latest date.
  [[nodiscard]] static constexpr Millis ToDateTime(Millis timestamp) {
    return timestamp < kMinDate || timestamp > kMaxDate ? kMaxDate : timestamp;
  }

  /// Multiplies in single precision, then truncates.
  [[nodiscard]] static constexpr Millis SecondsToMilliseconds(float seconds) {
    return ClampCast<Millis>(seconds * 1000.0f);
  }

  [[nodiscard]] static constexpr float MillisecondsToSeconds(Millis milliseconds) {
    return static_cast<float>(milliseconds) * 0.001f;
  }
};

/// The period that a timer listener is waiting out.
class TimerSubscription {
 public:
  static constexpr Millis INVALID_TIME_STAMP = -1;

  /// Reports a negative duration, and keeps it.
  TimerSubscription(Millis duration, Millis initialTimestamp, bool loop);
  /// Starts when it is subscribed.
  TimerSubscription(Millis duration, bool loop) : TimerSubscription(duration, INVALID_TIME_STAMP, loop) {}

  [[nodiscard]] bool loop() const { return _loop; }

  [[nodiscard]] Millis duration() const { return _duration; }
  /// Reports a negative duration, and ignores it.
  void SetDuration(Millis duration);

  /// The start of the current period.
  [[nodiscard]] Millis initialTimestamp() const { return _initialTimestamp; }
  void SetInitialTimestamp(Millis timestamp) { _initialTimestamp = timestamp; }
  [[nodiscard]] bool hasInitialTime() const { return _initialTimestamp >= 0; }
  [[nodiscard]] Millis endTimestamp() const { return SaturatingAdd(_initialTimestamp, _duration); }

 private:
  bool _loop;
  Millis _initialTimestamp;
  Millis _duration;
};

/// Something that the clock tells of elapsed time. Destroying it unsubscribes it, also from its own callback.
class ITimerListener {
 public:
  virtual ~ITimerListener() = default;

  /// None while it has nothing to wait for.
  [[nodiscard]] virtual TimerSubscription* timerSubscription() = 0;
  /// The part of the current period that has passed.
  virtual void UpdateProgression(float /*fraction*/) {}
  /// `count` whole periods have ended: more than one only for a loop.
  virtual void OnTimerEnded(std::int64_t count) = 0;

 private:
  friend class TimerListenerHandle;
  friend class TimerService;

  Lifetime _existence;
  /// Its place in the clock's set.
  Subscription _membership;
};

/// Refers to a timer listener, and reads as empty once that is gone.
class TimerListenerHandle {
 public:
  explicit TimerListenerHandle(ITimerListener& listener) : _listener(&listener), _watch(listener._existence.watch()) {}

  [[nodiscard]] ITimerListener* get() const { return _watch.alive() ? _listener : nullptr; }

 private:
  friend class TimerService;

  ITimerListener* _listener;
  Watch _watch;
};

}  // namespace qf::cranwork
