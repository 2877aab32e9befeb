#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/tags.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class IEventManager;

struct CurrencyData : StaticData, IEntityData, ISavedDataProvider {
  std::string _rarityId;
  std::vector<std::string> _tagIds;
  /// At 0 or less, the rarity's default applies.
  double _customExchangeValue = 0;
  /// Whether it is available while it has no saved record.
  bool _defaultAvailable = false;

  CurrencyData() { _isContentSpecific = true; }

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class CurrencySavedData : public BaseSavedData {
 public:
  CurrencySavedData(std::string savedId, const DependencyContainer& container, bool available)
      : BaseSavedData(std::move(savedId), container), _available(available) {}

  /// May be negative.
  [[nodiscard]] double amount() const { return _amount; }
  /// In play: shown, usable, and open to random rewards and trades.
  [[nodiscard]] bool available() const { return _available; }
  /// Its amount has been changed at least once, if only by 0.
  [[nodiscard]] bool obtained() const { return _obtained; }

  /// Also makes it available and obtained. A file can hold only finite numbers, so an infinity is stored as the
  /// nearest of those, and NaN not at all.
  void SetAmount(double amount);
  void SetAvailability(bool isAvailable) { SetAndSave(_available, isAvailable); }

  void Describe(Fields& f) override;
  void Reset() override;

 protected:
  /// For a record that counts whole things, to read an older file's fraction as its floor.
  void FloorAmount() { _amount = std::floor(_amount); }

 private:
  double _amount = 0;
  bool _available;
  bool _obtained = false;
};

/// What the player holds of one kind of money or item.
class Currency : public EntityController, public ITaggedEntity {
 public:
  Currency(std::shared_ptr<const CurrencyData> data, DependencyContainer& container);

  [[nodiscard]] const CurrencyData& currencyData() const { return *_currencyData; }
  [[nodiscard]] CurrencySavedData& currencySavedData() const { return *_currencySavedData; }
  /// None when the record names no known rarity.
  [[nodiscard]] const std::shared_ptr<RarityData>& rarityData() const { return _rarityData; }
  /// Its tags, then its rarity.
  [[nodiscard]] const Tags& tagDatas() const override { return _tagDatas; }

  [[nodiscard]] bool available() const { return _currencySavedData->available(); }
  [[nodiscard]] bool obtained() const { return _currencySavedData->obtained(); }
  [[nodiscard]] double Get() const { return _currencySavedData->amount(); }

  /// Sends `CurrencyChangedEvent`, also for 0. An amount that is not finite is reported and changes nothing.
  virtual void Add(double amount);
  /// There is no floor at 0: ask first whether enough is held.
  virtual void Remove(double amount) { Add(-amount); }
  virtual void Set(double amount);

  /// The worth of one unit in trades. One that is not above 0 is reported, and returned all the same.
  [[nodiscard]] double GetExchangeValue() const;

 protected:
  /// Runs once, after the `CurrencyChangedEvent` of the first change.
  virtual void OnObtained();

  IEventManager& _eventManager;

 private:
  [[nodiscard]] bool IsAcceptable(double amount) const;
  void Change(double newValue, double difference);

  std::shared_ptr<const CurrencyData> _currencyData;
  std::shared_ptr<CurrencySavedData> _currencySavedData;
  std::shared_ptr<RarityData> _rarityData;
  Tags _tagDatas;
};

}  // namespace qf::cranwork
