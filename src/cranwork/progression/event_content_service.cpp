/*
 * Keeps the settings of the live events by content id and, while an event content runs, projects
 * when its open milestones would be completed. Choosing a content loads the settings, which enter
 * the lookup through EntityAddedEvent, and clearing it empties the lookup. Projection starts once
 * the game is initialized and is refreshed when the application pauses and just before the content
 * is cleared. The current content id links these steps, so it has to name the running content
 * whenever a projection is made.
 */
#include "cranwork/progression/event_content_service.h"

#include "base/log.h"
#include "cranwork/economy/projection.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/runtime/vessa_event_listener.h"

namespace qf::cranwork {

EventContentService::EventContentService(IEventManager& eventManager, IEntityCache& entityCache,
                                         ILoaderService& loaderService, ProjectionService& projectionService,
                                         ITimerService& timerService, IVessaEventListener& engine)
    : _eventManager(eventManager),
      _entityCache(entityCache),
      _loaderService(loaderService),
      _projectionService(projectionService),
      _timerService(timerService),
      _engine(engine) {}

void EventContentService::Load() {
  _lifetime += _eventManager.Subscribe<SetContentPlayerEvent>([this](const SetContentPlayerEvent& event) {
    _loaderService.LoadAllEntitiesOfType<EventSettings, EventSettingsData>();
    // Set after loading, so handlers that run during the load still see the previous id.
    _currentContentId = event.contentId;
  });
  _lifetime += _eventManager.Subscribe<EntityAddedEvent>([this](const EntityAddedEvent& event) {
    // The cast yields null for entities of other types, which are ignored.
    if (auto settings = event.entityAs<EventSettings>()) RegisterEventSettings(std::move(settings));
  });
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { ClearEventSettings(); });
  _lifetime += _eventManager.Subscribe<PreClearContentEvent>([this] {
    if (!isEventContent()) return;
    // Projecting stops first, then one last calculation runs while the content can still be found
    // in the cache.
    StopProjecting();
    CalculateMilestoneCompletionTime();
  });
  _lifetime += _eventManager.Subscribe<CranworkInitializedEvent>([this] {
    if (isEventContent()) StartProjecting();
  });
}

void EventContentService::Cleanup() {
  _lifetime.End();
  ClearEventSettings();
  StopProjecting();
}

void EventContentService::RegisterEventSettings(std::shared_ptr<EventSettings> settings) {
  const EventSettingsData& data = settings->eventSettingsData();
  if (data._eventContentId.empty()) {
    throw DataException("Missing required field eventContentId in EventSettings " + data.id());
  }
  // Settings that name a content already in the lookup replace the earlier ones.
  _eventSettingsLookup[data._eventContentId] = std::move(settings);
}

std::vector<std::shared_ptr<EventSettings>> EventContentService::GetAllEventSettings() const {
  return _eventSettingsLookup.Values();
}

std::shared_ptr<EventSettings> EventContentService::GetEventSettings(std::string_view eventContentId) const {
  const auto* settings = _eventSettingsLookup.Find(eventContentId);
  return settings ? *settings : nullptr;
}

bool EventContentService::CanClaimRewards(std::string_view eventContentId) const {
  const auto settings = GetEventSettings(eventContentId);
  return settings && settings->CanClaimRewards(_currentContentId);
}

void EventContentService::ClaimRewards(std::string_view eventContentId) {
  const auto settings = GetEventSettings(eventContentId);
  if (settings && settings->ClaimRewards(_currentContentId)) {
    LogError("Could not claim {0} rewards while in Content {1}", settings->GetRewardIds().size(), _currentContentId);
  }
}

// Projects the open milestones one after another, each starting when the one before it is expected
// to finish. If now is 10000 and the first needs 4000 ms, it is set to 14000; a second needing
// 6000 ms more is set to 20000.
void EventContentService::CalculateMilestoneCompletionTime() {
  const auto settings = GetEventSettings(_currentContentId);
  const auto content = _entityCache.GetEntity<EventContent>(_currentContentId);
  if (!settings || !content) {
    return CranworkLog::LogWarning("EventContentService requires a valid IEventContent to track Milestone Completion");
  }

  const Millis now = _timerService.timestamp();
  Millis projected = now;
  for (const auto& milestone : content->openMilestones()) {
    // A projection that has come true stands.
    const MilestoneCompletionInfo* entry = settings->GetMilestoneCompletionInfo(milestone->staticDataId());
    // A skipped milestone does not move the projected time, so the next one starts from the same
    // moment.
    if (!entry || entry->completionTime <= now) continue;

    // Once a milestone is projected as not completed, the later ones that are not skipped get the
    // same value without being calculated, as they have no starting time.
    if (projected != MilestoneCompletionInfo::kNotCompleted) {
      // Asks just for what is missing: a target of 100 with progress 30 needs 70.
      const CurrencyAmount needed{milestone->milestoneData()._currencyId,
                                  milestone->targetProgression() - milestone->milestoneSavedData().progress()};
      projected = _projectionService.GetTimeToTargetAmount(needed, /*refreshPayout=*/true, projected);
    }
    settings->SetMilestoneCompletionTime(milestone->staticDataId(), projected);
  }
}

void EventContentService::StartProjecting() {
  _pauses = _engine.OnApplicationPaused().Subscribe([this](bool paused) {
    if (paused) CalculateMilestoneCompletionTime();
  });
  _timerService.Subscribe(*this);
}

// Cleanup calls this whether or not projecting was started, so both steps have to accept having
// nothing to undo.
void EventContentService::StopProjecting() {
  _timerService.Unsubscribe(*this);
  _pauses.Reset();
}

void EventContentService::ClearEventSettings() {
  // Iterates over a returned list rather than the lookup itself, so a Cleanup that touches the
  // lookup does not disturb the loop.
  for (const auto& settings : GetAllEventSettings()) settings->Cleanup(_entityCache);
  _eventSettingsLookup.clear();
}

}  // namespace qf::cranwork
