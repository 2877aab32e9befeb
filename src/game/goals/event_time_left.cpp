/*
 * Finds when an event's edition ends and words the time left, or that it is over, in the player's
 * language.
 */
#include "game/goals/event_time_left.h"

#include "base/log.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/live_events_service.h"
#include "game/services/server_clock.h"

namespace qf::game {

void EventTimeLeft::Track(const std::string& contentId) {
  const auto* edition = m_playerEventsService ? m_playerEventsService->GetCurrentEventEdition(contentId) : nullptr;
  if (edition) {
    m_endTime = edition->EndDate().millis();
  } else {
    LogError("No event found on server with id '{0}'", contentId);
  }
}

std::string EventTimeLeft::Text() const {
  // With the end equal to the server's now, remaining is 0 and the text already says ended.
  const Millis remaining = m_endTime - m_serverClock->CurrentServerTime();
  return remaining > 0 ? m_i18n->Get("event_hud.ends_in", ToDisplayableDateTimeRelevantParts(remaining, 2))
                       : m_i18n->Get("screen.event_rewards.event_ended");
}

}  // namespace qf::game
