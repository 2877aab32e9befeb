/*
 * Keeps the list of live events, works out which can be played, and records which the player has
 * joined. `SetEvents` fills the list and `RefreshPlayableEvents` filters it through
 * `ValidateEvent`, so a new list needs a refresh before it shows among the playable ones. The
 * joined editions lie in the save as a JSON list, which `Join` and `FinishEvent` rewrite through
 * `Store`. The save is attached when a framework is bound; until then nothing counts as joined.
 * The starter and debug events are rebuilt from device preferences by `StoredEvent`.
 */
#include "game/services/live_events_service.h"

#include <algorithm>
#include <cmath>

#include "cranwork/runtime/dependency_container.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/model/active_content.h"
#include "game/model/game_host.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

using veltrane::Event;

constexpr std::string_view kJoinedEditions = "player_event_editions";
constexpr std::string_view kDebugEventEnabled = "debug_event_enabled";
constexpr std::string_view kStarterState = "starter_event_state";
// This key and the next two must match the names that `StoredEvent` builds from "starter".
constexpr std::string_view kStarterContentId = "starter_event_content_id";
constexpr std::string_view kStarterDuration = "starter_event_duration";
constexpr std::string_view kStarterStartDate = "starter_event_start_date";

}  // namespace

// Deletion outranks the dates. An event with exactly 0 left to run is already over.
EventState EventCollection::GetState(const Event& event, Millis now) {
  if (event.deleted) return EventState::IsOver;
  if (!event.Started(now)) return EventState::IsWaiting;
  return event.TimeToEnd(now) > 0 ? EventState::IsHappening : EventState::IsOver;
}

// The pointer aims into `m_all`, so do not keep it across an add, a removal or a sort.
const Event* EventCollection::Find(int edition) const {
  const auto found = std::ranges::find(m_all, edition, &Event::id);
  return found == m_all.end() ? nullptr : &*found;
}

void EventCollection::Add(const Event& event) {
  // The first event with an edition wins; a second is dropped, even if its content differs.
  if (Contains(event.id)) return;
  m_editions[event.content].insert(event.id);
  m_all.insert(m_all.begin(), event);
}

void EventCollection::Remove(int edition) {
  // The content is read from the listed event, so this must come before the event leaves `m_all`.
  if (const Event* event = Find(edition)) m_editions[event->content].erase(edition);
  std::erase_if(m_all, [edition](const Event& event) { return event.id == edition; });
}

void EventCollection::SortEventsList() {
  std::ranges::stable_sort(m_all, {}, [](const Event& event) { return event.startDate.millis(); });
}

OrvikPlayerEventsService::OrvikPlayerEventsService(Container& container) : Injectable(container) {
  m_lifetime += app().signalBus().Subscribe<OnFrameworkBoundSignal>(
      [this](const OnFrameworkBoundSignal& bound) { SetPlayerEvents(bound.container.ResolveShared<PrefsManager>()); });
}

std::vector<int> OrvikPlayerEventsService::PlayerEventEditions() const {
  // No save, and a text that raises `JsonError`, both read as nothing joined.
  const auto prefs = m_prefsManager.lock();
  try {
    return FromJson<std::vector<int>>(Json::Parse(prefs ? prefs->Get(kJoinedEditions, "[]") : "[]"));
  } catch (const JsonError&) {
    return {};
  }
}

void OrvikPlayerEventsService::SetEvents(const std::vector<Event>& events) {
  m_events = {};
  for (const Event& event : events) m_events.Add(event);
  // Sorting comes before the two device events, since `Add` puts them in front: with both keys set
  // the order is starter, debug, then the rest by start date.
  m_events.SortEventsList();
  if (app().preferences().HasKey(kDebugEventEnabled)) m_events.Add(StoredEvent("debug", kDebugEdition));
  if (app().preferences().HasKey(kStarterState)) m_events.Add(StoredEvent("starter", kStarterEdition));
  // Sent once the list is complete. A listener must not change the list, as the loop is walking
  // it.
  for (const Event& event : m_events.All()) m_editionListed.Emit(event);
}

void OrvikPlayerEventsService::SetPlayerEvents(std::weak_ptr<PrefsManager> prefs) {
  // The save comes first because `Join` reads and writes through it, and the refresh last because
  // an ended event is playable only if joined.
  m_prefsManager = std::move(prefs);
  if (const auto& player = m_sdk->player().player(); player && player->lastEventId) Join(*player->lastEventId);
  RefreshPlayableEvents();
}

void OrvikPlayerEventsService::RefreshPlayableEvents() {
  m_playableEvents = m_events.All();
  std::erase_if(m_playableEvents, [this](const Event& event) { return !ValidateEvent(event); });
}

bool OrvikPlayerEventsService::ValidateEvent(const Event& event) const {
  const bool over = EventCollection::GetState(event, m_serverClock->CurrentServerTime()) == EventState::IsOver;
  // Only an ended event has to be joined; a waiting one passes this step.
  if (over && std::ranges::count(PlayerEventEditions(), event.id) == 0) return false;
  const auto data = m_downloaded->contentPath.find(event.content);
  return data != m_downloaded->contentPath.end() && m_cacheManager->Exists(data->second);
}

std::vector<ILiveEventSchedule::Edition> OrvikPlayerEventsService::PlayableEditions() const {
  const int current = GetCurrentEventEditionNumber();
  std::vector<Edition> editions;
  for (const Event& event : m_playableEvents) {
    editions.push_back(
        {event.content, event.startDate.millis(), static_cast<float>(event.duration), event.id == current});
  }
  return editions;
}

const Event* OrvikPlayerEventsService::GetCurrentEventEdition(std::string_view contentId) const {
  if (contentId.empty()) return nullptr;
  // An edition that is not listed is skipped: with 7 and 9 joined and only 9 listed, the main game
  // gets 9, while `GetCurrentEventEditionNumber` answers 7.
  for (const int edition : PlayerEventEditions()) {
    const Event* event = m_events.Find(edition);
    if (event && (event->content == contentId || contentId == MAIN_GAME_CONTENT_ID)) return event;
  }
  return nullptr;
}

int OrvikPlayerEventsService::GetCurrentEventEditionNumber() const {
  const std::vector<int> editions = PlayerEventEditions();
  return editions.empty() ? -1 : editions.front();
}

// Takes a copy, because the caller may pass an element of the very lists that it is erased from
// here, and the listeners still need the event afterwards.
void OrvikPlayerEventsService::FinishEvent(Event event) {
  if (app().preferences().HasKey(kDebugEventEnabled)) {
    app().preferences().DeleteKey(kDebugEventEnabled);
  } else if (IsStarterEvent(event.content)) {
    FinishStarterEvent();
  }
  m_events.Remove(event.id);
  std::vector<int> editions = PlayerEventEditions();
  std::erase(editions, event.id);
  Store(editions);
  std::erase_if(m_playableEvents, [&](const Event& playable) { return playable.id == event.id; });
  m_editionFinished.Emit(event);
}

void OrvikPlayerEventsService::StartStarterEvent(const std::string& contentId, float hours) {
  Preferences& preferences = app().preferences();
  // All four values are written before `StoredEvent`, which reads three of them back; the state is
  // what makes a later `SetEvents` list the event again.
  preferences.SetString(kStarterContentId, contentId);
  preferences.SetFloat(kStarterDuration, hours);
  preferences.SetString(kStarterStartDate, ToIso8601(m_serverClock->CurrentServerTime()));
  preferences.SetInt(kStarterState, 1);

  const Event event = StoredEvent("starter", kStarterEdition);
  m_events.Add(event);
  if (ValidateEvent(event)) m_playableEvents.insert(m_playableEvents.begin(), event);
}

bool OrvikPlayerEventsService::IsStarterEvent(std::string_view contentId) const {
  return app().preferences().GetString(kStarterContentId) == contentId;
}

int OrvikPlayerEventsService::GetStarterEventState() const {
  return DevicePrefsUtility(app().preferences()).GetIntIn(kStarterState, 0, 0, 1);
}

void OrvikPlayerEventsService::FinishStarterEvent() {
  // The state key has to go too, as its mere presence makes `SetEvents` bring the event back.
  for (const auto key : {kStarterState, kStarterContentId, kStarterDuration, kStarterStartDate}) {
    app().preferences().DeleteKey(key);
  }
}

void OrvikPlayerEventsService::Join(int edition) {
  std::vector<int> editions = PlayerEventEditions();
  // Keeps each edition once, with the first joined in front.
  if (std::ranges::count(editions, edition) > 0) return;
  editions.push_back(edition);
  Store(editions);
}

void OrvikPlayerEventsService::Store(const std::vector<int>& editions) {
  if (const auto prefs = m_prefsManager.lock()) prefs->Set(kJoinedEditions, ToJson(editions).Dump(), true);
}

// One whose start cannot be read counts as over.
Event OrvikPlayerEventsService::StoredEvent(std::string_view kind, int edition) const {
  const Preferences& preferences = app().preferences();
  constexpr float kLongestEventHours = 366 * 24;
  const float stored = preferences.GetFloat(Format("{0}_event_duration", kind));
  // Tested first because `std::clamp` would let a NaN through. Infinity gives 0 as well, and 9000
  // gives 8784.
  const float hours = std::isfinite(stored) ? std::clamp(stored, 0.0f, kLongestEventHours) : 0;
  // With an unreadable date and 48 hours stored, the start becomes 48 hours ago, which leaves 0 to
  // run.
  const Millis now = m_serverClock->CurrentServerTime();
  // A start after the present was stamped by a clock that has since gone back: the event began now at the latest.
  const Millis start = std::min(ParseIso8601(preferences.GetString(Format("{0}_event_start_date", kind)))
                                    .value_or(now - veltrane::TimeSpan::FromHours(hours).millis()),
                                now);
  return {edition, preferences.GetString(Format("{0}_event_content_id", kind)), veltrane::DateTime::FromUtc(start),
          hours};
}

}  // namespace qf::game
