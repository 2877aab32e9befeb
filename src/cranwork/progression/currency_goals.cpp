/*
 * Turns goal records into running goals that count currency changes, card upgrades, exchanges and
 * granted rewards. A record's CreateGoal builds the matching goal, and that goal's OnActivate
 * subscribes to events whose handlers feed ProgressGoal or, for card levels, the highest-value
 * logic. For most currency and card kinds, a counting class decides what to add up while the
 * OfType or WithTags template wrapped around it supplies IsEligible. Eligibility is tested while
 * activating, so a currency that enters the cache later gets no listener from that pass. Goals
 * that find nothing to count mostly report invalid data instead of failing.
 */
#include "cranwork/progression/currency_goals.h"

#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/progression/highest_value_goal.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/tag_filter.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_cache.h"

namespace qf::cranwork {
namespace {

constexpr const char* kNoEligibleCurrency = "no eligible currency detected in this content.";

// Most kinds are one way of counting (collecting, spending, upgrading) over one way of choosing currencies.

class CurrencyGoal : public Goal {
 public:
  using Goal::Goal;

 protected:
  // Accepts everything by default, which is what UpgradeAnyCurrencyGoal relies on; the OfType and
  // WithTags wrappers narrow it. It is virtual and depends on members of the wrappers, so call it
  // from OnActivate or later, not from a constructor of a counting class.
  [[nodiscard]] virtual bool IsEligible(const Currency&) const { return true; }
};

/// Counts the gains of the eligible currencies.
class CollectGoal : public CurrencyGoal {
 public:
  using CurrencyGoal::CurrencyGoal;

 protected:
  // The hook that lets SpendGoal reuse the subscriptions below and change just the sign. The
  // difference is passed on unfiltered, so a loss reaches ProgressGoal as a negative number.
  virtual void OnCurrencyChanged(double difference) { ProgressGoal(difference); }

 private:
  void OnActivate() override {
    bool found = false;
    for (const auto& currency : _entityCache.GetEntities<Currency>()) {
      if (!IsEligible(*currency)) continue;
      found = true;
      // The currency is the event's subject, so changes of currencies that were not eligible never
      // reach this handler.
      SubscribeEventListener<CurrencyChangedEvent>(
          currency, [this](const CurrencyChangedEvent& event) { OnCurrencyChanged(event.difference); });
    }
    if (!found) ReportInvalidData(kNoEligibleCurrency);
  }
};

/// Counts their losses.
class SpendGoal : public CollectGoal {
 public:
  using CollectGoal::CollectGoal;

 private:
  // Spending 30 arrives as a difference of -30 and becomes progress of 30. A gain of 20 is handed
  // on as -20.
  void OnCurrencyChanged(double difference) override { ProgressGoal(-difference); }
};

/// Counts their gains, up to what the generators earned in the record's time when the goal was first activated.
class DynamicCollectGoal : public CollectGoal {
 public:
  using CollectGoal::CollectGoal;

  // The computation goes in as a callback, so a target that is already saved can be used without
  // looking at the generators again. Recomputing on each call would move the target as the player
  // buys or automates generators.
  [[nodiscard]] double targetProgression() const override {
    return SavedTargetOr([&] { return GenerateDynamicTargetProgression(); });
  }

 private:
  // Multiplies a rate per millisecond by a duration in milliseconds. With a payout of 0.02 per
  // millisecond and a record amount of 60 seconds, the target is 0.02 * 60000 = 1200. The record
  // reaches IDynamicGoalData by a cast across unrelated bases, so a goal built on a record without
  // that interface throws std::bad_cast here.
  [[nodiscard]] double GenerateDynamicTargetProgression() const {
    return PayoutPerMillisecond() * static_cast<double>(dynamic_cast<const IDynamicGoalData&>(goalData()).duration());
  }

  // Prefers the summed payout of the automated generators, and otherwise takes the average payout
  // of the bought ones. Automated payouts of 0.2 and 0.3 give 0.5; with none automated, bought
  // payouts of 0.2 and 0.4 give 0.3. When neither yields anything, it reports the problem and
  // returns 0, which makes the target 0 as well.
  [[nodiscard]] double PayoutPerMillisecond() const {
    double automated = 0;
    double bought = 0;
    int boughtCount = 0;
    for (const auto& generator : _entityCache.GetEntities<GeneratorEntity>()) {
      const auto paid = _entityCache.GetEntity<Currency>(generator->generatorBalanceData()._payoutCurrencyId);
      // Eligibility is asked of the currency the generator pays out, so the target is built from
      // the same currencies whose gains the goal counts. A generator whose payout currency is not
      // in the cache is skipped.
      if (!paid || !IsEligible(*paid)) continue;
      if (generator->IsAutomated()) automated += generator->payoutCurrencyPerMillisecond();
      if (generator->IsBought()) {
        bought += generator->payoutCurrencyPerMillisecond();
        ++boughtCount;
      }
    }
    if (automated > 0) return automated;

    CranworkLog::LogWarning(
        "No automated generator that produce the targeted currencies was found. Using the average payout from the "
        "purchased generators that produce the target currencies as fallback.");
    // A positive sum means at least one bought generator was counted, so the division cannot be by
    // zero.
    if (bought > 0) return bought / boughtCount;
    ReportInvalidData("No purchased generator that produces the targeted currencies was found in this stage.");
    return 0;
  }
};

/// Counts the upgrades of the eligible cards.
class UpgradeGoal : public CurrencyGoal {
 public:
  using CurrencyGoal::CurrencyGoal;

 private:
  // Adds up the levels still to be gained while subscribing, then compares the total with the
  // amount asked for. Cards at level 3 of 5 and 9 of 10 leave 2 + 1 = 3 upgrades, so an amount of
  // 4 is reported as unreachable. Cards already at their maximum get no listener.
  void OnActivate() override {
    int remaining = 0;
    for (const auto& card : _entityCache.GetEntities<UpgradeableCurrency>()) {
      if (card->isMaxLevel() || !IsEligible(*card)) continue;
      remaining += card->maxLevel() - card->level();
      SubscribeEventListener<UpgradeCurrencyPlayerEvent>(card, [this, card] {
        // A card at its maximum has no upgrades left to count, so its listener is dropped. The
        // upgrade that brought it there still counts through the next line.
        if (card->isMaxLevel()) UnsubscribeEventListener(*card);
        ProgressGoal(1);
      });
    }
    if (remaining == 0) ReportInvalidData(kNoEligibleCurrency);
    if (goalData()._amount > remaining) {
      ReportInvalidData(
          Format("Goal asked for upgrades: {0} beyond all IUpgradeableCurrency's available upgrades: {1}.",
                 goalData()._amount, remaining));
    }
  }
};

/// Chooses the currency that a `CurrencyTypeGoalData` names.
template <class Counting>
class OfType : public Counting {
 public:
  // The id is read through the virtual currencyId(), so a record can redirect it:
  // CollectUpgradeableCurrencyTypeGoalData supplies _upgradeableCurrencyId here instead of
  // _currencyId.
  OfType(const CurrencyTypeGoalData& data, DependencyContainer& container)
      : Counting(data, container), _currencyId(data.currencyId()) {}

 protected:
  [[nodiscard]] bool IsEligible(const Currency& currency) const override {
    return currency.staticDataId() == _currencyId;
  }

 private:
  std::string _currencyId;
};

/// Chooses the currencies that pass the filter of a `TaggedGoalData`.
template <class Counting>
class WithTags : public Counting {
 public:
  WithTags(const TaggedGoalData& data, DependencyContainer& container)
      : Counting(data, container), _filter(data._tagConsumerData, container) {}

 private:
  [[nodiscard]] bool IsEligible(const Currency& currency) const override { return _filter.Matches(currency); }

  TagFilter _filter;
};

// Each kind is a class of its own because its name appears in reports.

struct CollectCurrencyTypeGoal final : OfType<CollectGoal> {
  using OfType::OfType;
};

struct CollectCurrenciesWithTagsGoal final : WithTags<CollectGoal> {
  using WithTags::WithTags;
};

struct SpendCurrencyTypeGoal final : OfType<SpendGoal> {
  using OfType::OfType;
};

struct SpendCurrenciesWithTagsGoal final : WithTags<SpendGoal> {
  using WithTags::WithTags;
};

struct DynamicCollectCurrencyTypeGoal final : OfType<DynamicCollectGoal> {
  using OfType::OfType;
};

struct DynamicCollectCurrenciesWithTagsGoal final : WithTags<DynamicCollectGoal> {
  using WithTags::WithTags;
};

struct UpgradeAnyCurrencyGoal final : UpgradeGoal {
  using UpgradeGoal::UpgradeGoal;
};

struct UpgradeCurrenciesWithTagsGoal final : WithTags<UpgradeGoal> {
  using WithTags::WithTags;
};

struct CollectUpgradeableCurrencyTypeGoal final : OfType<CollectGoal> {
  using OfType::OfType;

  // The cast turns away currencies that are not cards, even when their id matches. With _any set,
  // the id is not compared and gains of any card count.
  [[nodiscard]] bool IsEligible(const Currency& currency) const override {
    return dynamic_cast<const UpgradeableCurrency*>(&currency) &&
           (dataAs<CollectUpgradeableCurrencyTypeGoalData>()._any || OfType::IsEligible(currency));
  }
};

// Measures the level a card has reached, unlike UpgradeGoal, which counts upgrades made while it
// listens. Levels gained before activation therefore count: a card at level 4 starts a goal of 6
// with progress 4.
struct GetUpgradesForCurrencyTypeGoal final : HighestValueGoal<UpgradeableCurrency> {
  using HighestValueGoal::HighestValueGoal;

  [[nodiscard]] int ValueOf(const UpgradeableCurrency& card) const override { return card.level(); }

  void Watch(const std::shared_ptr<UpgradeableCurrency>& card) override {
    SubscribeEventListener<UpgradeCurrencyPlayerEvent>(card, [this, card] { OnValueRaised(card); });
  }

  void OnActivate() override {
    const auto& data = dataAs<CurrencyTypeGoalData>();
    const auto cards = _entityCache.GetEntitiesByDataId<UpgradeableCurrency>(data.currencyId());
    // FindLeader returns a reference and so needs a card to refer to; an empty list has to leave
    // before that call.
    if (cards.empty()) {
      return ReportInvalidData(Format("Currency with staticDataId: {0} cannot be found", data.currencyId()));
    }
    const UpgradeableCurrency& leader = FindLeader(cards);
    if (data._amount > leader.maxLevel()) {
      ReportInvalidData(Format("Goal asked for upgrades: {0} beyond all IUpgradeableCurrency's available level: {1}.",
                               data._amount, leader.maxLevel()));
    }
    // Sets the progress to the leader's level instead of adding to it, so activating again does
    // not count the same levels twice.
    SetProgressGoal(leader.level());
  }
};

/// Counts the eligible exchanges.
class MakeTradeGoal : public Goal {
 public:
  using Goal::Goal;

 private:
  [[nodiscard]] virtual bool IsEligible(const MakeExchangePlayerEvent&) const { return true; }

  void OnActivate() override {
    // The null subject means the listener is not tied to one trade, so exchanges made without a
    // trade can be counted too.
    SubscribeEventListener<MakeExchangePlayerEvent>(nullptr, [this](const MakeExchangePlayerEvent& event) {
      if (IsEligible(event)) ProgressGoal(1);
    });
  }
};

struct MakeAnyTradeGoal final : MakeTradeGoal {
  using MakeTradeGoal::MakeTradeGoal;
};

struct MakeTradeTypeGoal final : MakeTradeGoal {
  using MakeTradeGoal::MakeTradeGoal;

  // An exchange may carry no trade; it then fails the first test and does not count towards a
  // named one.
  [[nodiscard]] bool IsEligible(const MakeExchangePlayerEvent& event) const override {
    return event.trade && event.trade->staticDataId() == dataAs<MakeTradeTypeGoalData>()._tradeId;
  }
};

class CollectRewardTypeGoal final : public Goal {
 public:
  CollectRewardTypeGoal(const CollectRewardTypeGoalData& data, DependencyContainer& container)
      : Goal(data, container), _rewardManager(container.Resolve<RewardManager>()) {}

 private:
  void OnActivate() override {
    // The reward is looked up at activation and becomes the event's subject. If the manager has
    // none under this id, no listener is added and the goal gains no progress from grants.
    if (const auto reward = _rewardManager.GetReward(dataAs<CollectRewardTypeGoalData>()._targetRewardId)) {
      SubscribeEventListener<RewardGrantedEvent>(reward, [this] { ProgressGoal(1); });
    }
  }

  const RewardManager& _rewardManager;
};

// Reads the record's amount as seconds, so an amount of 90 gives 90000 milliseconds.
Millis AmountAsDuration(const GoalData& data) {
  return TimerUtil::SecondsToMilliseconds(static_cast<float>(data._amount));
}

}  // namespace

void CurrencyTypeGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_currencyId", _currencyId);
}

void TaggedGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_tagConsumerData", _tagConsumerData);
}

// The inherited _currencyId is still described through the base, although currencyId() answers
// with _upgradeableCurrencyId for this record.
void CollectUpgradeableCurrencyTypeGoalData::Describe(Fields& f) {
  CollectCurrencyTypeGoalData::Describe(f);
  f("_upgradeableCurrencyId", _upgradeableCurrencyId);
  f("_any", _any);
}

void MakeTradeTypeGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_tradeId", _tradeId);
}

void CollectRewardTypeGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_targetRewardId", _targetRewardId);
}

Millis DynamicCollectCurrencyTypeGoalData::duration() const { return AmountAsDuration(*this); }

Millis DynamicCollectCurrenciesWithTagsGoalData::duration() const { return AmountAsDuration(*this); }

std::shared_ptr<Goal> CollectCurrencyTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectCurrencyTypeGoal>(*this, container);
}

std::shared_ptr<Goal> CollectCurrenciesWithTagsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectCurrenciesWithTagsGoal>(*this, container);
}

std::shared_ptr<Goal> CollectUpgradeableCurrencyTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectUpgradeableCurrencyTypeGoal>(*this, container);
}

// The dynamic records derive from the plain collect records, so without its own override this one
// would create a goal with a fixed target, taking the seconds for a currency amount.
std::shared_ptr<Goal> DynamicCollectCurrencyTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<DynamicCollectCurrencyTypeGoal>(*this, container);
}

std::shared_ptr<Goal> DynamicCollectCurrenciesWithTagsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<DynamicCollectCurrenciesWithTagsGoal>(*this, container);
}

std::shared_ptr<Goal> SpendCurrencyTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<SpendCurrencyTypeGoal>(*this, container);
}

std::shared_ptr<Goal> SpendCurrenciesWithTagsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<SpendCurrenciesWithTagsGoal>(*this, container);
}

std::shared_ptr<Goal> UpgradeAnyCurrencyGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<UpgradeAnyCurrencyGoal>(*this, container);
}

std::shared_ptr<Goal> UpgradeCurrenciesWithTagsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<UpgradeCurrenciesWithTagsGoal>(*this, container);
}

std::shared_ptr<Goal> GetUpgradesForCurrencyTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<GetUpgradesForCurrencyTypeGoal>(*this, container);
}

std::shared_ptr<Goal> MakeAnyTradeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<MakeAnyTradeGoal>(*this, container);
}

std::shared_ptr<Goal> MakeTradeTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<MakeTradeTypeGoal>(*this, container);
}

std::shared_ptr<Goal> CollectRewardTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectRewardTypeGoal>(*this, container);
}

}  // namespace qf::cranwork
