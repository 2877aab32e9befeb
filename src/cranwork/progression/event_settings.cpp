/*
 * Times one live event from its start to its end and works out which rewards it has earned. The
 * data record supplies the duration and the mapping from milestones to rewards, while the saved
 * record holds the start, the end and a completion time for each milestone. StartEvent stores the
 * start and then subscribes a one-shot timer, which leads through OnTimerEnded to EndEvent; an
 * event found running when content is initialized is subscribed again from its saved start.
 * GetRewardIds compares the milestone times with the stored end, so nothing can be claimed before
 * the event has ended.
 */
#include "cranwork/progression/event_settings.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {
namespace {

// A start at 1,000,000 with a duration of 3,600 seconds is due at 4,600,000. The addition
// saturates, so a huge duration gives a very late due time instead of wrapping round to an early
// one.
Millis DueTime(const EventSettings& settings) {
  return SaturatingAdd(settings.eventSettingsSavedData().timeStartedInMilliseconds(),
                       settings.eventSettingsData().eventDurationInMilliseconds());
}

}  // namespace

// The first pair wins if a milestone is mapped twice. The returned reference points into this
// record and lives no longer than it does.
const std::string& EventSettingsData::GetMappedRewardId(std::string_view milestoneId) const {
  const auto pair = std::ranges::find(_milestoneRewards, milestoneId, &MilestoneRewardPair::_milestoneId);
  if (pair != _milestoneRewards.end()) return pair->_rewardId;
  throw DataNotFoundException(Format("Could not find mapped rewardId for milestone: {0}", milestoneId));
}

void EventSettingsData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_eventContentId", _eventContentId);
  f("_claimInContentId", _claimInContentId);
  f("_milestoneRewards", _milestoneRewards);
  f("_eventDurationInSeconds", _eventDurationInSeconds);
}

std::shared_ptr<IEntityController> EventSettingsData::Create(DependencyContainer& container) const {
  return std::make_shared<EventSettings>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> EventSettingsData::CreateSavedData(const std::string& savedId,
                                                               DependencyContainer& container) const {
  return std::make_shared<EventSettingsSavedData>(savedId, container, _milestoneRewards);
}

EventSettingsSavedData::EventSettingsSavedData(std::string savedId, const DependencyContainer& container,
                                               std::span<const MilestoneRewardPair> milestones)
    : BaseSavedData(std::move(savedId), container) {
  // CompleteMilestone only updates entries that exist, so each mapped milestone needs its entry
  // from the beginning.
  for (const MilestoneRewardPair& pair : milestones) _milestoneCompletionInfo.push_back({pair._milestoneId});
}

void EventSettingsSavedData::CompleteMilestone(std::string_view milestoneId, Millis time) {
  const auto entry = std::ranges::find(_milestoneCompletionInfo, milestoneId, &MilestoneCompletionInfo::milestoneId);
  if (entry != _milestoneCompletionInfo.end()) SetAndSave(entry->completionTime, time);
}

void EventSettingsSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_milestoneCompletionInfo", _milestoneCompletionInfo);
  f("_areRewardsClaimed", _areRewardsClaimed);
  f.Stamp("_timeStartedInMilliseconds", _timeStartedInMilliseconds);
  f.Stamp("_timeCompletedInMilliseconds", _timeCompletedInMilliseconds);
}

// Keeps the entries and clears only their times, because a later run of the event has to find them
// again. The fields are assigned directly so that one Save covers them all.
void EventSettingsSavedData::Reset() {
  for (auto& entry : _milestoneCompletionInfo) entry.completionTime = MilestoneCompletionInfo::kNotCompleted;
  _areRewardsClaimed = false;
  _timeStartedInMilliseconds = _timeCompletedInMilliseconds = 0;
  Save();
}

// `_savedData` is built from `*_data`, so `_data` must stay declared before it in the class.
EventSettings::EventSettings(std::shared_ptr<const EventSettingsData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _timerService(container.Resolve<ITimerService>()),
      _data(std::move(data)),
      _savedData(RequireSavedData<EventSettingsSavedData>(*_data, container)) {
  // Picks up an event that was started earlier and is known only from its saved record. One that
  // has not started, or has ended, gets no timer.
  _lifetime += _eventManager.Subscribe<ContentInitializedEvent>([this] {
    if (isActive()) SubscribeTimer();
  });
}

bool EventSettings::isActive() const {
  return _savedData->timeStartedInMilliseconds() > 0 && !_savedData->isComplete();
}

// The start time has to be stored first, since SubscribeTimer reads it back from the saved record.
// The event is sent last, when listeners already find the timer set up.
void EventSettings::StartEvent(Millis time) {
  _savedData->StartEvent(time);
  SubscribeTimer();
  _eventManager.Send<EventStartedEvent>(_data->_eventContentId);
}

// Stores the end before sending, so a listener that asks isActive or CanClaimRewards gets the
// answer for an ended event.
void EventSettings::EndEvent(Millis time) {
  _savedData->EndEvent(time);
  _timerService.Unsubscribe(*this);
  _eventManager.Send<EventEndedEvent>(_data->_eventContentId);
}

bool EventSettings::CanCompleteMilestone(std::string_view milestoneId) const {
  return std::ranges::count(_data->_milestoneRewards, milestoneId, &MilestoneRewardPair::_milestoneId) > 0;
}

void EventSettings::CompleteMilestone(std::string_view milestoneId) {
  // A projection that came true before the end has earned its reward, which a time after the end would take away.
  const Millis now = _timerService.timestamp();
  // While the event has no stored end, the due time stands in for it, which covers the gap between
  // running out and OnTimerEnded.
  const Millis end = _savedData->isComplete() ? _savedData->timeCompletedInMilliseconds() : DueTime(*this);
  const MilestoneCompletionInfo* entry = GetMilestoneCompletionInfo(milestoneId);
  // With an end of 10,000 and a call at 12,000, a projection of 8,000 is kept and earns its
  // reward, while one of 11,000 is replaced by 12,000 and does not. A call at 9,000 stores 9,000
  // whatever was projected.
  const bool earned = entry && entry->completionTime <= end && end < now;
  SetMilestoneCompletionTime(milestoneId, earned ? entry->completionTime : now);
}

void EventSettings::SetMilestoneCompletionTime(std::string_view milestoneId, Millis time) {
  if (CanCompleteMilestone(milestoneId)) return _savedData->CompleteMilestone(milestoneId, time);
  LogError("Could not find Milestone {0}", milestoneId);
}

// The pointer leads into the saved vector, so use it at once and do not keep it. It is null for a
// milestone without an entry.
const MilestoneCompletionInfo* EventSettings::GetMilestoneCompletionInfo(std::string_view milestoneId) const {
  const auto& entries = _savedData->milestoneCompletionInfo();
  const auto entry = std::ranges::find(entries, milestoneId, &MilestoneCompletionInfo::milestoneId);
  return entry == entries.end() ? nullptr : &*entry;
}

std::vector<std::string> EventSettings::GetRewardIds() const {
  std::vector<std::string> ids;
  for (const auto& [milestoneId, completionTime] : _savedData->milestoneCompletionInfo()) {
    // The end itself still counts: with an end of 10,000, a milestone at 10,000 is rewarded and
    // one at 10,001 is not. Before the event ends the stored end is 0, which leaves out every
    // milestone with a time above 0.
    if (milestoneId.empty() || completionTime > _savedData->timeCompletedInMilliseconds()) continue;
    ids.push_back(_data->GetMappedRewardId(milestoneId));
  }
  return ids;
}

bool EventSettings::CanClaimRewards(std::string_view contentId) const {
  return _savedData->isComplete() && !_savedData->areRewardsClaimed() && contentId == _data->_claimInContentId &&
         !GetRewardIds().empty();
}

// Checks nothing itself and leaves the claimed flag alone; whatever handles the event decides, and
// its refusal is passed back.
Refused EventSettings::ClaimRewards(std::string_view contentId) {
  return _eventManager.Send<ClaimEventRewardsPlayerEvent>(SharedFrom(this), contentId);
}

// Null until SubscribeTimer has first run, and again after Cleanup.
TimerSubscription* EventSettings::timerSubscription() { return _timerSubscription ? &*_timerSubscription : nullptr; }

// If the event was due at 10,000 and this runs at 50,000, the stored end is 10,000, so milestones
// reached after that earn nothing.
void EventSettings::OnTimerEnded(std::int64_t) {
  // An event that ran out while the game was closed ends when it was due, not when that is noticed.
  EndEvent(std::min(_timerService.timestamp(), DueTime(*this)));
}

// The timer is unsubscribed while timerSubscription() can still return it. Ending the lifetime
// drops the content listener, which could otherwise subscribe the timer again.
void EventSettings::Cleanup(IEntityCache&) {
  _timerService.Unsubscribe(*this);
  _timerSubscription.reset();
  _lifetime.End();
}

// Counts from the saved start and not from now, so subscribing again does not grant the event its
// full duration anew.
void EventSettings::SubscribeTimer() {
  _timerSubscription.emplace(_data->eventDurationInMilliseconds(), _savedData->timeStartedInMilliseconds(),
                             /*loop=*/false);
  _timerService.Subscribe(*this);
}

}  // namespace qf::cranwork
