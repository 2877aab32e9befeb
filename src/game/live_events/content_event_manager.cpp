/*
 * Decides which event balloons are on screen and when the back end is asked for events. In the
 * main game, a countdown in OnFrame or an explicit request starts one polling routine, and an
 * answer rebuilds the balloons from the service's playable events. Inside an event there is no
 * polling, only a single balloon for the way back. Balloons are pooled: they move between the
 * shown and the free list and are reused. OnCreated must run before the other steps, because it
 * settles whether the feature is unlocked and they return early if not.
 */
#include "game/live_events/content_event_manager.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/time.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/live_events/event_balloon.h"
#include "game/live_events/event_data_poll.h"
#include "game/live_events/event_entrance.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/model/game_events.h"
#include "game/services/device_prefs.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/services/tutorials.h"

namespace qf::game {

void ContentEventManager::Describe(Fields& f) {
  f("m_balloonTemplate", m_balloonTemplate);
  f("m_balloonContainer", m_balloonContainer);
}

void ContentEventManager::OnCreated() {
  m_poll = container().Make<EventDataPoll>();
  const int minStage = m_settingsReader->Get("min_stage_to_show_event", 5);
  // Inside an event the feature is on whatever the stage. In the main game, with the default of 5,
  // index 4 is the first that unlocks it (4 + 1 >= 5).
  m_isFeatureUnlocked = m_activeContent->IsEvent() || m_content->currentStageIndex() + 1 >= minStage;
  if (!m_isFeatureUnlocked) return;
  m_serverVerificationTime = m_settingsReader->Get("time_to_check_for_new_events", 240.0f);
  // A negative setting becomes 0, which means no balloons in the main game.
  m_maxEventsSupported = std::max(m_settingsReader->Get("total_events_available", 1), 0);
  if (!m_activeContent->IsEvent()) m_poll->LoadEventsData(m_eventsService->PlayableEvents());
}

// The balloons wait for the scene's bindings, among them the event screen's.
void ContentEventManager::OnStart() {
  if (!m_isFeatureUnlocked) return;
  // Has to be known before the balloons are built, since RebuildBalloons leaves out finished
  // events that cannot be collected.
  m_canCollect = container().TryResolve<IEventScreens>() != nullptr;
  if (!m_activeContent->IsEvent()) {
    // A lesson cut short by a kill comes back while its event runs.
    if (m_eventsService->HasStarterEventHappening()) TryInitStarterEventTutorial();
    return RebuildBalloons();
  }
  if (const auto* event = m_eventsService->GetCurrentEventEdition(m_activeContent->contentToLoad)) {
    // This balloon does not pass through RebuildBalloons, so the limit on the number of events
    // does not apply to it.
    TakeBalloon().SetupBackToMainGame(*event);
  }
}

void ContentEventManager::OnEnabled() {
  if (!m_isFeatureUnlocked || m_activeContent->IsEvent()) return;
  whileEnabled() += m_eventManager->Subscribe<OrvikNewStagePlayerEvent>([this] { StartStarterEventOnItsStage(); });
  whileEnabled() += app().signalBus().Subscribe<OnClaimRewardsEventSignal>(
      [this](const OnClaimRewardsEventSignal& claimed) { OnRewardsClaimed(claimed.event); });
  // A poll that was under way ended with the routine.
  m_isCheckingServer = m_checkAgain = false;
  // Clearing the flags above is what lets polling resume: with m_isCheckingServer left on, OnFrame
  // would stop before its countdown and CheckServerNow would only queue a request that no routine
  // picks up.
  RefreshTimerToCheckServer();
}

void ContentEventManager::RefreshTimerToCheckServer() {
  m_serverVerificationTimeRemaining = m_serverVerificationTime;
  m_startupTime = app().clock().RealSeconds();
}

void ContentEventManager::CheckServerNow() {
  if (m_isCheckingServer) {
    // Several requests during one poll merge into a single extra round.
    m_checkAgain = true;
    return;
  }
  m_isCheckingServer = true;
  StartRoutine(Poll());
}

void ContentEventManager::OnFrame() {
  if (!m_isFeatureUnlocked) return;
  // Balloons have their countdown and state refreshed from here, before the finished ones are
  // looked for, so a balloon that has just ended is removed in the same frame.
  for (EventBalloonData* balloon : m_balloons) balloon->RefreshData();
  if (!m_activeContent->IsEvent() && !m_canCollect) {
    // Iterates over a copy because FreeBalloon erases from m_balloons.
    for (EventBalloonData* balloon : std::vector(m_balloons)) {
      if (balloon->eventState() == EventState::IsOver) FreeBalloon(*balloon);
    }
  }
  if (m_activeContent->IsEvent() || m_isCheckingServer) return;
  const double now = app().clock().RealSeconds();
  if (now - m_startupTime < 1) return;
  // Time is taken off in whole seconds, at most about once a second. After a long stall the full
  // gap counts: 240 seconds left and a gap of 300.4 gives -60, and the poll starts at once.
  m_serverVerificationTimeRemaining -= static_cast<float>(std::floor(now - m_startupTime));
  m_startupTime = now;
  if (m_serverVerificationTimeRemaining > 0) return;
  m_serverVerificationTimeRemaining = m_serverVerificationTime;
  CheckServerNow();
}

Routine ContentEventManager::Poll() {
  for (bool again = true; again;) {
    // Cleared before the run, not after it, so that a request arriving while the poll waits is
    // seen and causes another round.
    m_checkAgain = false;
    // Lives in the coroutine's frame, so the reference handed to Run stays valid across the wait.
    // Without an answer the balloons stay as they are.
    bool answered = false;
    co_await m_poll->Run(lifetime(), answered);
    if (answered) RebuildBalloons();
    again = m_checkAgain;
  }
  m_isCheckingServer = false;
  // The interval is counted from the end of a poll, so slow downloads do not eat into it.
  RefreshTimerToCheckServer();
}

void ContentEventManager::StartStarterEventOnItsStage() {
  const int minStage = m_settingsReader->Get("min_stage_to_show_event", 5);
  // The stage must match exactly: a player already beyond it does not get the starter event from
  // here.
  if (m_activeContent->IsEvent() || m_content->currentStageIndex() + 1 != minStage) return;
  // A stored "starter_event_state" means that the starter event has been used, so it is not
  // started again.
  if (!m_settingsReader->Get("starter_event_enabled", true) || app().preferences().HasKey("starter_event_state") ||
      m_eventsService->HasStarterEventHappening()) {
    return;
  }
  // Until the starter event's content is named and its data is here, the stage passes without it rather than spend
  // the player's one starter event on a content that cannot be played.
  const std::string contentId = m_settingsReader->Get("starter_event_content_id", "");
  if (contentId.empty()) return LogInfo("[ContentEventManager].[StartStarterEvent] No starter event is named");
  if (!m_downloaded->contentPath.contains(contentId)) {
    return LogError("[ContentEventManager].[StartStarterEvent] The starter event's content '{0}' has no data",
                    contentId);
  }
  const DevicePrefsUtility debug(app().preferences());
  const float hours = debug.GetOverrideStarterEventDuration() ? debug.GetOverridedEventDuration()
                                                              : m_settingsReader->Get("starter_event_duration", 8.0f);
  m_eventsService->StartStarterEvent(contentId, hours);
  // The data is loaded and the balloons rebuilt before the lesson is queued, because the lesson
  // points at the starter event's balloon.
  m_poll->LoadEventsData(m_eventsService->PlayableEvents());
  RebuildBalloons();
  TryInitStarterEventTutorial();
}

void ContentEventManager::TryInitStarterEventTutorial() {
  if (!m_settingsReader->Get("starter_event_tutorial_enabled", false) ||
      m_prefs->Get("starter_event_tutorial_done", false)) {
    return;
  }
  if (auto* tutorials = container().TryResolve<IStarterEventTutorial>()) tutorials->QueueStarterEventTutorial();
}

// A local event's window is kept on the device: moving its start back by its duration ends it at this moment.
void ContentEventManager::CompleteLocalEvents() {
  Preferences& preferences = app().preferences();
  const Millis now = m_serverClock->CurrentServerTime();
  for (const veltrane::Event& event : m_eventsService->Events().All()) {
    // Editions are recognized by their reserved ids, and any other event is skipped. For a
    // duration of 8 hours at 20:00, the start is written as 12:00, so the window closes now.
    const char* kind = event.id == OrvikPlayerEventsService::kStarterEdition ? "starter"
                       : event.id == OrvikPlayerEventsService::kDebugEdition ? "debug"
                                                                             : nullptr;
    if (!kind) continue;
    preferences.SetString(Format("{0}_event_start_date", kind),
                          ToIso8601(now - veltrane::TimeSpan::FromHours(event.duration).millis()));
  }
  // The list in memory still holds the local events with their old start dates, so they are taken
  // out before the playable events are refreshed.
  std::vector<veltrane::Event> others = m_eventsService->Events().All();
  std::erase_if(others, [](const veltrane::Event& event) {
    return event.id == OrvikPlayerEventsService::kStarterEdition || event.id == OrvikPlayerEventsService::kDebugEdition;
  });
  m_eventsService->SetEvents(others);
  m_eventsService->RefreshPlayableEvents();
  RebuildBalloons();
}

void ContentEventManager::SetBalloonContainerActive(bool active) { m_balloonContainer->SetActive(active); }

EventBalloonData* ContentEventManager::TryGetBalloonByEventId(std::optional<int> edition) const {
  if (!edition || *edition == -1) return nullptr;
  // Searches shown balloons only; a freed one keeps its old event but is not found.
  const auto found = std::ranges::find(m_balloons, *edition, &EventBalloonData::eventId);
  return found == m_balloons.end() ? nullptr : *found;
}

// Starts from an empty row, so the order follows the service's list and freed balloons are reused
// straight away.
void ContentEventManager::RebuildBalloons() {
  while (!m_balloons.empty()) FreeBalloon(*m_balloons.back());
  const Millis now = m_serverClock->CurrentServerTime();
  for (const veltrane::Event& event : m_eventsService->PlayableEvents()) {
    // The limit counts balloons shown, not events seen. With a limit of 2 and three events, the
    // first of which is over and cannot be collected, the second and third both get a balloon.
    if (std::ssize(m_balloons) >= m_maxEventsSupported) break;
    if (TryGetBalloonByEventId(event.id)) continue;
    if (!m_canCollect && EventCollection::GetState(event, now) == EventState::IsOver) continue;
    TakeBalloon().SetupData(event);
  }
}

// Hands out a free balloon, or creates one when none is left. A reused balloon still carries its
// previous event, so the caller has to set it up right away.
EventBalloonData& ContentEventManager::TakeBalloon() {
  EventBalloonData* balloon = nullptr;
  if (m_freeBalloons.empty()) {
    balloon = &m_balloonTemplate->Instantiate<EventBalloonData>(*m_balloonContainer);
    balloon->node().SetScale(1);
  } else {
    balloon = m_freeBalloons.back();
    m_freeBalloons.pop_back();
  }
  m_balloons.push_back(balloon);
  balloon->node().SetActive(true);
  return *balloon;
}

// The balloon is hidden, not destroyed, so pointers to it stay valid while it waits for reuse.
void ContentEventManager::FreeBalloon(EventBalloonData& balloon) {
  balloon.node().SetActive(false);
  std::erase(m_balloons, &balloon);
  m_freeBalloons.push_back(&balloon);
}

void ContentEventManager::OnRewardsClaimed(const veltrane::Event& event) {
  // The balloon goes at once instead of waiting for the poll; it may be absent already, which is
  // fine.
  if (EventBalloonData* balloon = TryGetBalloonByEventId(event.id)) FreeBalloon(*balloon);
  CheckServerNow();
}

}  // namespace qf::game
