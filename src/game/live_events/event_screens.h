#pragma once

#include <functional>
#include <string_view>

#include "engine/inject/injected.h"
#include "game/hud/event_information.h"
#include "game/live_events/event_entrance.h"
#include "veltrane/http/veltrane_error.h"
#include "veltrane/resources/events.h"

namespace qf::cranwork {
class Content;
}

namespace qf::game {

class OrvikPlayerEventsService;
class ScreenManager;

/// Opens the event screen: for an edition in the state it is in, from the HUD for what it offers, and by itself in
/// its over state when the running event's time runs out (`OnEndEventSignal`). Made with "Game".
class EventScreens final : public Injectable, public IEventInformation, public IEventScreens {
 public:
  explicit EventScreens(Container& container);

  using ErrorHandler = EventEntrance::ErrorHandler;

  /// Joins, enters, leaves or collects, as the edition's state asks. `onError` hears a failed join or collect, once
  /// the player has read the dialog about it.
  void ShowEvent(const veltrane::Event& edition, ErrorHandler onError = {});
  void ShowEventInformation(std::string_view contentId) override;
  void ShowEventScreen(const veltrane::Event& event, ErrorHandler onError) override {
    ShowEvent(event, std::move(onError));
  }

 private:
  Injected<cranwork::Content> m_content{this};
  Injected<OrvikPlayerEventsService> m_events{this};
  Injected<ScreenManager> m_screens{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
