/*
 * Checks and carries out the upgrade of a card. `Check` compares the held amounts with the next
 * level's requirements, and `Apply` takes those amounts and raises the level.
 */
#include "cranwork/economy/currency_events.h"

#include <algorithm>

#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"

namespace qf::cranwork {

Refused UpgradeCurrencyPlayerEvent::Check() const {
  const auto* requirements = upgradeableCurrency()->GetNextUpgradeRequirement();
  if (!requirements) return Refusal::NotNow;
  const bool held = std::all_of(requirements->begin(), requirements->end(), [&](const auto& requirement) {
    return requirement.CanUpgrade(_currencyManager.GetCurrencyAmount(requirement._requirementId));
  });
  return held ? Refused() : Refusal::CannotAfford;
}

void UpgradeCurrencyPlayerEvent::Apply() {
  const auto card = upgradeableCurrency();
  // Relies on `Check` having found a next requirement, as the pointer is dereferenced untested.
  // Payment comes before `Upgrade`, after which the next requirement would be a different one.
  AllOrNothing(_currencyManager, {&card->upgradeableSavedData()}, [&] {
    for (const UpgradeRequirement& requirement : *card->GetNextUpgradeRequirement()) {
      _currencyManager.RemoveCurrencyAmount(requirement._requirementId, requirement._requiredAmount);
    }
    card->upgradeableSavedData().Upgrade();
  });
}

}  // namespace qf::cranwork
