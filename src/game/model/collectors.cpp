/*
 * Lets a collector pay out a rolled reward in place of its plain currency. `SendCollectionEvent`
 * sends the event, whose `Apply` pays either way and notes on the collector what was given and
 * whether it was a gacha. The collector's first associated currency is its card, and that card's
 * rarity decides whether the rolled amounts or the collector's own payout count.
 */
#include "game/model/collectors.h"

#include <cmath>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "game/model/currencies.h"

namespace qf::game {

std::string GetUpgradeableCurrencyId(const cranwork::BaseCollectorData& data) {
  if (data._associatedCurrencyIds.empty()) return {};
  return data._associatedCurrencyIds.front();
}

void OrvikCollectorBalanceData::Describe(Fields& f) {
  CollectorBalanceData::Describe(f);
  f("_payoutRewardId", _payoutRewardId);
}

std::shared_ptr<cranwork::IEntityController> OrvikCollectorEntityData::MakeEntity(
    cranwork::BaseCollectorEntityParameters parameters, cranwork::DependencyContainer& container) const {
  return std::make_shared<OrvikCollectorEntity>(std::move(parameters), container);
}

bool OrvikCollectorEntity::IsVip() const {
  const std::string cardId = GetUpgradeableCurrencyId(collectorData());
  // A collector without a card, or whose card has no rarity, is simply not VIP.
  const auto card = cardId.empty() ? nullptr : _currencyManager.GetUpgradeableCurrency(cardId);
  return card && card->rarityData() && card->rarityData()->id() == kVipRarityId;
}

cranwork::Refused OrvikCollectorEntity::SendCollectionEvent(std::int64_t count) {
  return _eventManager.SendFor<OrvikCollectFromCollectorPlayerEvent>(this, cranwork::SharedFrom(this), count);
}

void OrvikCollectFromCollectorPlayerEvent::Apply() {
  auto& collector = dynamic_cast<OrvikCollectorEntity&>(*_baseCollectorEntity);
  const auto* balance = dynamic_cast<const OrvikCollectorBalanceData*>(&collector.collectorBalanceData());
  // Both results describe the latest collection alone, so they are cleared before either branch
  // fills them.
  collector.m_given.clear();
  collector.m_isGacha = false;

  // Without a reward id, or with balance data of another kind, the base event does the collecting.
  if (!balance || balance->_payoutRewardId.empty()) {
    collector.m_given.push_back({collector.collectorBalanceData()._payoutCurrencyId, collector.payout()});
    CollectFromCollectorPlayerEvent::Apply();
    return;
  }
  collector.collectorEntitySavedData().Collect();
  PayReward(collector, balance->_payoutRewardId);
  // Production begins again even when the reward was not found; `m_given` then stays empty.
  collector.collectorEntitySavedData().BeginProduction(CalculateProductionTimestamp());
}

void OrvikCollectFromCollectorPlayerEvent::PayReward(OrvikCollectorEntity& collector, const std::string& rewardId) {
  const auto reward = m_rewardManager.GetReward(rewardId);
  if (!reward) return;
  collector.m_isGacha = dynamic_cast<const cranwork::GachaReward*>(reward.get()) != nullptr;
  // One seed serves the whole event: the reward is rolled once and multiplied by the count. The
  // floor comes after that, so a VIP roll of 2.5 collected 3 times pays 7, not 6. For other
  // collectors the roll only chooses the currencies, and each pays the collector's payout.
  for (const auto& [currencyId, rolled] : reward->CalculateRewards(m_rewardManager.NextSeed())) {
    // An upgraded payout may be a fraction, and what a collector brings, acorns, copies of a card or trunks, is
    // whole: its panel shows the payout's floor, which is what it pays.
    const double paid = std::floor((collector.IsVip() ? rolled : collector.payout()) * static_cast<double>(count));
    _currencyManager.AddCurrencyAmount(currencyId, paid);
    collector.m_given.push_back({currencyId, paid});
  }
}

}  // namespace qf::game
