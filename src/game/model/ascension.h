#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/economy.h"
#include "cranwork/progression/reward_kinds.h"

namespace qf::cranwork {
class Stage;
}

// What ending a stage pays.
namespace qf::game {

/// An economy whose ascension power is the score of the boss fight.
class QuillfensEconomy final : public cranwork::Economy {
 public:
  using Economy::Economy;

  void SetScore(double score) { m_score = score; }

  /// Ignores `ascensionPower`. The modifiers work on the stored score itself, so each such call compounds the last;
  /// the rewards are balanced for that, and it must stay.
  [[nodiscard]] double GetAscensionPower(const cranwork::IModifiable& stage, bool applyModifiers, double ascensionPower,
                                         cranwork::ExcludedModifiers excluded = {}) override;

 private:
  double m_score = 0;
};

struct OrvikAscensionRewardData final : cranwork::RewardData {
  /// What it can pay, for display.
  std::vector<std::string> _availableCurrencyIds;
  /// In ascending order of score.
  std::vector<cranwork::AscensionRewardGroup> _ascensionRewardGroups;

  /// Those of every group before the first that needs more than `power`.
  [[nodiscard]] std::vector<std::string> GetUnlockedRewardIds(double power) const;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
};

/// The rewards of all the groups that the ascension power reaches. It gives nothing until a stage has begun.
class OrvikAscensionReward final : public cranwork::Reward {
 public:
  OrvikAscensionReward(std::shared_ptr<const OrvikAscensionRewardData> data, cranwork::DependencyContainer& container);

  [[nodiscard]] const OrvikAscensionRewardData& ascensionRewardData() const {
    return static_cast<const OrvikAscensionRewardData&>(rewardData());
  }

  [[nodiscard]] bool CanClaim() const override;
  [[nodiscard]] std::vector<cranwork::CurrencyAmount> CalculateRewards(std::int32_t seed) override;

 private:
  cranwork::Economy& m_economy;
  const cranwork::RewardManager& m_rewardManager;
  std::shared_ptr<cranwork::Stage> m_currentStage;
};

}  // namespace qf::game
