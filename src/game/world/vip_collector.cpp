/*
 * Builds the subscription's collector as a second entity over an existing one. The balance data is
 * copied and then given the payout and duration from the remote settings, while the entity,
 * collector and saved data stay shared with the base. The payout is looked up through a reward id,
 * so that id has to be settled first.
 */
#include "game/world/vip_collector.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/dependency_container.h"
#include "game/model/collectors.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view VIP_COLLECTOR_PRODUCTION_DURATION_KEY = "vip_collector_production_duration";

double GetAmountVipPayout(const cranwork::RewardManager& rewards, std::string_view rewardId) {
  const auto reward = rewards.GetReward(rewardId);
  if (!reward) return 0;
  const auto amounts = reward->CalculateRewards(0);
  // An amount in hard currency is preferred wherever it stands in the list. Failing that the first
  // amount counts, and an unknown or empty reward pays 0.
  const auto pearls = std::ranges::find(amounts, "hard_currency", &cranwork::CurrencyAmount::currencyId);
  if (pearls != amounts.end()) return pearls->currencyAmount;
  return amounts.empty() ? 0 : amounts.front().currencyAmount;
}

}  // namespace

std::string GetFirebaseSubscriptionRewardIdKey(std::string_view subscriptionId) {
  return Format("vip_collector_payout_{0}_reward_id", subscriptionId);
}

std::shared_ptr<OrvikCollectorEntity> CreateVipCollectorEntity(Container& scene,
                                                               const std::shared_ptr<OrvikCollectorEntity>& base,
                                                               std::string_view subscriptionId) {
  const auto& settings = scene.Resolve<SettingsManager>();
  // A copy, so that the changes below leave the base collector's own balance alone. The cast
  // throws if the base holds another kind of balance data.
  auto balance = std::make_shared<OrvikCollectorBalanceData>(
      dynamic_cast<const OrvikCollectorBalanceData&>(base->collectorBalanceData()));
  balance->_id = base->instanceId();
  // When the subscription has no setting, the base's reward id stays in place. The next line reads
  // the id chosen here.
  balance->_payoutRewardId = settings.Get(GetFirebaseSubscriptionRewardIdKey(subscriptionId), balance->_payoutRewardId);
  balance->_basePayout = GetAmountVipPayout(scene.Resolve<cranwork::RewardManager>(), balance->_payoutRewardId);
  balance->_baseDurationInSeconds =
      settings.Get(VIP_COLLECTOR_PRODUCTION_DURATION_KEY, balance->_baseDurationInSeconds);

  // The three pointers built from base point at its parts but share ownership of base itself,
  // which therefore lives at least as long as these are held. Progress made by either entity lands
  // in the same saved record.
  auto vip = std::make_shared<OrvikCollectorEntity>(
      cranwork::BaseCollectorEntityParameters{.entityData = {base, &base->collectorEntityData()},
                                              .data = {base, &base->collectorData()},
                                              .balanceData = std::move(balance),
                                              .savedData = {base, &base->collectorEntitySavedData()}},
      scene.Resolve<cranwork::DependencyContainer>());
  vip->Initialize();
  return vip;
}

}  // namespace qf::game
