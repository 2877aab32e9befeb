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
  const Millis remaining = boost->isActive()
                               ? std::min(SaturatingAdd(boost->timeRemaining(), data._duration), data._maxDuration)
                               : data._duration;
  boost->timedBoostSavedData().SetEndTime(SaturatingAdd(_timerService.timestamp(), remaining));
}

}  // namespace qf::cranwork
