#pragma once

#include <string_view>

// How the event HUD opens the live event's screen, which stands higher up.
namespace qf::game {

/// Bound by the live events in "Game". Without it, the buttons that lead there are hidden.
class IEventInformation {
 public:
  virtual ~IEventInformation() = default;

  /// What the running event offers, from its HUD: its prizes and its time, with nothing to do.
  virtual void ShowEventInformation(std::string_view contentId) = 0;
};

}  // namespace qf::game
