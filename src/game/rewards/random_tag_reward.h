#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/progression/reward.h"
#include "game/services/own_art.h"

namespace qf::cranwork {
class UpgradeableCurrency;
}

namespace qf::game {

inline constexpr std::string_view kGeneratorCardTag = "tag_generator_card";

struct OrvikRandomTagCurrencyDynamicRewardWeightsData {
  struct WeightedTag {
    std::string_view tagId;
    double weight = 0;
  };

  double _generatorWeight = 0;
  double _commonWeight = 0;
  double _rareWeight = 0;
  double _epicWeight = 0;
  /// The card furthest behind is up to 1 + 1 / this times as likely as the one furthest ahead.
  double _divisorMultiplier = 0;

  [[nodiscard]] std::array<WeightedTag, 4> table() const;

  void Describe(Fields& f);
};

struct OrvikRandomTagCurrencyDynamicRewardData final : cranwork::RangeRewardData, IRewardDataWithIcon {
  std::string _resource;
  OrvikRandomTagCurrencyDynamicRewardWeightsData _weights;

  [[nodiscard]] const std::string& resource() const override { return _resource; }

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
};

/// Copies of one card that the player has and can still upgrade: first a tag is drawn, and then one of its cards,
/// favouring those collected least.
class OrvikRandomTagCurrencyDynamicReward final : public cranwork::Reward {
 public:
  /// Of the soft currency, when no card is left to give.
  static constexpr double kFallbackAmount = 5;

  struct Candidate {
    std::shared_ptr<cranwork::UpgradeableCurrency> card;
    /// At least 1.
    double weight = 1;
  };

  OrvikRandomTagCurrencyDynamicReward(std::shared_ptr<const OrvikRandomTagCurrencyDynamicRewardData> data,
                                      const cranwork::DependencyContainer& container)
      : Reward(std::move(data)), m_dependencyContainer(container) {}

  [[nodiscard]] const OrvikRandomTagCurrencyDynamicRewardData& data() const;
  [[nodiscard]] std::vector<std::shared_ptr<cranwork::UpgradeableCurrency>> GetCurrenciesForTag(
      std::string_view tagId) const;
  /// The same cards, each with its weight.
  [[nodiscard]] std::vector<Candidate> GetCurrencyWeights(std::string_view tagId) const;

  [[nodiscard]] std::vector<cranwork::CurrencyAmount> CalculateRewards(std::int32_t seed) override;

 private:
  [[nodiscard]] std::string SoftCurrencyId() const;

  const cranwork::DependencyContainer& m_dependencyContainer;
};

}  // namespace qf::game
