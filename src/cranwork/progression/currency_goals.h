#pragma once

#include <memory>
#include <string>

#include "base/time.h"
#include "cranwork/economy/tags.h"
#include "cranwork/progression/goal.h"

// The goals about currencies, cards, trades and rewards. Tell their kinds apart by their records.
namespace qf::cranwork {

/// The base of the goals about one currency or card.
struct CurrencyTypeGoalData : GoalData {
  std::string _currencyId;

  [[nodiscard]] virtual const std::string& currencyId() const { return _currencyId; }
  void Describe(Fields& f) override;
};

/// The base of the goals about the currencies that carry given tags.
struct TaggedGoalData : GoalData {
  TagConsumerData _tagConsumerData;

  void Describe(Fields& f) override;
};

/// The record of a goal whose amount is a number of seconds. Its target is what the generators earn in that time.
class IDynamicGoalData {
 public:
  virtual ~IDynamicGoalData() = default;
  [[nodiscard]] virtual Millis duration() const = 0;
};

/// Gain the amount of one currency.
struct CollectCurrencyTypeGoalData : CurrencyTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain the amount, summed over the currencies that match.
struct CollectCurrenciesWithTagsGoalData : TaggedGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain copies of one card, or of any.
struct CollectUpgradeableCurrencyTypeGoalData : CollectCurrencyTypeGoalData {
  std::string _upgradeableCurrencyId;
  bool _any = false;

  [[nodiscard]] const std::string& currencyId() const override { return _upgradeableCurrencyId; }
  void Describe(Fields& f) override;
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain some seconds' earnings of one currency.
struct DynamicCollectCurrencyTypeGoalData : CollectCurrencyTypeGoalData, IDynamicGoalData {
  [[nodiscard]] Millis duration() const override;
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain some seconds' earnings of the currencies that match.
struct DynamicCollectCurrenciesWithTagsGoalData : CollectCurrenciesWithTagsGoalData, IDynamicGoalData {
  [[nodiscard]] Millis duration() const override;
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Spend the amount of one currency.
struct SpendCurrencyTypeGoalData : CurrencyTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Spend the amount, summed over the currencies that match.
struct SpendCurrenciesWithTagsGoalData : TaggedGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Upgrade cards that many times.
struct UpgradeAnyCurrencyGoalData : GoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Upgrade the cards that match that many times.
struct UpgradeCurrenciesWithTagsGoalData : TaggedGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring one card to that level.
struct GetUpgradesForCurrencyTypeGoalData : CurrencyTypeGoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Make that many exchanges, with or without a trade.
struct MakeAnyTradeGoalData : GoalData {
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Make one trade that many times.
struct MakeTradeTypeGoalData : GoalData {
  std::string _tradeId;

  void Describe(Fields& f) override;
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Be granted one reward that many times.
struct CollectRewardTypeGoalData : GoalData {
  std::string _targetRewardId;

  void Describe(Fields& f) override;
  std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

}  // namespace qf::cranwork
