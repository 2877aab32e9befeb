#include "cranwork/economy/currency_events.h"

#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"

namespace qf::cranwork {

void UpgradeCurrencyPlayerEvent::Apply() {
  const auto card = upgradeableCurrency();
  const UpgradeLevelData* price = card->GetLevelUpgradeData(card->level());
  if (!price) return;
  AllOrNothing(_currencyManager, {&card->upgradeableSavedData()}, [&] {
    for (const UpgradeRequirement& requirement : price->_upgradeRequirements) {
      _currencyManager.RemoveCurrencyAmount(requirement._requirementId, requirement._requiredAmount);
    }
    card->upgradeableSavedData().Upgrade();
  });
}

}  // namespace qf::cranwork
