#pragma once

#include <string>

#include "base/time.h"
#include "engine/inject/injected.h"

namespace qf::game {

class I18N;
class OrvikPlayerEventsService;
class ServerClock;

/// The time left of the edition of an event, as the event's HUD says it: "Ends in …", and once it is over, that it
/// has ended.
class EventTimeLeft final : public Injectable {
 public:
  using Injectable::Injectable;

  /// Finds the edition that the back end lists for the content; without one, the time reads as over, with an error.
  void Track(const std::string& contentId);
  [[nodiscard]] std::string Text() const;

 private:
  Injected<OrvikPlayerEventsService> m_playerEventsService{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<I18N> m_i18n{this};
  Millis m_endTime = 0;
};

}  // namespace qf::game
