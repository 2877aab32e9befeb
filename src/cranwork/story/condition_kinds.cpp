/*
 * Each kind of condition tells, in `Watch`, which events may meet it and how an event is tested,
 * mostly by comparing an id in the event with the one in the record. Those tests hold a pointer to
 * the record, so it must outlive them. Whether a generator can be bought or automated depends on
 * several events, so these two kinds share a `PurchaseWatcher`, which first has to catch the
 * generator's initialization and then asks the generator itself after each relevant change.
 */
#include "cranwork/story/condition_kinds.h"

#include <algorithm>

#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/stage_events.h"

namespace qf::cranwork {
namespace {

/// Buying or automating: when it is possible, and what it is paid and unlocked with.
struct Purchase {
  // These are pointers to members, so one watcher serves both buying and automating. They are
  // applied to the generator once it is known.
  bool (GeneratorEntity::*isPossible)() const;
  std::string GeneratorBalanceData::*currencyId;
  std::vector<UpgradeableCurrencyRequirement> GeneratorBalanceData::*requirements;
};

/// Follows one generator from its initialization on, and tests the purchase whenever what it needs has changed.
class PurchaseWatcher {
 public:
  PurchaseWatcher(std::string generatorId, Purchase purchase)
      : _generatorId(std::move(generatorId)), _purchase(purchase) {}

  bool operator()(const GeneratorInitializedEvent& event) {
    // The first generator with this id is kept, and later initializations are ignored.
    if (_generator || event.generatorEntity()->generatorData().id() != _generatorId) return false;
    _generator = event.generatorEntity();
    _wasPossibleAtOnce = isPossible();
    // A purchase that is possible from the start meets the condition right here, with no further
    // event.
    return _wasPossibleAtOnce;
  }

  bool operator()(const CurrencyChangedEvent& event) const {
    // Only the currency that pays for the purchase matters. Changes that come before the generator
    // is known are passed over.
    return _generator && event.entity->staticDataId() == balance().*_purchase.currencyId && isPossible();
  }

  bool operator()(const UpgradeCurrencyPlayerEvent& event) const {
    // If the purchase was possible at initialization, upgrades no longer count, while changes of
    // currency or state still do.
    if (!_generator || _wasPossibleAtOnce) return false;
    const auto isUpgraded = [&](const UpgradeableCurrencyRequirement& requirement) {
      return requirement._upgradeableCurrencyId == event.upgradeableCurrency()->staticDataId();
    };
    // The upgraded currency must be among the requirements, so with an empty list an upgrade never
    // meets the condition. One match is enough to ask, but the generator then decides on the
    // purchase as a whole.
    return std::ranges::any_of(balance().*_purchase.requirements, isUpgraded) && isPossible();
  }

  bool operator()(const GeneratorStateChangedEvent& event) const {
    // The event may concern another generator, so the id is compared again.
    return _generator && event.generatorEntity()->generatorData().id() == _generatorId && isPossible();
  }

 private:
  // This and `isPossible` dereference `_generator`, so each handler tests or sets it first.
  [[nodiscard]] const GeneratorBalanceData& balance() const { return _generator->generatorBalanceData(); }
  [[nodiscard]] bool isPossible() const { return (*_generator.*_purchase.isPossible)(); }

  std::string _generatorId;
  Purchase _purchase;
  std::shared_ptr<GeneratorEntity> _generator;
  bool _wasPossibleAtOnce = false;
};

template <class... Events>
void WatchPurchase(PlotPointActivationCondition& condition, const std::string& generatorId, Purchase purchase) {
  // All handlers share one watcher, because the generator found by the initialization handler must
  // be seen by the others. With a copy each, those would wait forever. The handlers keep it alive,
  // and it has its own copy of the id, so it does not need the record.
  const auto watcher = std::make_shared<PurchaseWatcher>(generatorId, purchase);
  (condition.MetWhen<Events>([watcher](const Events& event) { return (*watcher)(event); }), ...);
}

}  // namespace

// This kind and the two ascension kinds have no fields, so they hand over just the event type and
// the condition's stage.
void StageInitializedActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  condition.MetBy<NewStagePlayerEvent>(condition.stage());
}

void AscensionAvailableActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  condition.MetBy<AscensionAvailableEvent>(condition.stage());
}

void AscensionActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  condition.MetBy<AscensionCompletePlayerEvent>(condition.stage());
}

void GeneratorActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_generatorId", _generatorId);
}

void BuyGeneratorActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  // The test looks at the purchase event alone and does not ask whether the generator is already
  // owned.
  condition.MetWhen<BuyGeneratorPlayerEvent>(
      [this](const auto& event) { return event.generatorEntity()->generatorData().id() == _generatorId; });
}

void AutomateGeneratorActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  condition.MetWhen<AutomateGeneratorPlayerEvent>(
      [this](const auto& event) { return event.generatorEntity()->generatorData().id() == _generatorId; });
}

void GeneratorAvailableActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  WatchPurchase<CurrencyChangedEvent, UpgradeCurrencyPlayerEvent, GeneratorInitializedEvent>(
      condition, _generatorId,
      {&GeneratorEntity::CanBuy, &GeneratorBalanceData::_buyCurrencyId,
       &GeneratorBalanceData::_upgradeableCurrencyBuyRequirements});
}

void AutomationAvailableActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  // Unlike buying, automating is also tested when the generator's state changes.
  WatchPurchase<CurrencyChangedEvent, UpgradeCurrencyPlayerEvent, GeneratorInitializedEvent,
                GeneratorStateChangedEvent>(condition, _generatorId,
                                            {&GeneratorEntity::CanAutomate, &GeneratorBalanceData::_automateCurrencyId,
                                             &GeneratorBalanceData::_upgradeableCurrencyAutomationRequirements});
}

void CurrencyObtainedActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_currencyId", _currencyId);
}

void CurrencyObtainedActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  // This listens for a currency being obtained, not for every change of its amount, and the amount
  // plays no part.
  condition.MetWhen<CurrencyObtainedEvent>(
      [this](const auto& event) { return event.entity->staticDataId() == _currencyId; });
}

void GoalActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_goalId", _goalId);
}

void GoalClaimedActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  condition.MetWhen<ClaimGoalPlayerEvent>([this](const auto& event) { return event.goal->goalData().id() == _goalId; });
}

void GoalReadyToClaimActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  // Progress may still fall short of the goal, so the goal is also asked whether it can be
  // claimed.
  condition.MetWhen<ProgressGoalPlayerEvent>(
      [this](const auto& event) { return event.goal->goalData().id() == _goalId && event.goal->canClaim(); });
}

void NumGoalsClaimedActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_count", _count);
}

void NumGoalsClaimedActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  condition.MetWhen<ClaimGoalPlayerEvent>([this, stage = condition.stage()](const auto&) {
    // Any goal's claim is counted, whichever it is. The test is for equality: with a `_count` of
    // 3, going from 2 to 3 meets it, but going from 5 to 6 does not. The saved count must already
    // include the claim when the event arrives.
    return stage->stageSavedData().GetNumberOfCompletedGoals() == _count;
  });
}

void MilestoneCompletedActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_milestoneId", _milestoneId);
}

void MilestoneCompletedActivationConditionData::Watch(PlotPointActivationCondition& condition) const {
  // The id alone decides, so a milestone with the same id on any stage would do.
  condition.MetWhen<MilestoneCompletedPlayerEvent>(
      [this](const auto& event) { return event.milestone->milestoneData().id() == _milestoneId; });
}

}  // namespace qf::cranwork
