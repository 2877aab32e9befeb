/*
 * Takes the player into an event's content or back to the main game, joining the edition on the
 * back end where that is needed. Every way in ends in Enter, which records the event and its
 * leaderboard key and then changes the scene through LoadContent. The entering flag is raised
 * before any of this and lowered here only when a join fails, so it also holds off further taps
 * while the scene is changing.
 */
#include "game/live_events/event_entrance.h"

#include <algorithm>
#include <array>

#include "base/log.h"
#include "base/text.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/active_content.h"
#include "game/model/game_signals.h"
#include "game/model/scene_names.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/live_events_service.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "veltrane/http/veltrane_error.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// The reward screen reports its failures under the same name.
constexpr std::string_view kUpdateError = "EventRewardScreenController.OnUpdatePlayerError";

/// The starter and debug events exist on this device alone: the back end has no such edition to join.
bool IsLocalEdition(const veltrane::Event& event) {
  return event.id == OrvikPlayerEventsService::kStarterEdition || event.id == OrvikPlayerEventsService::kDebugEdition;
}

}  // namespace

// The message is trimmed and lower-cased, then searched for each answer, so "Error:
// PLAYER_JOINED_EVENT" matches. New answers must be written in lower case to be found.
bool EventEntrance::SaysAlreadyJoined(std::string_view message) {
  static constexpr std::array<std::string_view, 4> kAnswers = {
      "player_joined_event", "player is already inserted in an event", "player already joined this leaderboard",
      "player has already joined the event."};
  const std::string said = ToLower(Trim(message));
  return std::ranges::any_of(kAnswers, [&](std::string_view answer) { return said.find(answer) != std::string::npos; });
}

void EventEntrance::JoinAndEnter(const veltrane::Event& event, ErrorHandler onError) {
  if (m_activeContent->contentToLoad == event.content || m_enteringEvent) return;
  m_enteringEvent = true;
  if (IsLocalEdition(event)) return Enter(event, "");
  // An edition joined before keeps its stored leaderboard key, so Enter has no key to write.
  if (std::ranges::count(m_eventsService->PlayerEventEditions(), event.id) > 0) {
    return Enter(event, m_leaderboards->GetPlayerLeaderboardKey());
  }
  // The callbacks copy the event, since the caller's reference may be gone when the answer comes.
  m_sdk->eventPlayers()
      .JoinEventAndLeaderboards(m_lifetime, event.id)
      .OnSuccess([this, event](const veltrane::api::JoinEventAndLeaderboards::Response& response) {
        OnJoined(event, response.leaderboardKeys);
      })
      .OnFailure([this, event, onError](const veltrane::VeltraneError& error) {
        // This answer counts as success but brings no key, so an empty one is stored.
        if (SaysAlreadyJoined(error.message)) return Enter(event, "");
        FailJoin(error, onError);
      });
}

void EventEntrance::OnJoined(const veltrane::Event& event, const std::vector<std::string>& keys) {
  if (keys.size() > 1) {
    LogError("[{0}].[{1}] Did not expect {2} leaderboard keys!", "EventRewardScreenController",
             "OnJoinEventAndLeaderboardsSuccess", keys.size());
  }
  // Without keys the event is entered with an empty one; of several, the first is taken.
  const std::string key = keys.empty() ? "" : keys.front();
  app().signalBus().Fire(OnLeaderboardJoinedSignal{event.content, event.id, key});
  Enter(event, key);
}

// The edition is written as joined before the scene changes, so that a start after a kill finds it joined and does
// not ask the back end again.
void EventEntrance::Enter(const veltrane::Event& event, const std::string& leaderboardKey) {
  m_eventsService->StartEvent(event);
  if (leaderboardKey != m_leaderboards->GetPlayerLeaderboardKey())
    m_leaderboards->SetPlayerLeaderboardKey(leaderboardKey);
  LoadContent(event.content);
}

// What was played last is written at once: the fade before the change of scene is time enough for a kill.
void EventEntrance::Leave() {
  if (!m_activeContent->IsEvent()) return;
  container().Resolve<cranwork::ISavedDataManager>().SerializeSavedData();
  // Fired while the content to load is still the event's; LoadContent replaces it next.
  app().signalBus().Fire(OnLeavingEventSignal{});
  LoadContent(std::string(MAIN_GAME_CONTENT_ID));
}

// While bundles are missing the whole loading runs, which fetches them and then starts the content.
void EventEntrance::LoadContent(std::string contentId) {
  m_activeContent->contentToLoad = std::move(contentId);
  // Bundles that are not initialized yet are not checked, and the short way is taken.
  if (m_bundles->IsInitialized() && !m_bundles->GetMissingAssetBundleNames().empty()) {
    m_bundles->Reset();
    m_assets->Reset();
    return m_loadingScreen->ShowScreenAndLoadScene(LoadingScreenStates::Initial, kLoadingScene);
  }
  m_loadingScreen->ShowScreenAndLoadScene(LoadingScreenStates::Event, kInitScene);
}

void EventEntrance::FailJoin(const veltrane::VeltraneError& error, const ErrorHandler& onError) {
  m_screens->Open<GenericScreen>({.title = "screen.generic.event_button_title",
                                  .description = "screen.generic.event_button_description",
                                  .onConfirm = [onError, error] {
                                    // The error is captured by value, because the dialog is
                                    // confirmed after this call has returned.
                                    if (onError) onError(error);
                                  }});
  m_analytics->SendErrorEvent(error.message, kUpdateError, "Error", "Sent from Vessa");
  LogError("[{0}]: Error: {1}", kUpdateError, error.message);
  // Lowered without waiting for the dialog, which lets waiting buttons recover and a new join
  // start.
  m_enteringEvent = false;
}

}  // namespace qf::game
