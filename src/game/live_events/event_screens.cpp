/*
 * Opens the live event screen on an edition, either with its actions or as information only, and
 * opens it by itself when an event game signals its end.
 */
#include "game/live_events/event_screens.h"

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/live_events/event_reward_screen.h"
#include "game/model/game_signals.h"
#include "game/services/entity_lookups.h"
#include "game/services/live_events_service.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

// The handler captures this, so its subscription is kept in m_lifetime.
EventScreens::EventScreens(Container& container) : Injectable(container) {
  m_lifetime += app().signalBus().Subscribe<OnEndEventSignal>([this](const OnEndEventSignal&) {
    // In the main game the signal opens nothing; in an event's game, the loaded content's id picks
    // the edition.
    if (IsMainGame(m_content.get())) return;
    if (const auto* edition = m_events->GetCurrentEventEdition(m_content->staticDataId())) ShowEvent(*edition);
  });
}

void EventScreens::ShowEvent(const veltrane::Event& edition, ErrorHandler onError) {
  m_screens->Open<EventRewardScreen>({.event = edition, .onError = std::move(onError)});
}

// Without a current edition it logs and opens nothing; otherwise the screen's data takes its own
// copy.
void EventScreens::ShowEventInformation(std::string_view contentId) {
  const auto* edition = m_events->GetCurrentEventEdition(contentId);
  if (!edition) return LogError("No event found on server with id '{0}'", contentId);
  m_screens->Open<EventRewardScreen>({.event = *edition, .information = true});
}

}  // namespace qf::game
