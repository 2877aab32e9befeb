/*
 * Keeps the current time and measures the subscribed listeners against it. Once Load has run with
 * an engine, each frame goes through SetTime into a pass over a snapshot of the set, where a
 * listener hears either the fraction of its period or how many periods have ended. _version ties
 * this together: it changes with the set, and so tells whether the snapshot can be used again and
 * whether a listener in it may have gone.
 */
#include "cranwork/runtime/timer_service.h"

#include "base/type_name.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/vessa_event_listener.h"

namespace qf::cranwork {

TimerService::TimerService(const Clock& clock, IVessaEventListener* engine)
    : _clock(clock), _engine(engine), _now(clock.UtcNow()) {
  _tempBuffer.listeners.reserve(256);
}

void TimerService::Load() {
  if (!_engine) return;
  FollowFrames(true);
  // Time missed in the background arrives in one step with the first frame after the return, so a
  // loop may then end many periods at once.
  _lifetime += _engine->OnApplicationPaused().Subscribe([this](bool paused) { FollowFrames(!paused); });
}

void TimerService::Cleanup() {
  FollowFrames(false);
  _lifetime.End();
  _listeners = {};
  // Makes the kept snapshot stale, or the next pass would still walk the listeners dropped here.
  ++_version;
}

void TimerService::FollowFrames(bool follow) {
  _frames = follow ? _engine->OnUpdate().Subscribe([this](float, float) { SetTime(CurrentTime()); }) : Subscription();
}

std::vector<TimerListenerHandle> TimerService::timerListeners() const {
  std::vector<TimerListenerHandle> listeners;
  _listeners.CopyTo(listeners);
  return listeners;
}

bool TimerService::Subscribe(ITimerListener& listener) {
  TimerSubscription* subscription = listener.timerSubscription();
  if (!subscription) {
    CranworkLog::LogException(NullReferenceException(
        Format("ITimerLister [{0}] contains a null timerSubscription.", TypeName(typeid(listener)))));
    return false;
  }
  // A start that is already set is kept, so a period may turn out to have ended before it was
  // subscribed.
  if (!subscription->hasInitialTime()) subscription->SetInitialTimestamp(_now);

  const TimerListenerHandle handle(listener);
  // Evaluated before it joins the set: a one-shot of 5000 ms that started 6000 ms ago gets
  // OnTimerEnded(1) and is never added.
  if (EvaluateSubscriber(handle)) return false;
  // The callback just run may itself have subscribed the listener.
  if (!IsSubscribed(listener)) {
    // The listener owns its removal, so destroying it takes it out of the set. The key is only
    // compared as an address.
    listener._membership = Subscription(_lifetime.Guard([this, key = &listener] {
      _listeners.Remove(key);
      ++_version;
    }));
    _listeners.Set(&listener, handle);
    ++_version;
  }
  return true;
}

bool TimerService::Unsubscribe(ITimerListener& listener) {
  if (!IsSubscribed(listener)) return false;
  listener._membership.Reset();
  return true;
}

bool TimerService::IsSubscribed(const ITimerListener& listener) const { return _listeners.Find(&listener) != nullptr; }

void TimerService::CompleteSubscription(ITimerListener& listener) {
  TimerSubscription* subscription = listener.timerSubscription();
  if (!subscription || !IsSubscribed(listener)) return;
  // Puts the start one duration back: at 10000 with a duration of 3000 it becomes 7000, so exactly
  // one period has elapsed. A loop then begins its next period at 10000.
  subscription->SetInitialTimestamp(SaturatingSubtract(_now, subscription->duration()));
  EvaluateAndDropIfDone(TimerListenerHandle(listener));
}

void TimerService::SetTime(Millis timestamp) {
  _now = TimerUtil::ToDateTime(timestamp);
  EvaluateListeners();
}

void TimerService::EvaluateListeners() {
  // The buffer is taken out while in use, because a listener may move the clock again.
  Snapshot pass = std::exchange(_tempBuffer, {});
  // A fresh Snapshot has version 0, which never matches, so a nested pass makes its own copy.
  if (pass.version != _version) {
    pass.listeners.clear();
    _listeners.CopyTo(pass.listeners);
    pass.version = _version;
  }

  for (const TimerListenerHandle& handle : pass.listeners) EvaluateAndDropIfDone(handle, pass.version);
  _tempBuffer = std::move(pass);
}

void TimerService::EvaluateAndDropIfDone(const TimerListenerHandle& handle, Version subscribedAt) {
  // A listener that is gone also counts as done, and must not be dereferenced.
  if (EvaluateSubscriber(handle, subscribedAt) && handle.get()) Unsubscribe(*handle.get());
}

bool TimerService::EvaluateSubscriber(const TimerListenerHandle& handle, Version subscribedAt) {
  // A listener that is destroyed leaves the set, so while the set is unchanged there is no need to ask.
  const auto living = [&] { return subscribedAt == _version ? handle._listener : handle.get(); };
  ITimerListener* listener = living();
  TimerSubscription* subscription = listener ? listener->timerSubscription() : nullptr;
  if (!subscription) return true;

  const Millis duration = subscription->duration();
  const Millis elapsed = SaturatingSubtract(_now, subscription->initialTimestamp());
  if (elapsed < duration) {
    const float fraction = static_cast<float>(elapsed) / static_cast<float>(duration);
    // With the clock before the start there is no progress to tell. Otherwise the duration is
    // above 0 here, so the fraction is a proper one.
    if (elapsed >= 0) RunContained([&] { listener->UpdateProgression(fraction); });
    return !living();
  }

  const bool loop = subscription->loop();
  // With 7500 ms elapsed and a duration of 2000, a loop has ended 3 periods. A loop without a
  // positive duration counts 1, which also avoids dividing by zero.
  const std::int64_t count = loop && duration > 0 ? elapsed / duration : 1;
  // Read before the callback, which may change the start or the duration.
  const Millis end = subscription->endTimestamp();
  RunContained([&] { listener->OnTimerEnded(count); });

  // The callback may have destroyed the listener or replaced its subscription.
  const TimerSubscription* current = living() ? listener->timerSubscription() : nullptr;
  if (loop && current == subscription) {
    // Moves the start by whole periods, not to the present, so the remainder counts: from 10000, 3
    // periods of 2000 give 16000, and at 17500 the next one is 1500 ms in.
    subscription->SetInitialTimestamp(SaturatingAdd(SaturatingSubtract(_now, elapsed), count * duration));
  }
  if (!current) return true;
  // A one-shot whose callback subscribed it for a new period must be left to wait that out.
  const bool renewed = current->endTimestamp() != end && current->endTimestamp() > _now;
  // During Subscribe the listener is not in the set yet, so a new period counts only if the
  // callback subscribed it.
  return !current->loop() && !(renewed && IsSubscribed(*listener));
}

}  // namespace qf::cranwork
