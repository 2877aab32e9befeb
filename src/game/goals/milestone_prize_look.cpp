/*
 * Looks up what a milestone's display needs: the counted currency with its icon, and the card for
 * its prize. Nothing is stored, so each call reflects the managers' present data.
 */
#include "game/goals/milestone_prize_look.h"

#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/rewards/trunk_rewards.h"
#include "game/services/asset_service.h"

namespace qf::game {

std::shared_ptr<cranwork::Currency> MilestonePrizeLook::Currency(const std::string& currencyId) const {
  return m_currencyManager->GetCurrency(currencyId);
}

// An unknown currency is passed on as null, which leaves the choice of icon to the asset service.
SpriteRef MilestonePrizeLook::CurrencyIcon(const cranwork::MilestoneData& milestone) const {
  const auto currency = Currency(milestone._currencyId);
  return m_assetService->GetCurrencySprite(currency ? &currency->currencyData() : nullptr);
}

// A missing reward and one of another type both come back as null, so they share the same error
// and the same empty result.
std::optional<CardViewData> MilestonePrizeLook::PrizeCard(const cranwork::MilestoneData& milestone) const {
  const auto reward = m_staticDataManager->GetData<EventCurrencyRewardData>(milestone._rewardId);
  if (!reward) {
    LogError("The reward '{0}' should be of the type EventCurrencyReward", milestone._rewardId);
    return std::nullopt;
  }
  return CardViewData{.currency = Currency(reward->_currencyId), .color = CardViewColor::FORCE_COLOR};
}

}  // namespace qf::game
