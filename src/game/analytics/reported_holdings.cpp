/*
 * Passes each question on to whichever service holds the answer: the currency manager for amounts
 * and cards, the static data manager for what the content defines, the reward manager for rewards.
 * Nothing is cached here, so an answer holds for the moment of the call. Both lists of obtained
 * cards take one path: walk the data, turn each entry into a card's id, and let KeepObtained
 * decide.
 */
#include "game/analytics/reported_holdings.h"

#include "cranwork/economy/character.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/analytics/game_scene_analytics_listener.h"
#include "game/model/collectors.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"

namespace qf::game {

AnalyticsCurrencyType ReportedHoldings::TypeOf(std::string_view currencyId, bool isMainGame) const {
  return GameSceneAnalyticsListener::GetCurrencyType(*m_currencyManager, currencyId, isMainGame);
}

int ReportedHoldings::Balance(const std::string& currencyId) const {
  // The data is asked first, so the currency manager is not queried for an id that the content
  // lacks. The cast cuts towards zero: 12.9 is reported as 12.
  return m_staticDataManager->HasData<cranwork::CurrencyData>(currencyId)
             ? static_cast<int>(m_currencyManager->GetCurrencyAmount(currencyId))
             : 0;
}

double ReportedHoldings::Amount(const std::string& currencyId) const {
  // Keeps the fraction and passes the id on unchecked, unlike Balance.
  return m_currencyManager->GetCurrencyAmount(currencyId);
}

double ReportedHoldings::SoftBalance() const {
  const auto soft = m_currencyService->SoftCurrency();
  // Content without a soft currency reports 0.
  return soft ? m_currencyManager->GetCurrencyAmount(soft->staticDataId()) : 0.0;
}

double ReportedHoldings::HardBalance() const {
  const auto hard = m_currencyService->HardCurrency();
  return hard ? m_currencyManager->GetCurrencyAmount(hard->staticDataId()) : 0.0;
}

void ReportedHoldings::KeepObtained(const std::string& id, Cards& cards) const {
  // An empty id, an id without a card and a card not yet obtained all leave the list as it was, so
  // the callers need no checks.
  if (id.empty()) return;
  if (auto card = m_currencyManager->GetUpgradeableCurrency(id); card && card->obtained()) cards.push_back(card);
}

ReportedHoldings::Cards ReportedHoldings::ObtainedGeneratorCards() const {
  Cards cards;
  for (const auto& generator : m_staticDataManager->GetAllData<cranwork::GeneratorData>()) {
    KeepObtained(GetUpgradeableCurrencyId(*generator), cards);
  }
  return cards;
}

ReportedHoldings::Cards ReportedHoldings::ObtainedCharacterCards() const {
  Cards cards;
  for (const auto& character : m_staticDataManager->GetAllData<cranwork::CharacterData>()) {
    KeepObtained(GetActiveUpgradeableCurrencyId(*character), cards);
  }
  return cards;
}

ReportedHoldings::Cards ReportedHoldings::AllCards() const { return m_currencyManager->GetAllUpgradeableCurrencies(); }

bool ReportedHoldings::IsTrunk(const std::string& rewardId) const {
  return m_staticDataManager->HasData<cranwork::GachaRewardData>(rewardId);
}

std::shared_ptr<cranwork::Reward> ReportedHoldings::Reward(const std::string& rewardId) const {
  return m_rewardManager->GetReward(rewardId);
}

}  // namespace qf::game
