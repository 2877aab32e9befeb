#pragma once

#include "engine/inject/injected.h"

namespace qf::cranwork {
class IEventManager;
}

namespace qf::game {

class SettingsManager;

/// The player's choices about the interface, kept on the device.
class PlayerPlayerSettingsManager : public Injectable {
 public:
  using Injectable::Injectable;

  /// Whether buy buttons buy as many units as they can.
  [[nodiscard]] bool UseMaxUpgrade() const;
  /// A change sends `SettingsUseMaxUpgradeChangedEvent`.
  void SetUseMaxUpgrade(bool useMax);
  /// What holds until the player has chosen.
  [[nodiscard]] bool IsMaxDefault() const;

 private:
  Injected<SettingsManager> m_settings{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
};

}  // namespace qf::game
