#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cranwork/progression/reward.h"
#include "cranwork/progression/tag_filter.h"

namespace qf::cranwork {

class Currency;
class RewardManager;

struct CurrencyRewardData : RangeRewardData {
  std::string _currencyId;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

/// A whole amount of one currency.
class CurrencyReward : public Reward {
 public:
  explicit CurrencyReward(std::shared_ptr<const CurrencyRewardData> data) : Reward(std::move(data)) {}

  [[nodiscard]] const CurrencyRewardData& currencyRewardData() const;
  [[nodiscard]] std::vector<CurrencyAmount> CalculateRewards(std::int32_t seed) override;
};

struct GachaItem {
  std::string _rewardId;
  int _weight = 0;

  void Describe(Fields& f);
};

struct GachaSlot {
  std::vector<GachaItem> _gachaItems;

  void Describe(Fields& f) { f("_gachaItems", _gachaItems); }
};

struct GachaRewardData : RewardData {
  std::vector<GachaSlot> _gachaSlots;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

/// One weighted pick in each slot; each pick names another reward.
class GachaReward : public Reward {
 public:
  GachaReward(std::shared_ptr<const GachaRewardData> data, const RewardManager& rewardManager)
      : Reward(std::move(data)), _rewardManager(rewardManager) {}

  [[nodiscard]] const GachaRewardData& gachaRewardData() const;
  /// The slot's items whose reward can be claimed now.
  [[nodiscard]] std::vector<GachaItem> GetValidItems(const GachaSlot& slot) const;

  /// There are slots, and each has a valid item.
  [[nodiscard]] bool CanClaim() const override;
  [[nodiscard]] std::vector<CurrencyAmount> CalculateRewards(std::int32_t seed) override;

 private:
  [[nodiscard]] bool IsValid(const GachaItem& item) const;

  const RewardManager& _rewardManager;
};

struct RandomTagsCurrencyRewardData : RangeRewardData {
  bool _allowUnobtained = false;
  TagConsumerData _tagConsumerData;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

/// A whole amount of one of the currencies that carry given tags.
class RandomTagsCurrencyReward : public Reward {
 public:
  RandomTagsCurrencyReward(const std::shared_ptr<const RandomTagsCurrencyRewardData>& data,
                           const DependencyContainer& container);

  [[nodiscard]] const RandomTagsCurrencyRewardData& randomTagsRewardData() const;
  [[nodiscard]] const TagFilter& tagFilter() const { return _tagFilter; }
  /// Available, and obtained unless the record allows otherwise.
  [[nodiscard]] bool CanGrant(const Currency& currency) const;
  /// What it picks from, in the entity cache's order.
  [[nodiscard]] std::vector<std::shared_ptr<Currency>> GetValidCurrencies() const;

  [[nodiscard]] bool CanClaim() const override { return !GetValidCurrencies().empty(); }
  [[nodiscard]] std::vector<CurrencyAmount> CalculateRewards(std::int32_t seed) override;

 private:
  const IEntityCache& _entityCache;
  TagFilter _tagFilter;
};

struct AscensionRewardGroup {
  double _ascensionScoreRequired = 0;
  std::vector<std::string> _rewardIds;

  void Describe(Fields& f);
};

struct AscensionRewardData : RewardData {
  /// In ascending order of score.
  std::vector<AscensionRewardGroup> _ascensionRewardGroups;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

/// The rewards of the highest group that a score reaches.
class AscensionReward : public Reward {
 public:
  AscensionReward(std::shared_ptr<const AscensionRewardData> data, const RewardManager& rewardManager)
      : Reward(std::move(data)), _rewardManager(rewardManager) {}

  [[nodiscard]] const AscensionRewardData& ascensionRewardData() const;
  /// Sets the score for the calculations that follow.
  void Initialize(double ascensionScore) { _ascensionScore = ascensionScore; }
  [[nodiscard]] std::span<const std::string> GetRewardIds() const;

  [[nodiscard]] std::vector<CurrencyAmount> CalculateRewards(std::int32_t seed) override;

 private:
  const RewardManager& _rewardManager;
  double _ascensionScore = 0;
};

}  // namespace qf::cranwork
