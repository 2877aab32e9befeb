/*
 * Keeps a lookup of the running content's currencies and routes reads and changes of their amounts
 * through it. Setting content loads the currency entities, and the entity-added events fill the
 * lookup; clearing content empties it. Additions and removals first pass a validation hook, then
 * reach the currency, which stores the amount and sends the event.
 */
#include "cranwork/economy/currency_manager.h"

#include "base/log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

namespace {

// Passes the pointer through, null included, so callers must still test it.
template <class T>
std::shared_ptr<T> ReportIfNotFound(std::shared_ptr<T> currency, std::string_view id) {
  if (!currency) LogError("Currency id: {0} not found", id);
  return currency;
}

}  // namespace

void CurrencyManager::Load() {
  _lifetime += _eventManager.Subscribe<SetContentPlayerEvent>(
      [this] { _loaderService.LoadAllEntitiesOfType<Currency, CurrencyData>(); });
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { _currencyLookup.clear(); });
  _lifetime += _eventManager.Subscribe<EntityAddedEvent>([this](const EntityAddedEvent& event) {
    // Entities of other kinds are skipped. A second entity with the same static id replaces the
    // first in the lookup.
    if (const auto currency = event.entityAs<Currency>()) _currencyLookup[currency->staticDataId()] = currency;
  });
}

void CurrencyManager::Cleanup() {
  // The subscriptions end first, so that no handler can fill the lookup again after it is cleared.
  _lifetime.End();
  _currencyLookup.clear();
}

// Silent on a missing id; reporting is left to the public getters.
std::shared_ptr<Currency> CurrencyManager::Find(std::string_view id) const {
  const auto* found = _currencyLookup.Find(id);
  return found ? *found : nullptr;
}

std::shared_ptr<Currency> CurrencyManager::GetCurrency(std::string_view id) const {
  return ReportIfNotFound(Find(id), id);
}

std::shared_ptr<UpgradeableCurrency> CurrencyManager::GetUpgradeableCurrency(std::string_view id) const {
  // The cast turns both a missing currency and a plain one into null, so both get the same report.
  return ReportIfNotFound(std::dynamic_pointer_cast<UpgradeableCurrency>(Find(id)), id);
}

void CurrencyManager::ReportWrongType(const Currency& currency, const std::type_info& wanted) {
  LogError("Cannot cast from source type: {0} to return type: {1}", TypeName(typeid(currency)), TypeName(wanted));
}

std::vector<std::shared_ptr<UpgradeableCurrency>> CurrencyManager::GetAllUpgradeableCurrencies() const {
  return GetAllCurrencies<UpgradeableCurrency>();
}

CurrencyManager::Currencies CurrencyManager::GetAllCurrenciesWithAvailability(bool availability) const {
  return GetAllCurrencies([&](const Currency& currency) { return currency.available() == availability; });
}

CurrencyManager::Currencies CurrencyManager::GetCurrenciesWithTag(std::string_view tagId) const {
  // Asks the tag service rather than `_currencyLookup`, as do the two methods below.
  return _tagService.GetTaggedEntitiesWithTag<Currency>(tagId);
}

std::optional<CurrencyManager::Currencies> CurrencyManager::GetCurrenciesWithAllTags(TagIds tagIds) const {
  return _tagService.GetTaggedEntitiesWithAllTags<Currency>(tagIds);
}

std::optional<CurrencyManager::Currencies> CurrencyManager::GetCurrenciesWithAnyTag(TagIds tagIds) const {
  return _tagService.GetTaggedEntitiesWithAnyTags<Currency>(tagIds);
}

double CurrencyManager::GetCurrencyAmount(std::string_view id) const {
  const auto currency = GetCurrency(id);
  return currency ? currency->Get() : 0;
}

// With 50 held, 50 is enough and 51 is not. An unknown id counts as 0 held, so asking for 0 of it
// is true.
bool CurrencyManager::HasCurrencyAmount(std::string_view id, double amount) const {
  if (amount < 0) {
    LogError("Negative value of {0} passed to CurrencyManager.HasCurrencyAmount. Amount must be a positive value.",
             amount);
    return false;
  }
  return amount <= GetCurrencyAmount(id);
}

void CurrencyManager::AddCurrencyAmount(std::string_view id, double amount) {
  // The hook runs before the lookup, so it can also be called with an unknown id.
  const double validated = ValidateAddCurrencyAmount(id, amount);
  if (const auto currency = GetCurrency(id)) currency->Add(validated);
}

// Does not check that enough is held, and can take the amount below 0. Ask `HasCurrencyAmount`
// first.
void CurrencyManager::RemoveCurrencyAmount(std::string_view id, double amount) {
  const double validated = ValidateRemoveCurrencyAmount(id, amount);
  if (const auto currency = GetCurrency(id)) currency->Remove(validated);
}

// Bypasses both validation hooks, so a cap applied there does not limit this.
void CurrencyManager::SetCurrencyAmount(std::string_view id, double amount) {
  if (const auto currency = GetCurrency(id)) currency->Set(amount);
}

}  // namespace qf::cranwork
