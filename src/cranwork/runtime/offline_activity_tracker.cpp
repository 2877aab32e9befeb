/*
 * Catches the timer clock up with the present after an absence. Initializing a saved content sets
 * the clock to where its save left off; the finished start, or a return from the background, then
 * measures the gap, ends the timed boosts that ran out in it one by one, and moves the clock to
 * now, with an event before and after.
 */
#include "cranwork/runtime/offline_activity_tracker.h"

#include <algorithm>

#include "cranwork/economy/boost.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/runtime/vessa_event_listener.h"

namespace qf::cranwork {

void OfflineActivityTracker::Load() {
  _lifetime +=
      _eventManager.Subscribe<NewContentPlayerEvent>([this](const auto& event) { _newContent = event.content; });
  _lifetime += _eventManager.Subscribe<ContentInitializedEvent>(
      [this](const ContentInitializedEvent& event) { OnContentInitialized(event.content()); });
  _lifetime += _eventManager.Subscribe<CranworkInitializedEvent>([this] {
    // Only the start is skipped for a new content; a later return from the background in the same
    // run is evaluated.
    if (!isFirstStart()) EvaluateOfflineActivity();
  });
  _lifetime += _engine.OnApplicationPaused().Subscribe([this](bool paused) {
    if (!paused) EvaluateOfflineActivity();
  });
}

void OfflineActivityTracker::Cleanup() {
  _lifetime.End();
  _content = nullptr;
}

void OfflineActivityTracker::OnContentInitialized(std::shared_ptr<Content> content) {
  _content = std::move(content);
  const bool wasAway = HasActivityTimestamp() && !isFirstStart();
  _timerService.SetTime(wasAway ? _content->contentSavedData().timeModified() : _timerService.CurrentTime());
}

bool OfflineActivityTracker::HasActivityTimestamp() const {
  return _content && _content->contentSavedData().timeModified() != 0;
}

void OfflineActivityTracker::EvaluateOfflineActivity() {
  if (!HasActivityTimestamp()) return;
  const Millis end = _timerService.CurrentTime();
  // With the clock at 1000 and the present at 5000 this is 4000; with the present at 800 it is
  // -200.
  const Millis timeOffline = SaturatingSubtract(end, _timerService.timestamp());
  const auto expired = GetExpiredListeners(end);

  _eventManager.Send<OfflineProgressEvent>(timeOffline, expired);
  EvaluateOfflineItems(expired);
  _timerService.SetTime(end);
  _eventManager.Send<OfflineProgressEndEvent>(timeOffline, expired);
}

std::vector<TimerListenerHandle> OfflineActivityTracker::GetExpiredListeners(Millis end) const {
  auto listeners = _timerService.timerListeners();
  std::erase_if(listeners, [end](const TimerListenerHandle& listener) {
    const TimerSubscription* subscription = listener.get()->timerSubscription();
    // A timer that ends exactly at the present has run out too.
    return !subscription || subscription->endTimestamp() > end;
  });
  return listeners;
}

void OfflineActivityTracker::EvaluateOfflineItems(const std::vector<TimerListenerHandle>& expired) {
  // Holding the boosts keeps them alive while others are deactivated.
  std::vector<std::pair<Millis, std::shared_ptr<TimedBoost>>> boosts;
  for (const TimerListenerHandle& listener : expired) {
    if (auto* boost = dynamic_cast<TimedBoost*>(listener.get())) {
      boosts.emplace_back(boost->timedBoostSavedData().timeCompleted(), SharedFrom(boost));
    }
  }
  // The earliest goes first, so that the clock steps forward from boost to boost.
  std::ranges::stable_sort(boosts, {}, [](const auto& entry) { return entry.first; });
  for (const auto& [timeCompleted, boost] : boosts) {
    // A boost completed at 5000 is ended with the clock at 4999.
    _timerService.SetTime(SaturatingSubtract(timeCompleted, 1));
    boost->Deactivate();
  }
}

}  // namespace qf::cranwork
