/*
 * Switches modifiers on and off by sending toggle events, whose `Apply` writes the saved record;
 * the boost itself never sets the flag. A timed boost stores an absolute end time instead of a
 * flag, and counts as active while that end lies ahead of the clock. A one-shot timer, rebuilt
 * from the record by `Initialize`, calls `Deactivate` when the time is up.
 */
#include "cranwork/economy/boost.h"

#include <algorithm>

#include "cranwork/economy/boost_events.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

void BoostData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_modifierDatas", _modifierDatas);
  f("_isContentSpecific", _isContentSpecific);
}

std::shared_ptr<IEntityController> BoostData::Create(DependencyContainer& container) const {
  return std::make_shared<Boost>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> BoostData::CreateSavedData(const std::string& savedId,
                                                       DependencyContainer& container) const {
  return std::make_shared<BoostSavedData>(savedId, container);
}

void TimedBoostData::Describe(Fields& f) {
  BoostData::Describe(f);
  f("_duration", _duration);
  f("_maxDuration", _maxDuration);
}

std::shared_ptr<IEntityController> TimedBoostData::Create(DependencyContainer& container) const {
  return std::make_shared<TimedBoost>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> TimedBoostData::CreateSavedData(const std::string& savedId,
                                                            DependencyContainer& container) const {
  return std::make_shared<TimedBoostSavedData>(savedId, container);
}

void BoostSavedData::Deactivate() {
  // The record object stays in use after the delete, and `isActive` reads this field, so it has to
  // be cleared too.
  _isActive = false;
  Delete();
}

void BoostSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_isActive", _isActive);
}

void TimedBoostSavedData::Deactivate() {
  // With an end of 0 the time remaining is 0 on any clock at or past zero, which makes the boost
  // inactive.
  _timeCompleted = 0;
  Delete();
}

void TimedBoostSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_timeCompleted", _timeCompleted);
}

// Chooses the plain record type; `TimedBoost` passes its own to the protected constructor, which
// is why `boostSavedData` is null there.
Boost::Boost(const std::shared_ptr<const BoostData>& data, DependencyContainer& container)
    : Boost(data, RequireSavedData<BoostSavedData>(*data, container), container) {}

Boost::Boost(std::shared_ptr<const BoostData> data, std::shared_ptr<ISavedData> savedData,
             DependencyContainer& container)
    : EntityController(data->id()),
      _boostData(std::move(data)),
      _savedData(std::move(savedData)),
      _eventManager(container.Resolve<IEventManager>()) {
  InitializeModifierData(_boostData->_modifierDatas, container.Resolve<IStaticDataManager>());
}

void Boost::Activate() { _eventManager.SendFor<ToggleBoostPlayerEvent>(this, SharedFrom(this), true); }

void Boost::Deactivate() { _eventManager.SendFor<ToggleBoostPlayerEvent>(this, SharedFrom(this), false); }

TimedBoost::TimedBoost(const std::shared_ptr<const TimedBoostData>& data, DependencyContainer& container)
    : Boost(data, RequireSavedData<TimedBoostSavedData>(*data, container), container),
      _timerService(container.Resolve<ITimerService>()) {}

Millis TimedBoost::timeRemaining() const {
  // An end at 5000 read at 7000 gives -2000, which is raised to 0.
  return std::max<Millis>(0, SaturatingSubtract(timedBoostSavedData().timeCompleted(), _timerService.timestamp()));
}

void TimedBoost::Initialize() {
  // No purchase takes a boost past its longest run: an end further off was stamped by a clock that has since gone
  // back, and would pay for the same time twice.
  const Millis longest = std::max(timedBoostData()._duration, timedBoostData()._maxDuration);
  // With a duration of 60000 and a maximum of 30000 the longest run is 60000, since a first
  // activation is not capped. If 90000 remain, the end is moved to 60000 from now.
  if (timeRemaining() > longest) timedBoostSavedData().SetEndTime(SaturatingAdd(_timerService.timestamp(), longest));
  if (isActive()) {
    StartTimer();
  } else {
    StopTimer();
  }
}

void TimedBoost::Activate() {
  // Handlers may release the boost, and `StartTimer` still needs it after the event.
  const auto self = SharedFrom(this);
  _eventManager.SendFor<ToggleTimedBoostPlayerEvent>(this, self, true);
  // Must follow the event, whose `Apply` stamps the new end: `StartTimer` takes its length from
  // `timeRemaining`.
  StartTimer();
}

void TimedBoost::Deactivate() {
  // The timer goes first, so that a handler can activate the boost anew.
  StopTimer();
  _eventManager.SendFor<ToggleTimedBoostPlayerEvent>(this, SharedFrom(this), false);
}

void TimedBoost::Cleanup(IEntityCache& entityCache) {
  // The timer service was given this object as its listener, so it has to let go before the entity
  // is cleaned up.
  StopTimer();
  Boost::Cleanup(entityCache);
}

void TimedBoost::StartTimer() {
  StopTimer();
  // Set before `Subscribe`, because `timerSubscription()` returns null until then.
  _subscription.emplace(timeRemaining(), /*loop=*/false);
  _timerService.Subscribe(*this);
}

void TimedBoost::StopTimer() {
  // Unsubscribed while the subscription still exists, so a pointer from `timerSubscription()` does
  // not dangle in between. Also runs when no timer was started.
  _timerService.Unsubscribe(*this);
  _subscription.reset();
}

}  // namespace qf::cranwork
