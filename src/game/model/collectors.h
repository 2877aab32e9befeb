#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/collector.h"
#include "cranwork/economy/production_player_events.h"

namespace qf::game {

/// The id of a collector's or a generator's card: the first that its record lists. Empty when there is none.
[[nodiscard]] std::string GetUpgradeableCurrencyId(const cranwork::BaseCollectorData& data);

struct OrvikCollectorData final : cranwork::CollectorData {};

struct OrvikCollectorBalanceData final : cranwork::CollectorBalanceData {
  /// The reward that is rolled at each collection; empty for a plain payout.
  std::string _payoutRewardId;

  void Describe(Fields& f) override;
};

struct OrvikCollectorEntityData final : cranwork::CollectorEntityData {
 private:
  std::shared_ptr<cranwork::IEntityController> MakeEntity(cranwork::BaseCollectorEntityParameters parameters,
                                                          cranwork::DependencyContainer& container) const override;
};

/// A collector that can pay a rolled reward, and remembers what it last paid.
class OrvikCollectorEntity final : public cranwork::CollectorEntity {
 public:
  using CollectorEntity::CollectorEntity;

  /// What the last collection paid. A plain payout is listed once, whatever the count.
  [[nodiscard]] const std::vector<cranwork::CurrencyAmount>& currentCurrencyIdGiven() const { return m_given; }
  /// Whether the last collection rolled a gacha.
  [[nodiscard]] bool isGacha() const { return m_isGacha; }
  /// Whether its card is of the VIP rarity.
  [[nodiscard]] bool IsVip() const;

 private:
  friend class OrvikCollectFromCollectorPlayerEvent;

  cranwork::Refused SendCollectionEvent(std::int64_t count) override;

  std::vector<cranwork::CurrencyAmount> m_given;
  bool m_isGacha = false;
};

/// A reward only chooses the currencies, each paid at the collector's payout; a VIP is paid the amounts rolled.
/// Listeners subscribe to `CollectFromCollectorPlayerEvent`.
class OrvikCollectFromCollectorPlayerEvent final : public cranwork::CollectFromCollectorPlayerEvent {
 public:
  OrvikCollectFromCollectorPlayerEvent(cranwork::CurrencyManager& currencyManager,
                                       const cranwork::ITimerService& timerService,
                                       cranwork::RewardManager& rewardManager)
      : CollectFromCollectorPlayerEvent(currencyManager, timerService), m_rewardManager(rewardManager) {}

 private:
  void Apply() override;
  void PayReward(OrvikCollectorEntity& collector, const std::string& rewardId);

  cranwork::RewardManager& m_rewardManager;
};

}  // namespace qf::game
