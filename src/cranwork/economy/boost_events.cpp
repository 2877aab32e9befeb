#include "cranwork/economy/boost_events.h"

#include <algorithm>

#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

void ToggleBoostPlayerEvent::Apply() {
  BoostSavedData& saved = *boost()->boostSavedData();
  if (active) {
    saved.Activate();
  } else {
    saved.Deactivate();
  }
}

void ToggleTimedBoostPlayerEvent::Apply() {
  const auto boost = timedBoost();
  if (!active) return boost->timedBoostSavedData().Deactivate();

  const TimedBoostData& data = boost->timedBoostData();
  // An extension stops at the maximum, but never takes away time that a boost already has: one that runs longer,
  // from a first activation or from data whose maximum has since been lowered, keeps what is left.
  const Millis left = boost->timeRemaining();
  const Millis remaining = boost->isActive()
                               ? std::max(left, std::min(SaturatingAdd(left, data._duration), data._maxDuration))
                               : data._duration;
  boost->timedBoostSavedData().SetEndTime(SaturatingAdd(_timerService.timestamp(), remaining));
}

}  // namespace qf::cranwork
