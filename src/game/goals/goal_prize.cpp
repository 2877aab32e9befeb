/*
 * Finds a goal's reward, describes how it looks before the claim and presents it afterwards. Both
 * Look and Present first ask whether the reward is a trunk, and otherwise treat it as amounts of
 * currencies.
 */
#include "game/goals/goal_prize.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/rewards/gacha_service.h"
#include "game/services/asset_service.h"
#include "game/ui/effects/ui_explosion_service.h"

namespace qf::game {
namespace {

// Null for a missing reward as well as for one of another kind, so callers need no check of their
// own first.
const OrvikGachaRewardData* TrunkOf(const cranwork::Reward* reward) {
  return reward ? dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData()) : nullptr;
}

}  // namespace

std::shared_ptr<cranwork::Reward> GoalPrize::Of(const cranwork::Goal& goal) const {
  return m_rewardManager->GetReward(goal.goalData()._rewardId);
}

// A trunk is settled before any roll is calculated. For the rest only the first amount of the roll
// decides the look: a roll of two currencies shows the icon of the first.
GoalPrizeLook GoalPrize::Look(const cranwork::Goal& goal) const {
  const auto reward = Of(goal);
  if (const OrvikGachaRewardData* trunk = TrunkOf(reward.get())) {
    return {.icon = m_assetService->GetRewardIcon(trunk->_resource)};
  }
  if (!reward) return {};
  // The goal's own roll, which its claim grants.
  const auto amounts =
      m_rewardManager->CalculateRewards(std::span(&goal.goalData()._rewardId, 1), goal.goalSavedData().rewardSeed());
  if (amounts.empty()) return {};
  const auto currency = m_currencyManager->GetCurrency(amounts.front().currencyId);
  if (!currency) return {};
  GoalPrizeLook look{.icon = m_assetService->GetCurrencyIcon(currency->currencyData())};
  if (dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get())) look.card = currency;
  return look;
}

// The callback must bear being run more than once: three granted currencies start three flights,
// each with its own call. A trunk ignores the origin and passes the callback to its own screen.
void GoalPrize::Present(const cranwork::ClaimGoalPlayerEvent& claim, const Node& origin,
                        const std::function<void()>& afterReward) const {
  const auto reward = Of(*claim.goal);
  if (const OrvikGachaRewardData* trunk = TrunkOf(reward.get())) {
    return m_gachaService->ShowTrunk({.gachaResource = trunk->_resource,
                                      .currenciesGiven = claim.rewardResults,
                                      .reward = reward,
                                      .canReroll = true},
                                     {.onAfterShow = afterReward});
  }
  for (const auto& [currencyId, amount] : claim.rewardResults) {
    m_explosionService->DoCurrencyExplosion(currencyId, origin, amount, {.onFinished = afterReward});
  }
  // With nothing to fly no effect would ever report back, so the callback runs at once.
  if (claim.rewardResults.empty()) afterReward();
}

}  // namespace qf::game
