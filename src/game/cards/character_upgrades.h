#pragma once

#include <memory>

namespace qf::cranwork {
class UpgradeableCurrency;
}

namespace qf::game {

/// Bound by whoever has the screen on which a character's card is upgraded.
class ICharacterUpgrades {
 public:
  virtual ~ICharacterUpgrades() = default;
  virtual void OpenUpgradeScreen(std::shared_ptr<cranwork::UpgradeableCurrency> card) = 0;
};

/// Fired by that screen as it shows, once it has drawn the card, so that the character list beneath redraws.
struct OnUpgradeCharacterScreenShownSignal {};

}  // namespace qf::game
