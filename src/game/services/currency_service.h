#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf::cranwork {
class Currency;
struct CurrencyData;
class ILoaderService;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;

/// Which currencies the running content plays with: a live event has copies of its own, named "<event>_<id>".
/// Each getter gives none, silently, when there is no such record.
class CurrencyService final : public Injectable, public IInitializable {
 public:
  using CurrencyPtr = std::shared_ptr<cranwork::Currency>;

  static constexpr std::string_view kIdleCurrencyId = "idle_currency";
  static constexpr std::string_view kSoftCurrencyId = "soft_currency";
  static constexpr std::string_view kHardCurrencyId = "hard_currency";

  using Injectable::Injectable;

  void Initialize() override;

  [[nodiscard]] CurrencyPtr IdleCurrency() const { return GetCurrentContentCurrency(kIdleCurrencyId); }
  [[nodiscard]] CurrencyPtr SoftCurrency() const { return GetCurrentContentCurrency(kSoftCurrencyId); }
  [[nodiscard]] CurrencyPtr HardCurrency() const { return GetCurrentContentCurrency(kHardCurrencyId); }

  /// The running event's copy, or else the plain one.
  [[nodiscard]] CurrencyPtr GetCurrentContentCurrency(std::string_view defaultCurrencyId) const;
  [[nodiscard]] CurrencyPtr GetEventCurrency(std::string_view eventId, std::string_view defaultCurrencyId) const;
  [[nodiscard]] CurrencyPtr GetCurrency(std::string_view currencyId) const;

  /// Whether it is a generator's or a collector's card; a character's first card; a time skip.
  [[nodiscard]] bool HasGeneratorAssociatedWith(const cranwork::CurrencyData& currency) const;
  [[nodiscard]] bool HasCharacterAssociatedWith(const cranwork::CurrencyData& currency) const;
  [[nodiscard]] bool HasStoreCurrencyAssociatedWith(const cranwork::CurrencyData& currency) const;

 private:
  Injected<ActiveContent> m_activeContent{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::ILoaderService> m_loaderService{this};
  std::set<std::string> m_generatorCurrencies;
  std::set<std::string> m_characterCurrencies;
  std::set<std::string> m_storeCurrencies;
};

}  // namespace qf::game
