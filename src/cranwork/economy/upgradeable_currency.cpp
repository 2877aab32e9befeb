/*
 * Implements a currency that also has a level: the static data holds the price of each step, the
 * saved record holds the level reached, and the controller joins the two. Price lookups go from
 * the current level to the data entry with the same index. Checking and making an upgrade both go
 * through `UpgradeCurrencyPlayerEvent`, so the controller never writes the level itself.
 */
#include "cranwork/economy/upgradeable_currency.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"

namespace qf::cranwork {

namespace {

void CheckRequiredAmount(double requiredAmount) {
  if (requiredAmount > 0) return;
  LogError("Required Amount must be greater than 0");
}

}  // namespace

bool UpgradeRequirement::CanUpgrade(double playerCurrencyAmount) const {
  CheckRequiredAmount(_requiredAmount);
  return playerCurrencyAmount >= _requiredAmount;
}

float UpgradeRequirement::GetUpgradeProgression(double playerCurrencyAmount) const {
  CheckRequiredAmount(_requiredAmount);
  // The clamp caps a surplus: 30 of 40 gives 0.75, and 50 of 40 gives 1 instead of 1.25.
  return static_cast<float>(std::clamp(playerCurrencyAmount / _requiredAmount, 0.0, 1.0));
}

void UpgradeRequirement::Describe(Fields& f) {
  f("_requirementId", _requirementId);
  f("_requiredAmount", _requiredAmount);
}

const UpgradeLevelData* UpgradeableCurrencyData::GetUpgradeDataForLevel(int upgradeLevel) const {
  if (_upgradeLevelDatas.empty()) {
    // There is no return here because none is needed: without entries each index fails the range
    // check below and gives null.
    LogError("Zero length Upgrade Requirements found in Upgradeable Currency <b>{0}</b>", _id);
  }
  if (upgradeLevel < 0 || upgradeLevel >= std::ssize(_upgradeLevelDatas)) return nullptr;
  // Points into the vector, so it is valid only while this data lives and its levels are not
  // changed.
  return &_upgradeLevelDatas[upgradeLevel];
}

void UpgradeableCurrencyData::Describe(Fields& f) {
  CurrencyData::Describe(f);
  f("_upgradeLevelDatas", _upgradeLevelDatas);
  f("_upgradeableCurrencyModifierDatas", _upgradeableCurrencyModifierDatas);
}

std::shared_ptr<IEntityController> UpgradeableCurrencyData::Create(DependencyContainer& container) const {
  return std::make_shared<UpgradeableCurrency>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> UpgradeableCurrencyData::CreateSavedData(const std::string& savedId,
                                                                     DependencyContainer& container) const {
  return std::make_shared<UpgradeableCurrencySavedData>(savedId, container, _defaultAvailable);
}

void UpgradeableCurrencySavedData::Describe(Fields& f) {
  CurrencySavedData::Describe(f);
  f("_upgradeLevel", _upgradeLevel);
}

// The limit is the one that `Upgrade` stops at, so a level raised there can be read back. It is
// not the card's own `maxLevel`; a level above that passes here and `isMaxLevel` treats it as the
// last.
void UpgradeableCurrencySavedData::CheckRead() const {
  if (_upgradeLevel > kMostLevel) throw JsonError(Format("A card cannot be at level {0}", _upgradeLevel));
}

bool UpgradeableCurrencySavedData::Deserialize() {
  const bool read = CurrencySavedData::Deserialize();
  // Runs after the base class has read the amount, and whether or not that read succeeded.
  FloorAmount();
  return read;
}

void UpgradeableCurrencySavedData::Reset() {
  // Assigned directly, so that the level is already 0 when the base class resets its part.
  _upgradeLevel = 0;
  CurrencySavedData::Reset();
}

// The base class is constructed first, because the saved record is obtained from it. The cast is
// to a reference, so a record of another type throws `std::bad_cast` here instead of failing later
// at the first use of the level.
UpgradeableCurrency::UpgradeableCurrency(std::shared_ptr<const UpgradeableCurrencyData> data,
                                         DependencyContainer& container)
    : Currency(std::move(data), container),
      _upgradeableSavedData(dynamic_cast<UpgradeableCurrencySavedData&>(currencySavedData())) {
  InitializeModifierData(upgradeableCurrencyData()._upgradeableCurrencyModifierDatas,
                         container.Resolve<IStaticDataManager>());
}

const std::vector<UpgradeRequirement>* UpgradeableCurrency::GetNextUpgradeRequirement() const {
  // Testing for the last level first keeps a card without entries from being reported as an error.
  // With 3 entries, level 2 gives the price of reaching level 3, and level 3 gives null.
  const UpgradeLevelData* next = isMaxLevel() ? nullptr : GetLevelUpgradeData(level());
  return next ? &next->_upgradeRequirements : nullptr;
}

// The first match wins if a currency is listed twice. The -1 covers both a card at its last level
// and a currency that the next level does not ask for.
double UpgradeableCurrency::GetUpgradeRequirement(std::string_view requirementId) const {
  if (const auto* requirements = GetNextUpgradeRequirement()) {
    for (const UpgradeRequirement& requirement : *requirements) {
      if (requirement._requirementId == requirementId) return requirement._requiredAmount;
    }
  }
  return -1;
}

bool UpgradeableCurrency::CanUpgrade() const {
  // The event only reads the card that it checks.
  return !_eventManager.Check<UpgradeCurrencyPlayerEvent>(
      std::const_pointer_cast<UpgradeableCurrency>(SharedFrom(this)));
}

Refused UpgradeableCurrency::Upgrade() {
  return _eventManager.SendFor<UpgradeCurrencyPlayerEvent>(this, SharedFrom(this));
}

void UpgradeableCurrency::OnObtained() {
  // Being obtained turns `canBeApplied` true while the level stays as it is, so the modifiers are
  // announced here, before the base class does its own part.
  _eventManager.SendFor<ModifierIndexChangedEvent>(this, SharedFrom(this));
  Currency::OnObtained();
}

}  // namespace qf::cranwork
