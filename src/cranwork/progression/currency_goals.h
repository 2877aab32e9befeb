#pragma once

#include <memory>
#include <string>

#include "base/time.h"
#include "cranwork/economy/tags.h"
#include "cranwork/progression/goal.h"

// The goals about currencies, cards, trades and rewards. Tell their kinds apart by their records.
namespace qf::cranwork {

/// The base of the goals about one currency or card.
class CurrencyTypeGoalData : public GoalData {
 public:
  [[nodiscard]] virtual const std::string& currencyId() const { return _currencyId; }
  void Describe(Fields& f) override;

  std::string _currencyId;
};

/// The base of the goals about the currencies that carry given tags.
class TaggedGoalData : public GoalData {
 public:
  void Describe(Fields& f) override;

  TagConsumerData _tagConsumerData;
};

/// The record of a goal whose amount is a number of seconds. Its target is what the generators earn in that time.
class IDynamicGoalData {
 public:
  virtual ~IDynamicGoalData() = default;
  [[nodiscard]] virtual Millis duration() const = 0;
};

/// Gain the amount of one currency.
class CollectCurrencyTypeGoalData : public CurrencyTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain the amount, summed over the currencies that match.
class CollectCurrenciesWithTagsGoalData : public TaggedGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain copies of one card, or of any.
class CollectUpgradeableCurrencyTypeGoalData : public CollectCurrencyTypeGoalData {
 public:
  [[nodiscard]] const std::string& currencyId() const override { return _upgradeableCurrencyId; }
  void Describe(Fields& f) override;

  std::string _upgradeableCurrencyId;
  bool _any = false;

 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain some seconds' earnings of one currency.
class DynamicCollectCurrencyTypeGoalData : public CollectCurrencyTypeGoalData, public IDynamicGoalData {
 public:
  [[nodiscard]] Millis duration() const override;

 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Gain some seconds' earnings of the currencies that match.
class DynamicCollectCurrenciesWithTagsGoalData : public CollectCurrenciesWithTagsGoalData, public IDynamicGoalData {
 public:
  [[nodiscard]] Millis duration() const override;

 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Spend the amount of one currency.
class SpendCurrencyTypeGoalData : public CurrencyTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Spend the amount, summed over the currencies that match.
class SpendCurrenciesWithTagsGoalData : public TaggedGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Upgrade cards that many times.
class UpgradeAnyCurrencyGoalData : public GoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Upgrade the cards that match that many times.
class UpgradeCurrenciesWithTagsGoalData : public TaggedGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Bring one card to that level.
class GetUpgradesForCurrencyTypeGoalData : public CurrencyTypeGoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Make that many exchanges, with or without a trade.
class MakeAnyTradeGoalData : public GoalData {
 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Make one trade that many times.
class MakeTradeTypeGoalData : public GoalData {
 public:
  void Describe(Fields& f) override;

  std::string _tradeId;

 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

/// Be granted one reward that many times.
class CollectRewardTypeGoalData : public GoalData {
 public:
  void Describe(Fields& f) override;

  std::string _targetRewardId;

 protected:
  [[nodiscard]] std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const override;
};

}  // namespace qf::cranwork
