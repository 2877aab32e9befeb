#pragma once

#include <string>

#include "base/ordered_map.h"
#include "engine/inject/injected.h"

namespace qf::cranwork {
class CurrencyManager;
struct CurrencyRewardData;
struct GachaRewardData;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class OrvikRandomTagCurrencyDynamicReward;

struct StoreGachaProbabilitiesData {
  /// From 0 to 1.
  double probability = 0;
  /// The least that the trunk gives when it gives any.
  double minimalAmount = 0;
  double maximalAmount = 0;

  bool operator==(const StoreGachaProbabilitiesData&) const = default;
};

/// Works out what a trunk can hold, without rolling it: `container().Make<StoreGachaProbabilitiesCalculator>()`.
/// It knows trunks, currency rewards and the game's random-tag reward; any other kind adds no rows.
class StoreGachaProbabilitiesCalculator final : public Injectable {
 public:
  /// By currency id, and by the categories `kCards`, "rarity_common", "rarity_rare", "rarity_epic" and
  /// "tag_generator_card".
  using Table = OrderedMap<std::string, StoreGachaProbabilitiesData>;

  static constexpr std::string_view kCards = "cards";

  using Injectable::Injectable;

  /// As things stand now. Empty for an unknown reward.
  Table Run(const std::string& rewardId);
  /// Logs the table of a reward that the last run came across.
  void DebugProbabilities(const std::string& rewardId) const;

 private:
  Table Run(const std::string& rewardId, double probability);
  [[nodiscard]] Table OddsOf(const cranwork::GachaRewardData& trunk, double probability);
  [[nodiscard]] Table OddsOf(const OrvikRandomTagCurrencyDynamicReward& reward, double probability) const;
  [[nodiscard]] Table OddsOf(const cranwork::CurrencyRewardData& reward, double probability) const;
  [[nodiscard]] Table WithCategories(const Table& currencies) const;

  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  OrderedMap<std::string, Table> m_subtreeProbabilities;
};

}  // namespace qf::game
