#pragma once

#include <string>
#include <string_view>

#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "game/services/device_prefs.h"

namespace qf {
class Preferences;
}  // namespace qf

namespace qf::game {

struct DebugAccess;

/// What every group of the panel works through: the application, the services of the scene that is up, and the few
/// actions that several groups share. It lives as long as the options.
class DebugGame final : public Injectable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] DebugAccess& access() const;
  [[nodiscard]] Preferences& prefs() const;
  [[nodiscard]] DevicePrefsUtility device() const { return DevicePrefsUtility(prefs()); }
  /// Requests and answers that end with the options.
  [[nodiscard]] Lifetime& requests() { return m_requests; }

  /// "Game" is up, and done loading.
  [[nodiscard]] bool HasGame() const;
  /// The services of "Game"; throws outside it.
  [[nodiscard]] Container& scene() const;
  void HidePanel() const;
  /// Loads the content again, as the game does, and hides the panel.
  void Reload() const;
  /// Only the pointer goes; the lesson itself is not marked as done.
  void HideTutorialPointer() const;

  /// A card's id, inside a live event its own copy of the card.
  [[nodiscard]] std::string CheckCurrencyId(const std::string& id) const;
  /// The amount is typed, and refused when it is no count.
  void AddCurrency(const std::string& id, std::string_view amount) const;
  /// A balance with less than the amount is left at 0.
  void RemoveCurrency(const std::string& id, std::string_view amount) const;

 private:
  Injected<DebugAccess> m_access{this};
  Lifetime m_requests;
};

}  // namespace qf::game
