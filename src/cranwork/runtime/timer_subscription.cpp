/*
 * Takes in the length of a timer's period, and logs a negative one as an exception.
 */
#include "cranwork/runtime/timer_subscription.h"

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {

// A negative duration that is kept ends the period at its first evaluation, since even 0 ms
// elapsed is past it.
TimerSubscription::TimerSubscription(Millis duration, Millis initialTimestamp, bool loop)
    : _loop(loop), _initialTimestamp(initialTimestamp), _duration(duration) {
  if (duration >= 0) return;
  CranworkLog::LogException(
      ArgumentException(Format("Invalid duration of <b>{0}</b> passed to TimerSubscription.", duration)));
}

void TimerSubscription::SetDuration(Millis duration) {
  // Zero is valid, and ends as soon as it is evaluated.
  if (duration >= 0) {
    _duration = duration;
    return;
  }
  CranworkLog::LogException(
      ArgumentException(Format("Invalid duration of <b>{0}</b> set on TimerSubscription.", duration)));
}

}  // namespace qf::cranwork
