/*
 * Finds the currency that the running content uses, and answers which currencies belong to
 * producers, characters or time skips. The getters build an id, check that a record exists and
 * load the entity through the loader service. The `Has...` queries only look in three sets of ids,
 * which `Initialize` fills once from the static data, so they answer false before it has run.
 */
#include "game/services/currency_service.h"

#include "base/format.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/loader_service.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/services/entity_lookups.h"

namespace qf::game {

using namespace cranwork;

void CurrencyService::Initialize() {
  for (const auto& generator : m_staticDataManager->GetAllData<GeneratorData>()) {
    m_generatorCurrencies.insert(GetUpgradeableCurrencyId(*generator));
  }
  for (const auto& collector : m_staticDataManager->GetAllData<CollectorData>()) {
    m_generatorCurrencies.insert(GetUpgradeableCurrencyId(*collector));
  }
  for (const auto& character : m_staticDataManager->GetAllData<CharacterData>()) {
    m_characterCurrencies.insert(GetActiveUpgradeableCurrencyId(*character));
  }
  for (const auto& currency : m_staticDataManager->GetAllData<CurrencyData>()) {
    // `ContainsTag` looks for part of a tag, so a longer tag that contains this text counts too.
    if (ContainsTag(*currency, "tag_time_skip")) m_storeCurrencies.insert(currency->id());
  }
}

// During the event "event_x", "soft_currency" is first looked up as "event_x_soft_currency", then
// under its plain id. The active event is read on each call, so the answer can change when an
// event starts or ends.
CurrencyService::CurrencyPtr CurrencyService::GetCurrentContentCurrency(std::string_view defaultCurrencyId) const {
  if (const auto eventId = m_activeContent->CurrentEventContentId()) {
    if (auto currency = GetEventCurrency(*eventId, defaultCurrencyId)) return currency;
  }
  return GetCurrency(defaultCurrencyId);
}

// Does not fall back to the plain currency: null tells the caller that the event has no copy.
CurrencyService::CurrencyPtr CurrencyService::GetEventCurrency(std::string_view eventId,
                                                               std::string_view defaultCurrencyId) const {
  return GetCurrency(Format("{0}_{1}", eventId, defaultCurrencyId));
}

CurrencyService::CurrencyPtr CurrencyService::GetCurrency(std::string_view currencyId) const {
  // Asked first, so that the loader never gets an id without a record.
  if (!m_staticDataManager->HasData<CurrencyData>(currencyId)) return nullptr;
  return m_loaderService->LoadEntity<Currency, CurrencyData>(currencyId);
}

bool CurrencyService::HasGeneratorAssociatedWith(const CurrencyData& currency) const {
  return m_generatorCurrencies.contains(currency.id());
}

bool CurrencyService::HasCharacterAssociatedWith(const CurrencyData& currency) const {
  return m_characterCurrencies.contains(currency.id());
}

bool CurrencyService::HasStoreCurrencyAssociatedWith(const CurrencyData& currency) const {
  return m_storeCurrencies.contains(currency.id());
}

}  // namespace qf::game
