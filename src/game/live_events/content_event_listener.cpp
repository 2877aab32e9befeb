/*
 * Follows the event that is being played until its time runs out, and passes word of that to the
 * main game through a note in the device preferences. In the main game it reads the note once at
 * start and switches itself off; inside an event it copies the soft currency balance into the save
 * and checks the clock each frame. The end is reported a single time, after which the component is
 * disabled.
 */
#include "game/live_events/content_event_listener.h"

#include <cmath>

#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_entrance.h"
#include "game/model/active_content.h"
#include "game/model/game_signals.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"

namespace qf::game {

void ContentEventListener::OnStart() {
  if (!m_activeContent->IsEvent()) {
    Preferences& preferences = app().preferences();
    // With no note the key reads as an empty id. The note is looked up as a content id, and an
    // edition that is no longer known leaves it in place.
    const auto* event = m_eventsService->GetCurrentEventEdition(preferences.GetString(kPlayerLeftEvent));
    // The note stays until a screen can take the player on to collect.
    if (event && container().TryResolve<IEventScreens>()) {
      preferences.DeleteKey(kPlayerLeftEvent);
      ShowEventScreen(*event);
    }
    return SetEnabled(false);
  }
  const auto* event = m_eventsService->GetCurrentEventEdition(m_activeContent->contentToLoad);
  if (!event) return SetEnabled(false);
  // A copy is kept, so the end time does not depend on the service's list staying unchanged.
  m_currentEvent = *event;
  whileEnabled() +=
      m_eventManager->Subscribe<cranwork::CurrencyChangedEvent>([this](const cranwork::CurrencyChangedEvent& changed) {
        const auto currency = changed.currency();
        if (!currency || currency->instanceId().find("soft_currency") == std::string::npos) return;
        // The balance is stored as an int: the fraction is cut and the value clamped, so 12.9 is
        // saved as 12 and 5 billion as 2147483647.
        m_prefs->Set(SoftCurrencyKey(m_activeContent->contentToLoad),
                     static_cast<int>(std::clamp(std::trunc(changed.newValue), -2147483648.0, 2147483647.0)));
      });
}

void ContentEventListener::OnFrame() {
  if (!m_currentEvent) return;
  // Exactly zero time left still counts as running; the event ends once the remainder is negative.
  if (m_currentEvent->TimeToEnd(m_serverClock->CurrentServerTime()) >= 0) return;
  // The event screens open on the signal.
  app().preferences().SetString(kPlayerLeftEvent, m_activeContent->contentToLoad);
  // Fired after the note is written, so whatever reacts by leaving the event already has it
  // stored.
  app().signalBus().Fire(OnEndEventSignal{});
  m_currentEvent.reset();
  SetEnabled(false);
}

// Resolve demands that the screens are bound, which is why OnStart tests for them with TryResolve
// first.
void ContentEventListener::ShowEventScreen(const veltrane::Event& event) {
  container().Resolve<IEventScreens>().ShowEventScreen(event, {});
}

}  // namespace qf::game
