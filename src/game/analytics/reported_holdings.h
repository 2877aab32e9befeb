#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inject/injected.h"
#include "game/services/analytics/game_analytics.h"

namespace qf::cranwork {
class CurrencyManager;
class IStaticDataManager;
class Reward;
class RewardManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class CurrencyService;

/// What the reports read of the player's holdings: balances, cards and rewards. It changes nothing, and never draws
/// on the game's chance.
class ReportedHoldings final : public Injectable {
 public:
  using Cards = std::vector<std::shared_ptr<cranwork::UpgradeableCurrency>>;

  using Injectable::Injectable;

  [[nodiscard]] AnalyticsCurrencyType TypeOf(std::string_view currencyId, bool isMainGame) const;
  /// Whole units; 0 for a currency that the content lacks, which has no balance to read.
  [[nodiscard]] int Balance(const std::string& currencyId) const;
  [[nodiscard]] double Amount(const std::string& currencyId) const;
  [[nodiscard]] double SoftBalance() const;
  [[nodiscard]] double HardBalance() const;
  /// The cards obtained of the data's generators, and of its characters' active costumes, in the data's order.
  [[nodiscard]] Cards ObtainedGeneratorCards() const;
  [[nodiscard]] Cards ObtainedCharacterCards() const;
  [[nodiscard]] Cards AllCards() const;
  /// The reward opens a trunk.
  [[nodiscard]] bool IsTrunk(const std::string& rewardId) const;
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Reward(const std::string& rewardId) const;

 private:
  void KeepObtained(const std::string& id, Cards& cards) const;

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
};

}  // namespace qf::game
