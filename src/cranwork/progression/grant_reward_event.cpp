/*
 * Turns a list of reward ids and a seed into currency, and announces each reward that gave
 * something. One generator serves the whole list, so the seed and the order of the ids both shape
 * the amounts. Derived events choose the ids, and either pass a stored seed or take a fresh one.
 */
#include "cranwork/progression/grant_reward_event.h"

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/event_manager.h"

namespace qf::cranwork {

void GrantRewardPlayerEvent::OnReturnToPool() {
  rewardResults.clear();
  randomSeed = 0;
}

void GrantRewardPlayerEvent::GrantWithFreshSeed(std::span<const std::string> rewardIds) {
  GrantRewards(rewardIds, _rewardManager.NextSeed());
}

void GrantRewardPlayerEvent::GrantRewards(std::span<const std::string> rewardIds, std::int32_t seed) {
  rewardResults.clear();
  randomSeed = seed;
  SeededRandom random(seed);
  for (const std::string& id : rewardIds) {
    const auto reward = id.empty() ? nullptr : _rewardManager.GetReward(id);
    // A skipped id uses up no draw. With an empty id followed by two claimable rewards, the first
    // of those still gets the first draw.
    if (!reward) continue;
    auto amounts = CalculateReward(*reward, random);
    if (amounts.empty()) continue;

    rewardResults.insert(rewardResults.end(), amounts.begin(), amounts.end());
    for (const auto& [currencyId, amount] : amounts) _currencyManager.AddCurrencyAmount(currencyId, amount);
    // Sent after the balances have changed, so handlers see the new ones. It also comes last
    // because `amounts` is moved into the event.
    _eventManager.SendFor<RewardGrantedEvent>(reward, [&](RewardGrantedEvent& event) {
      event.entity = reward;
      event.currencyRewarded = std::move(amounts);
    });
  }
}

std::vector<CurrencyAmount> GrantRewardPlayerEvent::CalculateReward(Reward& reward, SeededRandom& random) {
  if (reward.CanClaim()) return reward.CalculateRewards(random.Next());
  LogError("Cannot claim Reward: <b>{0}</b>. Is the Reward Currency available?", reward.staticDataId());
  return {};
}

}  // namespace qf::cranwork
