/*
 * Fluent builders for the records of progression: content, stages, milestones, events, rewards and
 * goals. Records refer to each other mostly by id, so a test builds from the inside out: first
 * rewards and goals, then the stages that name them, then the content that names the stages. Small
 * parts without an id of their own, such as gacha slots or goal sequences, are built and passed by
 * value. Tag filters have a layer of their own, which gathers options in the builder and writes
 * them to the record in `Complete`.
 */
#pragma once

#include <optional>

#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/testing/data_builder.h"

namespace qf::cranwork {

// Lets ordinary and event content share their setters. `Self` is the final builder, so event
// content can still call `WithMilestoneIds` after any of these.
template <class Self, class T>
class BaseContentDataBuilder : public StaticDataBuilder<Self, T> {
 public:
  Self& WithStageIds(Ids ids) { return this->Set(this->_record._stageIds, std::move(ids)); }
  Self& WithStartingCurrencyAmount(std::vector<CurrencyAmount> amounts) {
    return this->Set(this->_record._startingCurrencyAmounts, std::move(amounts));
  }
  Self& WithCollectorEntityIds(Ids ids) { return this->Set(this->_record._collectorEntityIds, std::move(ids)); }
};

class ContentDataBuilder : public BaseContentDataBuilder<ContentDataBuilder, ContentData> {};

class EventContentDataBuilder : public BaseContentDataBuilder<EventContentDataBuilder, EventContentData> {
 public:
  EventContentDataBuilder& WithMilestoneIds(Ids ids) { return Set(_record._milestoneDataIds, std::move(ids)); }
};

// One slot of a stage's goals, as a list of goal ids. `StageDataBuilder` takes a vector of these.
class GoalDataSequenceBuilder : public DataBuilder<GoalDataSequenceBuilder, GoalDataSequence> {
 public:
  GoalDataSequenceBuilder& WithGoalIds(Ids ids) { return Set(_record._goalIds, std::move(ids)); }
};

class StageDataBuilder : public StaticDataBuilder<StageDataBuilder, StageData> {
 public:
  // Sets the currency and its amount as a pair, so a stage does not end up with an amount in no
  // currency.
  StageDataBuilder& WithStartCurrencyAmount(std::string currencyId, double amount) {
    _record._startCurrencyId = std::move(currencyId);
    return Set(_record._startCurrencyAmount, amount);
  }
  StageDataBuilder& WithGeneratorEntityIds(Ids ids) { return Set(_record._generatorEntityIds, std::move(ids)); }
  // The number required and the slots are stored as given and not compared, so the test has to
  // keep them consistent: three goals required of two slots is accepted here.
  StageDataBuilder& WithGoalDataSequence(int goalsRequired, std::vector<GoalDataSequence> slots) {
    _record._numberOfGoalsRequired = goalsRequired;
    return Set(_record._goalDataSequences, std::move(slots));
  }
  StageDataBuilder& WithAscensionRewardId(std::string id) { return Set(_record._ascensionRewardId, std::move(id)); }
};

class MilestoneDataBuilder : public StaticDataBuilder<MilestoneDataBuilder, MilestoneData> {
 public:
  MilestoneDataBuilder& WithCurrencyId(std::string id) { return Set(_record._currencyId, std::move(id)); }
  MilestoneDataBuilder& WithTargetAmount(double amount) { return Set(_record._targetAmount, amount); }
  MilestoneDataBuilder& WithRewardId(std::string id) { return Set(_record._rewardId, std::move(id)); }
};

// Joins a milestone to a reward by their ids. `EventSettingsDataBuilder` takes a list of such
// pairs, apart from the reward that a milestone itself can name.
class MilestoneRewardPairBuilder : public DataBuilder<MilestoneRewardPairBuilder, MilestoneRewardPair> {
 public:
  MilestoneRewardPairBuilder& WithMilestoneId(std::string id) { return Set(_record._milestoneId, std::move(id)); }
  MilestoneRewardPairBuilder& WithRewardId(std::string id) { return Set(_record._rewardId, std::move(id)); }
};

class EventSettingsDataBuilder : public StaticDataBuilder<EventSettingsDataBuilder, EventSettingsData> {
 public:
  EventSettingsDataBuilder& WithEventContentId(std::string id) { return Set(_record._eventContentId, std::move(id)); }
  EventSettingsDataBuilder& WithClaimInContentId(std::string id) {
    return Set(_record._claimInContentId, std::move(id));
  }
  EventSettingsDataBuilder& WithMilestoneRewards(std::vector<MilestoneRewardPair> pairs) {
    return Set(_record._milestoneRewards, std::move(pairs));
  }
  EventSettingsDataBuilder& WithEventDurationInSeconds(float seconds) {
    return Set(_record._eventDurationInSeconds, seconds);
  }
};

class TimerTrunkDataBuilder : public StaticDataBuilder<TimerTrunkDataBuilder, TimerTrunkData> {
 public:
  TimerTrunkDataBuilder& WithRewardId(std::string id) { return Set(_record._rewardId, std::move(id)); }
  // Takes seconds, although the method of the same name in `TimedBoostDataBuilder` takes
  // milliseconds.
  TimerTrunkDataBuilder& WithDuration(float seconds) { return Set(_record._durationInSeconds, seconds); }
  TimerTrunkDataBuilder& WithInitialDuration(float seconds) { return Set(_record._initialDurationInSeconds, seconds); }
  TimerTrunkDataBuilder& WithContentSpecific(bool specific) { return Set(_record._isContentSpecific, specific); }
};

class CurrencyRewardDataBuilder : public StaticDataBuilder<CurrencyRewardDataBuilder, CurrencyRewardData> {
 public:
  CurrencyRewardDataBuilder& WithCurrencyId(std::string id) { return Set(_record._currencyId, std::move(id)); }
  // Stores both bounds as given, without putting them in order, so the smaller one has to come
  // first.
  CurrencyRewardDataBuilder& WithMinMax(double min, double max) {
    _record._min = min;
    return Set(_record._max, max);
  }
};

/// Adds the options of a record's tag filter to the builder `Base`.
template <class Self, class Base>
class TagFilterBuilder : public Base {
 public:
  // Writes to the builder's options and not to the record, which sees them only when `Complete`
  // runs.
  Self& WithTags(Ids ids) { return this->Set(_options._targetTagIds, std::move(ids)); }
  Self& WithTargetAll(bool all) { return this->Set(_options._targetAll, all); }
  // Gives the filter whole. It takes precedence over `WithTags` and `WithTargetAll`, whether those
  // are called before or after it.
  Self& WithTagConsumerData(TagConsumerData filter) { return this->Set(_filter, std::move(filter)); }

  /// The first `Build` fixes the filter: after it, only `WithTagConsumerData` changes it.
  void Complete() {
    // With a filter already present the options are ignored. For example, building with tag "a",
    // then calling `WithTags` with "b" and building again, still gives "a".
    if (!_filter) _filter = _options;
    // Copies the filter and does not move it, so that it is still there for the next `Build`.
    this->_record._tagConsumerData = *_filter;
  }

 private:
  TagConsumerData _options;
  // Being optional, it tells a filter that was not given from one that was given with default
  // values.
  std::optional<TagConsumerData> _filter;
};

// Puts the tag filter layer between this class and the static data base. `Self` is the same in
// both, so their setters mix freely in a chain.
class RandomTagsCurrencyRewardDataBuilder
    : public TagFilterBuilder<RandomTagsCurrencyRewardDataBuilder,
                              StaticDataBuilder<RandomTagsCurrencyRewardDataBuilder, RandomTagsCurrencyRewardData>> {
 public:
  RandomTagsCurrencyRewardDataBuilder& WithMinMax(double min, double max) {
    _record._min = min;
    return Set(_record._max, max);
  }
  RandomTagsCurrencyRewardDataBuilder& WithAllowUnobtained(bool allow) { return Set(_record._allowUnobtained, allow); }
  // Another name for `WithTags`, so it has no effect either once the filter is fixed.
  RandomTagsCurrencyRewardDataBuilder& WithTagIds(Ids ids) { return WithTags(std::move(ids)); }
};

class GachaItemBuilder : public DataBuilder<GachaItemBuilder, GachaItem> {
 public:
  GachaItemBuilder& WithRewardId(std::string id) { return Set(_record._rewardId, std::move(id)); }
  GachaItemBuilder& WithWeight(int weight) { return Set(_record._weight, weight); }
};

class GachaSlotBuilder : public DataBuilder<GachaSlotBuilder, GachaSlot> {
 public:
  GachaSlotBuilder& WithGachaItems(std::vector<GachaItem> items) { return Set(_record._gachaItems, std::move(items)); }
};

// The outermost of three levels: items pair a reward id with a weight, slots hold items, and this
// reward holds slots.
class GachaRewardDataBuilder : public StaticDataBuilder<GachaRewardDataBuilder, GachaRewardData> {
 public:
  GachaRewardDataBuilder& WithGachaSlot(std::vector<GachaSlot> slots) {
    return Set(_record._gachaSlots, std::move(slots));
  }
};

class AscensionRewardGroupBuilder : public DataBuilder<AscensionRewardGroupBuilder, AscensionRewardGroup> {
 public:
  // Has to be spelled out, because declaring the other constructor removes the implicit default
  // one.
  AscensionRewardGroupBuilder() = default;
  // The braces fill the record by position, the required score first and the reward ids second, so
  // this line depends on the order of the record's fields.
  AscensionRewardGroupBuilder(double power, Ids rewardIds) { _record = {power, std::move(rewardIds)}; }

  AscensionRewardGroupBuilder& WithAscensionPowerRequired(double power) {
    return Set(_record._ascensionScoreRequired, power);
  }
  AscensionRewardGroupBuilder& WithRewardIds(Ids ids) { return Set(_record._rewardIds, std::move(ids)); }
};

class AscensionRewardDataBuilder : public StaticDataBuilder<AscensionRewardDataBuilder, AscensionRewardData> {
 public:
  AscensionRewardDataBuilder() = default;
  // Explicit, so that a plain string does not turn into a builder unnoticed.
  explicit AscensionRewardDataBuilder(std::string id) { WithId(std::move(id)); }

  AscensionRewardDataBuilder& WithAscensionRewardGroup(std::vector<AscensionRewardGroup> groups) {
    return Set(_record._ascensionRewardGroups, std::move(groups));
  }
};

template <class Self, class T>
class GoalDataBuilder : public StaticDataBuilder<Self, T> {
 public:
  // A goal asks for an amount of 1 unless told otherwise, so a test of what counts towards a goal
  // can leave the amount out.
  GoalDataBuilder() { this->_record._amount = 1; }

  Self& WithRewardId(std::string id) { return this->Set(this->_record._rewardId, std::move(id)); }
  Self& WithAmount(int amount) { return this->Set(this->_record._amount, amount); }
};

// For goals that need nothing beyond a reward and an amount. It is a class and not an alias
// because the base needs a concrete type to return from its setters.
template <class T>
class PlainGoalDataBuilder : public GoalDataBuilder<PlainGoalDataBuilder<T>, T> {};

// For any goal record with a `_currencyId`. The template parameter picks the kind of goal, so
// kinds that differ only in type need no builder of their own.
template <class T>
class CurrencyTypeGoalDataBuilder : public GoalDataBuilder<CurrencyTypeGoalDataBuilder<T>, T> {
 public:
  CurrencyTypeGoalDataBuilder& WithCurrencyId(std::string id) {
    return this->Set(this->_record._currencyId, std::move(id));
  }
};

template <class T>
class GeneratorTypeGoalDataBuilder : public GoalDataBuilder<GeneratorTypeGoalDataBuilder<T>, T> {
 public:
  GeneratorTypeGoalDataBuilder& WithGeneratorId(std::string id) {
    return this->Set(this->_record._generatorId, std::move(id));
  }
};

// Stacks the tag filter on the goal setters. Both layers return this type, so `WithAmount` and
// `WithTags` can follow each other in either order.
template <class T>
class TaggedGoalDataBuilder
    : public TagFilterBuilder<TaggedGoalDataBuilder<T>, GoalDataBuilder<TaggedGoalDataBuilder<T>, T>> {};

/// Unlike the other tag goals, it follows its options at every `Build`.
class UpgradeCurrenciesWithTagsGoalDataBuilder
    : public GoalDataBuilder<UpgradeCurrenciesWithTagsGoalDataBuilder, UpgradeCurrenciesWithTagsGoalData> {
 public:
  // Writes straight into the record, with no stored options and no `Complete` in between, so a
  // change between two builds shows up in the second.
  UpgradeCurrenciesWithTagsGoalDataBuilder& WithTags(Ids ids) {
    return Set(_record._tagConsumerData._targetTagIds, std::move(ids));
  }
  UpgradeCurrenciesWithTagsGoalDataBuilder& WithTargetAll(bool all) {
    return Set(_record._tagConsumerData._targetAll, all);
  }
};

class CollectUpgradeableCurrencyTypeGoalDataBuilder
    : public GoalDataBuilder<CollectUpgradeableCurrencyTypeGoalDataBuilder, CollectUpgradeableCurrencyTypeGoalData> {
 public:
  CollectUpgradeableCurrencyTypeGoalDataBuilder& WithAny(bool any) { return Set(_record._any, any); }
  // Puts the same id into two fields of the record. It is copied twice, which is why the parameter
  // is a reference here and not a value to move from.
  CollectUpgradeableCurrencyTypeGoalDataBuilder& WithCurrencyId(const std::string& id) {
    _record._currencyId = id;
    return Set(_record._upgradeableCurrencyId, id);
  }
};

class CollectRewardTypeGoalDataBuilder
    : public GoalDataBuilder<CollectRewardTypeGoalDataBuilder, CollectRewardTypeGoalData> {
 public:
  CollectRewardTypeGoalDataBuilder& WithTargetRewardId(std::string id) {
    return Set(_record._targetRewardId, std::move(id));
  }
};

class MakeTradeTypeGoalDataBuilder : public GoalDataBuilder<MakeTradeTypeGoalDataBuilder, MakeTradeTypeGoalData> {
 public:
  MakeTradeTypeGoalDataBuilder& WithTradeId(std::string id) { return Set(_record._tradeId, std::move(id)); }
};

class GetGeneratorUnitsForGeneratorsGoalDataBuilder
    : public GoalDataBuilder<GetGeneratorUnitsForGeneratorsGoalDataBuilder, GetGeneratorUnitsForGeneratorsGoalData> {
 public:
  // Adds a second default to the amount of 1 from the base: one unit on one generator.
  GetGeneratorUnitsForGeneratorsGoalDataBuilder() { _record._generatorAmount = 1; }

  GetGeneratorUnitsForGeneratorsGoalDataBuilder& WithGeneratorAmount(int amount) {
    return Set(_record._generatorAmount, amount);
  }
  // Writes the same field as `WithAmount`, so the later of the two calls wins. With an individual
  // amount of 10 and a generator amount of 3, the record asks for 10 units on 3 generators.
  GetGeneratorUnitsForGeneratorsGoalDataBuilder& WithIndividualAmount(int amount) {
    return Set(_record._amount, amount);
  }
};

}  // namespace qf::cranwork
