/*
 * Runs a countdown whose start time lives in the saved data, so that it can be resumed.
 * `Initialize` continues or begins it, the timer service reports its end through `OnTimerEnded`,
 * and an accepted `Claim` begins the next. Both ways of beginning go through `Restart`, which has
 * the start time set by an event before `Start` builds the subscription from it.
 */
#include "cranwork/progression/timer_trunk.h"

#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

void TimerTrunkData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_rewardId", _rewardId);
  f("_durationInSeconds", _durationInSeconds);
  f("_isContentSpecific", _isContentSpecific);
  f("_initialDurationInSeconds", _initialDurationInSeconds);
}

std::shared_ptr<IEntityController> TimerTrunkData::Create(DependencyContainer& container) const {
  return std::make_shared<TimerTrunk>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> TimerTrunkData::CreateSavedData(const std::string& savedId,
                                                            DependencyContainer& container) const {
  return std::make_shared<TimerTrunkSavedData>(savedId, container);
}

void TimerTrunkSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f.Stamp("_timeStarted", _timeStarted);
  f("_neverClaimed", _neverClaimed);
}

void TimerTrunkSavedData::Reset() {
  _timeStarted = 0;
  _neverClaimed = true;
  Save();
}

// The subscription made here is not yet registered with the service; `Start` replaces it with one
// of the chosen length.
TimerTrunk::TimerTrunk(std::shared_ptr<const TimerTrunkData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _timerService(container.Resolve<ITimerService>()),
      _data(std::move(data)),
      _savedData(RequireSavedData<TimerTrunkSavedData>(*_data, container)),
      _timerSubscription(_data->initialDuration(), _savedData->timeStarted(), /*loop=*/false) {}

Millis TimerTrunk::durationRemaining() const {
  return SaturatingSubtract(_timerSubscription.endTimestamp(), _timerService.timestamp());
}

float TimerTrunk::progressPercentage() const {
  // Without this, a waiting trunk would pass 1: at 5 s past the end of a 10 s countdown the
  // formula gives 1.5. With 2.5 s left it gives 0.75.
  if (CanClaim()) return 1;
  return 1 - static_cast<float>(durationRemaining()) / static_cast<float>(_timerSubscription.duration());
}

void TimerTrunk::Initialize() {
  const Millis duration = _savedData->neverClaimed() ? _data->initialDuration() : _data->duration();
  // A saved time of 0 means that no countdown has begun.
  if (_savedData->timeStarted() < 1) return Restart(duration);
  Start(duration);
}

Refused TimerTrunk::Claim() {
  if (const Refused refused = _eventManager.SendFor<OpenTimerTrunkPlayerEvent>(this, SharedFrom(this))) return refused;
  Restart(_data->duration());
  return {};
}

void TimerTrunk::OnTimerEnded(std::int64_t) {
  // A call that still arrives after `Cleanup` sends nothing.
  if (!_cleanedUp) _eventManager.SendFor<TimerTrunkAvailableEvent>(this, SharedFrom(this));
}

void TimerTrunk::Cleanup(IEntityCache& entityCache) {
  _cleanedUp = true;
  _timerService.Unsubscribe(*this);
  EntityController::Cleanup(entityCache);
}

void TimerTrunk::Start(Millis duration) {
  // Set before the event, so its handlers can already read `targetDuration`. `_timerSubscription`
  // still describes the earlier countdown at that point.
  _targetDuration = duration;
  _eventManager.SendFor<TimerTrunkStartEvent>(this, SharedFrom(this));
  _timerSubscription = TimerSubscription(duration, _savedData->timeStarted(), /*loop=*/false);
  _timerService.Subscribe(*this);
}

void TimerTrunk::Restart(Millis duration) {
  // The service reaches `_timerSubscription` through a pointer, so the trunk is taken off before
  // `Start` overwrites it.
  _timerService.Unsubscribe(*this);
  _eventManager.SendFor<TimerTrunkInitializePlayerEvent>(this, SharedFrom(this));
  Start(duration);
}

}  // namespace qf::cranwork
