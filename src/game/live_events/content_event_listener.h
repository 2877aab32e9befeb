#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "veltrane/resources/events.h"

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
class OrvikPlayerEventsService;
class PrefsManager;
class ServerClock;

/// Watches the end of the event being played. When its time runs out it says so once, notes on the device that the
/// player left a finished event, and opens the event screen, which leads back. The main game, finding that note,
/// opens the screen again to collect. Meanwhile it keeps the event's last balance of acorns, which the collection
/// turns into the main game's.
class ContentEventListener final : public Component {
 public:
  static constexpr std::string_view kPlayerLeftEvent = "PlayerLeftEvent";

  /// The in-save key of an event's last balance of acorns.
  [[nodiscard]] static std::string SoftCurrencyKey(std::string_view contentId) {
    return std::string(contentId) + "soft_currency";
  }

 private:
  void OnStart() override;
  void OnFrame() override;
  void ShowEventScreen(const veltrane::Event& event);

  std::optional<veltrane::Event> m_currentEvent;

  Injected<ActiveContent> m_activeContent{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<OrvikPlayerEventsService> m_eventsService{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<ServerClock> m_serverClock{this};
};

}  // namespace qf::game
