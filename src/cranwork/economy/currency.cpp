/*
 * Keeps the amount held of one currency in its saved record and announces its changes. `Add` and
 * `Set` both reject amounts that are not finite and then meet in `Change`, which stores the value,
 * sends the changed event and, the first time, the obtained event. The static record supplies
 * tags, rarity and exchange value.
 */
#include "cranwork/economy/currency.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"

namespace qf::cranwork {

void CurrencyData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_rarityId", _rarityId);
  f("_tagIds", _tagIds);
  f("_isContentSpecific", _isContentSpecific);
  f("_customExchangeValue", _customExchangeValue);
  f("_defaultAvailable", _defaultAvailable);
}

std::shared_ptr<IEntityController> CurrencyData::Create(DependencyContainer& container) const {
  return std::make_shared<Currency>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> CurrencyData::CreateSavedData(const std::string& savedId,
                                                          DependencyContainer& container) const {
  return std::make_shared<CurrencySavedData>(savedId, container, _defaultAvailable);
}

void CurrencySavedData::SetAmount(double amount) {
  // Returns before the flags are set, so NaN neither makes the currency obtained nor causes a
  // save.
  if (std::isnan(amount)) return;
  // Infinity becomes finite first, and then the upper limit applies. Negative amounts pass.
  _amount = std::min(ClampFinite(amount), kMostInRecord);
  _available = _obtained = true;
  Save();
}

void CurrencySavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_amount", _amount);
  f("_available", _available);
  f("_obtained", _obtained);
}

void CurrencySavedData::Reset() {
  _amount = 0;
  _available = _obtained = false;
  Save();
}

// The id is read before `data` is moved from, and `_currencyData` is declared before
// `_currencySavedData`, whose initializer dereferences it. Keep that order of members.
Currency::Currency(std::shared_ptr<const CurrencyData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _currencyData(std::move(data)),
      _currencySavedData(RequireSavedData<CurrencySavedData>(*_currencyData, container)) {
  const auto& staticData = container.Resolve<IStaticDataManager>();
  // Only cards have a rarity.
  if (!_currencyData->_rarityId.empty()) _rarityData = staticData.GetData<RarityData>(_currencyData->_rarityId);
  _tagDatas = staticData.GetDataForIds<TagData>(_currencyData->_tagIds);
  if (_rarityData) _tagDatas.push_back(_rarityData);
}

void Currency::Add(double amount) {
  // The check covers the amount, not the sum. Two huge finite numbers can still add up to
  // infinity, which `SetAmount` then clamps.
  if (IsAcceptable(amount)) Change(Get() + amount, amount);
}

void Currency::Set(double amount) {
  // Setting 30 while 50 is held gives a difference of -20.
  if (IsAcceptable(amount)) Change(amount, amount - Get());
}

bool Currency::IsAcceptable(double amount) const {
  if (std::isfinite(amount)) return true;
  LogError("Currency id: {0} cannot take {1}", instanceId(), amount);
  return false;
}

void Currency::Change(double newValue, double difference) {
  const auto self = SharedFrom(this);
  // Must be read before `SetAmount`, which always leaves a stored currency obtained.
  const bool wasObtained = obtained();
  const double oldValue = Get();
  _currencySavedData->SetAmount(newValue);
  _eventManager.SendFor<CurrencyChangedEvent>(this, [&](CurrencyChangedEvent& event) {
    event.entity = self;
    event.oldValue = oldValue;
    // Read back from the record, so it shows any clamping. `difference` stays as requested, and
    // can then be larger than the real change.
    event.newValue = Get();
    event.difference = difference;
  });
  if (!wasObtained && obtained()) OnObtained();
}

void Currency::OnObtained() { _eventManager.SendFor<CurrencyObtainedEvent>(this, SharedFrom(this)); }

double Currency::GetExchangeValue() const {
  double value = _currencyData->_customExchangeValue;
  // A custom value of 0 with a rarity default of 5 gives 5; without a rarity it stays 0 and is
  // reported.
  if (value <= 0 && _rarityData) value = _rarityData->_defaultExchangeValue;
  if (value <= 0) {
    LogError("Exchange value must greater than 0, currently {0}", value);
  }
  return value;
}

}  // namespace qf::cranwork
