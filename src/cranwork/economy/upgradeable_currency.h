#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/currency.h"
#include "cranwork/economy/modifier.h"
#include "cranwork/runtime/event.h"

namespace qf::cranwork {

/// Part of the price of a level. An amount that is not above 0 is reported on use, and used all the same.
struct UpgradeRequirement {
  /// The currency to pay, which may be the card itself.
  std::string _requirementId;
  double _requiredAmount = 0;

  [[nodiscard]] bool CanUpgrade(double playerCurrencyAmount) const;
  /// From 0 to 1.
  [[nodiscard]] float GetUpgradeProgression(double playerCurrencyAmount) const;

  void Describe(Fields& f);
};

struct UpgradeLevelData {
  std::vector<UpgradeRequirement> _upgradeRequirements;

  void Describe(Fields& f) { f("_upgradeRequirements", _upgradeRequirements); }
};

struct UpgradeableCurrencyData : CurrencyData {
  /// Entry i is the price of going from level i to level i + 1.
  std::vector<UpgradeLevelData> _upgradeLevelDatas;
  std::vector<ModifierData> _upgradeableCurrencyModifierDatas;

  /// None for a level that has no entry. Reports a card without any.
  [[nodiscard]] const UpgradeLevelData* GetUpgradeDataForLevel(int upgradeLevel) const;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class UpgradeableCurrencySavedData : public CurrencySavedData {
 public:
  using CurrencySavedData::CurrencySavedData;

  [[nodiscard]] int upgradeLevel() const { return _upgradeLevel; }
  void Upgrade() { SetAndSave(_upgradeLevel, std::min(_upgradeLevel + 1, kMostLevel)); }

  void Describe(Fields& f) override;
  void Reset() override;
  void CheckRead() const override;

 protected:
  /// Copies are whole: a fraction that an older file holds is read as its floor.
  bool Deserialize() override;

 private:
  int _upgradeLevel = 0;
};

/// A card: its amount counts copies, and once it is obtained its modifiers apply at its level.
class UpgradeableCurrency : public Currency, public IModifier {
 public:
  UpgradeableCurrency(std::shared_ptr<const UpgradeableCurrencyData> data, DependencyContainer& container);

  [[nodiscard]] const UpgradeableCurrencyData& upgradeableCurrencyData() const {
    return static_cast<const UpgradeableCurrencyData&>(currencyData());
  }
  [[nodiscard]] UpgradeableCurrencySavedData& upgradeableSavedData() const { return _upgradeableSavedData; }

  /// Counted from 0.
  [[nodiscard]] int level() const { return _upgradeableSavedData.upgradeLevel(); }
  [[nodiscard]] int maxLevel() const { return static_cast<int>(upgradeableCurrencyData()._upgradeLevelDatas.size()); }
  [[nodiscard]] bool isMaxLevel() const { return level() >= maxLevel(); }

  [[nodiscard]] const UpgradeLevelData* GetLevelUpgradeData(int upgradeLevel) const {
    return upgradeableCurrencyData().GetUpgradeDataForLevel(upgradeLevel);
  }
  /// The price of the next level; none at the last.
  [[nodiscard]] const std::vector<UpgradeRequirement>* GetNextUpgradeRequirement() const;
  /// What the next level asks of one currency, or -1.
  [[nodiscard]] double GetUpgradeRequirement(std::string_view requirementId) const;

  /// What `UpgradeCurrencyPlayerEvent` answers.
  [[nodiscard]] bool CanUpgrade() const;
  /// Answers the event's refusal, and then does nothing.
  Refused Upgrade();

  [[nodiscard]] bool canBeApplied() const override { return obtained(); }
  [[nodiscard]] int modifierDataIndex() const override { return level(); }
  [[nodiscard]] const std::vector<ModifierData>& modifierDatas() const override {
    return upgradeableCurrencyData()._upgradeableCurrencyModifierDatas;
  }

 protected:
  void OnObtained() override;

 private:
  UpgradeableCurrencySavedData& _upgradeableSavedData;
};

}  // namespace qf::cranwork
