#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/ordered_map.h"
#include "cranwork/economy/only_those.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/runtime/service.h"

namespace qf::cranwork {

class ILoaderService;

/// The currencies and cards of the running content, through which every price and payout moves.
/// An id that it does not hold is reported; that currency then reads as 0 and takes no change.
class CurrencyManager : public IService {
 public:
  using Currencies = std::vector<std::shared_ptr<Currency>>;

  CurrencyManager(IEventManager& eventManager, ILoaderService& loaderService, const TagService& tagService)
      : _eventManager(eventManager), _loaderService(loaderService), _tagService(tagService) {}

  void Load() override;
  void Cleanup() override;

  [[nodiscard]] std::shared_ptr<Currency> GetCurrency(std::string_view id) const;

  /// Also reports a currency that is not a `T`.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> GetCurrency(std::string_view id) const {
    const auto currency = GetCurrency(id);
    auto typed = std::dynamic_pointer_cast<T>(currency);
    if (currency && !typed) ReportWrongType(*currency, typeid(T));
    return typed;
  }

  /// A plain currency counts as not found.
  [[nodiscard]] std::shared_ptr<UpgradeableCurrency> GetUpgradeableCurrency(std::string_view id) const;

  /// In the order of first registration.
  template <class T = Currency>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllCurrencies() const {
    return OnlyThose<T>(_currencyLookup.Values());
  }

  template <class T = Currency, std::predicate<const T&> Predicate>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllCurrencies(Predicate predicate) const {
    auto currencies = GetAllCurrencies<T>();
    std::erase_if(currencies, [&](const auto& currency) { return !predicate(*currency); });
    return currencies;
  }

  [[nodiscard]] std::vector<std::shared_ptr<UpgradeableCurrency>> GetAllUpgradeableCurrencies() const;
  [[nodiscard]] Currencies GetAllCurrenciesWithAvailability(bool availability) const;

  /// In the entity cache's order. The last two give no list when none of the ids names a tag.
  [[nodiscard]] Currencies GetCurrenciesWithTag(std::string_view tagId) const;
  [[nodiscard]] std::optional<Currencies> GetCurrenciesWithAllTags(TagIds tagIds) const;
  [[nodiscard]] std::optional<Currencies> GetCurrenciesWithAnyTag(TagIds tagIds) const;

  [[nodiscard]] double GetCurrencyAmount(std::string_view id) const;
  /// A negative amount is reported, and the answer is false.
  [[nodiscard]] bool HasCurrencyAmount(std::string_view id, double amount) const;
  void AddCurrencyAmount(std::string_view id, double amount);
  void RemoveCurrencyAmount(std::string_view id, double amount);
  void SetCurrencyAmount(std::string_view id, double amount);

  /// What an addition or a removal will really apply. A game may cap or scale it here.
  [[nodiscard]] virtual double ValidateAddCurrencyAmount(std::string_view /*id*/, double amount) const {
    return amount;
  }
  [[nodiscard]] virtual double ValidateRemoveCurrencyAmount(std::string_view /*id*/, double amount) const {
    return amount;
  }

 private:
  [[nodiscard]] std::shared_ptr<Currency> Find(std::string_view id) const;
  static void ReportWrongType(const Currency& currency, const std::type_info& wanted);

  IEventManager& _eventManager;
  ILoaderService& _loaderService;
  const TagService& _tagService;
  OrderedMap<std::string, std::shared_ptr<Currency>> _currencyLookup;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
