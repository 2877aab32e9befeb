/*
 * Fluent builders that fill the economy's data records for tests. A `With...` call stores its
 * values and returns the builder, so calls chain until `Build` hands out the record. Setters that
 * several records share sit in base templates that take the final builder as `Self`, which keeps
 * the derived type all along a chain. Builders whose record refers to other records have a
 * `Complete` step that supplies them through the static data manager, so the manager has to be
 * given before `Build`. Defaults are written in constructors, ahead of any setter, so an explicit
 * value replaces them.
 */
#pragma once

#include <cmath>

#include "cranwork/economy/boost.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/testing/data_builder.h"

namespace qf::cranwork {

class CurrencyAmountBuilder : public DataBuilder<CurrencyAmountBuilder, CurrencyAmount> {
 public:
  CurrencyAmountBuilder& WithCurrencyId(std::string id) { return Set(_record.currencyId, std::move(id)); }
  CurrencyAmountBuilder& WithCurrencyAmount(double amount) { return Set(_record.currencyAmount, amount); }
  /// From 1 to 10,000.
  CurrencyAmountBuilder& WithRandomValue(std::string currencyId);
};

// Adds no setters of its own: what the base offers, such as the manager and the id, is enough to
// build a tag.
class TagDataBuilder : public StaticDataBuilder<TagDataBuilder, TagData> {};

class RarityDataBuilder : public StaticDataBuilder<RarityDataBuilder, RarityData> {
 public:
  RarityDataBuilder& WithDefaultExchangeValue(double value) { return Set(_record._defaultExchangeValue, value); }
};

class TagConsumerDataBuilder : public DataBuilder<TagConsumerDataBuilder, TagConsumerData> {
 public:
  TagConsumerDataBuilder& WithTargetsAll(bool all) { return Set(_record._targetAll, all); }
  TagConsumerDataBuilder& WithTargetTagIds(Ids ids) { return Set(_record._targetTagIds, std::move(ids)); }
};

// Shared by plain and upgradeable currencies, which both get the rarity that `Complete` supplies.
template <class Self, class T>
class BaseCurrencyDataBuilder : public StaticDataBuilder<Self, T> {
 public:
  // A currency built without `WithExchangeValue` carries -1 here, not the record's own default. A
  // given value replaces it, zero included.
  BaseCurrencyDataBuilder() { this->_record._customExchangeValue = -1; }

  // The base class depends on the template parameters, so `_record` and `Set` are found only
  // through `this->`. The builders below that are not templates can leave it out.
  Self& WithRarityId(std::string id) { return this->Set(this->_record._rarityId, std::move(id)); }
  Self& WithContentSpecific(bool specific) { return this->Set(this->_record._isContentSpecific, specific); }
  Self& WithDefaultAvailable(bool available) { return this->Set(this->_record._defaultAvailable, available); }
  Self& WithExchangeValue(double value) { return this->Set(this->_record._customExchangeValue, value); }
  Self& WithTagIds(Ids ids) { return this->Set(this->_record._tagIds, std::move(ids)); }

  /// With a manager and no rarity, makes one.
  void Complete() {
    // A rarity id that is already set wins, and it is not looked up, so a test may name a rarity
    // that the manager does not hold. Without a manager the id stays empty. Once an id has been
    // filled in, another run stops here and makes no second rarity.
    if (!this->_record._rarityId.empty() || !this->_staticDataManager) return;
    // The rarity gets the same manager as the currency, and only its id is kept in the record.
    this->_record._rarityId = RarityDataBuilder().WithStaticDataManager(*this->_staticDataManager).Build()->id();
  }
};

class CurrencyDataBuilder : public BaseCurrencyDataBuilder<CurrencyDataBuilder, CurrencyData> {};

class UpgradeRequirementBuilder : public DataBuilder<UpgradeRequirementBuilder, UpgradeRequirement> {
 public:
  // Takes the id and the amount together, so a requirement cannot be given one without the other.
  // The first field is written directly and the last goes through `Set`, whose result continues
  // the chain.
  UpgradeRequirementBuilder& WithRequirement(std::string id, double amount) {
    _record._requirementId = std::move(id);
    return Set(_record._requiredAmount, amount);
  }
};

class UpgradeLevelDataBuilder : public DataBuilder<UpgradeLevelDataBuilder, UpgradeLevelData> {
 public:
  // Takes the finished requirements of one level, each of them made with
  // `UpgradeRequirementBuilder`, in a single list.
  UpgradeLevelDataBuilder& WithUpgradeRequirements(std::vector<UpgradeRequirement> requirements) {
    return Set(_record._upgradeRequirements, std::move(requirements));
  }
};

class UpgradeableCurrencyDataBuilder
    : public BaseCurrencyDataBuilder<UpgradeableCurrencyDataBuilder, UpgradeableCurrencyData> {
 public:
  // Upgradeable currencies start out available, while `CurrencyDataBuilder` leaves that flag as
  // the record has it. The base constructor has already run, so the custom exchange value is still
  // -1.
  UpgradeableCurrencyDataBuilder() { _record._defaultAvailable = true; }

  UpgradeableCurrencyDataBuilder& WithUpgradeLevelDatas(std::vector<UpgradeLevelData> levels) {
    return Set(_record._upgradeLevelDatas, std::move(levels));
  }
  UpgradeableCurrencyDataBuilder& WithModifierData(std::vector<ModifierData> modifiers) {
    return Set(_record._upgradeableCurrencyModifierDatas, std::move(modifiers));
  }
};

class ModifierDataBuilder : public DataBuilder<ModifierDataBuilder, ModifierData> {
 public:
  ModifierDataBuilder& WithAffectAll(bool all) { return Set(_record._affectAll, all); }
  ModifierDataBuilder& WithModifiableId(std::string id) { return Set(_record._modifiableId, std::move(id)); }
  ModifierDataBuilder& WithModifierCategoryId(std::string id) {
    return Set(_record._modifierCategoryId, std::move(id));
  }
  ModifierDataBuilder& WithAmounts(std::vector<double> amounts) { return Set(_record._amounts, std::move(amounts)); }
  /// One random step, and its multiples.
  ModifierDataBuilder& WithRandomAmounts(int levels);
};

// One template serves all modifier categories. A member function of a template is compiled only
// when it is used, so `T` needs `_operation` or `_priority` only if a test calls that setter.
template <class T>
class ModifierCategoryDataBuilder : public StaticDataBuilder<ModifierCategoryDataBuilder<T>, T> {
 public:
  ModifierCategoryDataBuilder& WithOperation(std::string operation) {
    return this->Set(this->_record._operation, std::move(operation));
  }
  ModifierCategoryDataBuilder& WithPriority(int priority) { return this->Set(this->_record._priority, priority); }
};

// Works for both kinds of boost because their records use the same names for these fields. `Self`
// lets a timed boost call `WithDuration` after `WithModifierDatas` in the same chain.
template <class Self, class T>
class BaseBoostDataBuilder : public StaticDataBuilder<Self, T> {
 public:
  Self& WithModifierDatas(std::vector<ModifierData> modifiers) {
    return this->Set(this->_record._modifierDatas, std::move(modifiers));
  }
  Self& WithIsContentSpecific(bool specific) { return this->Set(this->_record._isContentSpecific, specific); }
};

class BoostDataBuilder : public BaseBoostDataBuilder<BoostDataBuilder, BoostData> {};

class TimedBoostDataBuilder : public BaseBoostDataBuilder<TimedBoostDataBuilder, TimedBoostData> {
 public:
  // Leaves the maximum alone: a test that cares about both has to set both. The value is in
  // milliseconds, unlike the durations of collectors and generators, which are stored in seconds.
  TimedBoostDataBuilder& WithDuration(Millis duration) { return Set(_record._duration, duration); }
  TimedBoostDataBuilder& WithMaxDuration(Millis duration) { return Set(_record._maxDuration, duration); }
  /// Less than five hours, and a maximum of 1 to 9 times that.
  TimedBoostDataBuilder& WithRandomDurations();
};

class CharacterDataBuilder : public StaticDataBuilder<CharacterDataBuilder, CharacterData> {
 public:
  CharacterDataBuilder& WithIsContentSpecific(bool specific) { return Set(_record._isContentSpecific, specific); }
  CharacterDataBuilder& WithAssociatedCurrencyIds(Ids ids) {
    return Set(_record._associatedCurrencyIds, std::move(ids));
  }
};

class ExchangeRateDataBuilder : public StaticDataBuilder<ExchangeRateDataBuilder, ExchangeRateData> {
 public:
  ExchangeRateDataBuilder& WithMultiplier(double multiplier) { return Set(_record._multiplier, multiplier); }
};

class TradeDataBuilder : public StaticDataBuilder<TradeDataBuilder, TradeData> {
 public:
  // A trade takes an input amount of 1 unless `WithInputAmount` says otherwise, so a test about
  // tags or rates need not mention it.
  TradeDataBuilder() { _record._inputAmount = 1; }

  TradeDataBuilder& WithInputCurrencyTagIds(Ids ids) { return Set(_record._inputCurrencyTagIds, std::move(ids)); }
  TradeDataBuilder& WithOutputCurrencyTagIds(Ids ids) { return Set(_record._outputCurrencyTagIds, std::move(ids)); }
  TradeDataBuilder& WithExchangeRateId(std::string id) { return Set(_record._exchangeRateId, std::move(id)); }
  TradeDataBuilder& WithInputAmount(double amount) { return Set(_record._inputAmount, amount); }
};

// Holds the links to characters and currencies that collectors and generators have in common.
// Prices, payouts and durations belong to the separate balance records below.
template <class Self, class T>
class BaseCollectorDataBuilder : public StaticDataBuilder<Self, T> {
 public:
  Self& WithAssociatedCharacterIds(Ids ids) { return this->Set(this->_record._associatedCharacterIds, std::move(ids)); }
  Self& WithAssociatedCurrencyIds(Ids ids) { return this->Set(this->_record._associatedCurrencyIds, std::move(ids)); }
};

class CollectorDataBuilder : public BaseCollectorDataBuilder<CollectorDataBuilder, CollectorData> {};

class GeneratorDataBuilder : public BaseCollectorDataBuilder<GeneratorDataBuilder, GeneratorData> {};

// Carries the price and payout setters for both balance records, and the protected helpers for
// their conversions and random values.
template <class Self, class T>
class BaseCollectorBalanceDataBuilder : public StaticDataBuilder<Self, T> {
 public:
  // The currency and its amount belong together, so one call sets both. A later call replaces the
  // pair as a whole, which is how a test overrides a random price.
  Self& WithCostToBuy(std::string currencyId, double cost) {
    this->_record._buyCurrencyId = std::move(currencyId);
    return this->Set(this->_record._costToBuy, cost);
  }
  Self& WithPayout(std::string currencyId, double payout) {
    this->_record._payoutCurrencyId = std::move(currencyId);
    return this->Set(this->_record._basePayout, payout);
  }

 protected:
  /// A duration given in milliseconds loses its fraction of a second.
  static float WholeSeconds(Millis duration) { return std::trunc(TimerUtil::MillisecondsToSeconds(duration)); }
  // The added 1 keeps a draw of zero from giving an amount of zero. With a scale of 1000, a draw
  // of 0.25 gives 251.
  double RandomAmount(double scale) { return this->_random.NextDouble() * scale + 1; }
  // Starts at 1, so a random duration is not zero. A float holds every whole number of this size
  // exactly, so the cast changes nothing.
  float RandomSeconds() { return static_cast<float>(this->_random.Range(1, 500'000)); }
};

class CollectorBalanceDataBuilder
    : public BaseCollectorBalanceDataBuilder<CollectorBalanceDataBuilder, CollectorBalanceData> {
 public:
  // A collector has requirements for buying only. The generator's method of the same name takes a
  // second list, for automation.
  CollectorBalanceDataBuilder& WithUpgradeableCurrencyRequirement(std::vector<UpgradeableCurrencyRequirement> toBuy) {
    return Set(_record._upgradeableCurrencyBuyRequirements, std::move(toBuy));
  }
  CollectorBalanceDataBuilder& WithInitialDurationInSeconds(float seconds) {
    return Set(_record._initialDurationInSeconds, seconds);
  }
  CollectorBalanceDataBuilder& WithBaseDurationInSeconds(float seconds) {
    return Set(_record._baseDurationInSeconds, seconds);
  }
  // The record stores seconds, so the value is converted and cut to a whole number: 1500 becomes
  // 1, and anything below 1000 becomes 0. A test that needs a fraction has to use the setter in
  // seconds.
  CollectorBalanceDataBuilder& WithInitialDurationInMilliseconds(Millis duration) {
    return WithInitialDurationInSeconds(WholeSeconds(duration));
  }
  // Cuts in the same way, towards zero and not to the nearest second: 2999 becomes 2.
  CollectorBalanceDataBuilder& WithBaseDurationInMilliseconds(Millis duration) {
    return WithBaseDurationInSeconds(WholeSeconds(duration));
  }
  CollectorBalanceDataBuilder& WithDummyRandomValues(const std::string& currencyId);
};

class GeneratorBalanceDataBuilder
    : public BaseCollectorBalanceDataBuilder<GeneratorBalanceDataBuilder, GeneratorBalanceData> {
 public:
  GeneratorBalanceDataBuilder& WithCostToAutomate(std::string currencyId, double cost) {
    _record._automateCurrencyId = std::move(currencyId);
    return Set(_record._costToAutomate, cost);
  }
  // The list for buying comes first and the one for automating second. Both have the same type, so
  // the compiler does not notice if they are swapped.
  GeneratorBalanceDataBuilder& WithUpgradeableCurrencyRequirement(
      std::vector<UpgradeableCurrencyRequirement> toBuy, std::vector<UpgradeableCurrencyRequirement> toAutomate) {
    _record._upgradeableCurrencyBuyRequirements = std::move(toBuy);
    return Set(_record._upgradeableCurrencyAutomationRequirements, std::move(toAutomate));
  }
  GeneratorBalanceDataBuilder& WithGeneratorUnitCost(std::string currencyId, double cost) {
    _record._generatorUnitCurrencyId = std::move(currencyId);
    return Set(_record._baseGeneratorUnitCost, cost);
  }
  GeneratorBalanceDataBuilder& WithRampingCoefficient(double coefficient) {
    return Set(_record._rampingCoefficient, coefficient);
  }
  // These modifiers go into the balance's own `_modifierDatas`. The unit targets themselves are
  // separate records, joined by a `GeneratorUnitTargetSequenceDataBuilder`.
  GeneratorBalanceDataBuilder& WithGeneratorUnitTargetModifierDatas(std::vector<ModifierData> modifiers) {
    return Set(_record._modifierDatas, std::move(modifiers));
  }
  // A generator has this one duration, where a collector has an initial and a base one.
  GeneratorBalanceDataBuilder& WithDurationInSeconds(float seconds) {
    return Set(_record._baseDurationInSeconds, seconds);
  }
  // Drops the fraction as the collector's setters do, so 3999 is stored as 3.
  GeneratorBalanceDataBuilder& WithDurationInMilliseconds(Millis duration) {
    return WithDurationInSeconds(WholeSeconds(duration));
  }
  GeneratorBalanceDataBuilder& WithDummyRandomValues(const std::string& currencyId);
};

class GeneratorUnitTargetDataBuilder
    : public StaticDataBuilder<GeneratorUnitTargetDataBuilder, GeneratorUnitTargetData> {
 public:
  GeneratorUnitTargetDataBuilder& WithGeneratorUnitAmount(int amount) {
    return Set(_record._generatorUnitAmount, amount);
  }
  GeneratorUnitTargetDataBuilder& WithRewardId(std::string id) { return Set(_record._rewardId, std::move(id)); }
};

// Refers to its targets by id, so they are built first and their ids passed here.
class GeneratorUnitTargetSequenceDataBuilder
    : public StaticDataBuilder<GeneratorUnitTargetSequenceDataBuilder, GeneratorUnitTargetSequenceData> {
 public:
  GeneratorUnitTargetSequenceDataBuilder& WithGeneratorUnitTargetIds(Ids ids) {
    return Set(_record._generatorUnitTargetIds, std::move(ids));
  }
};

// Puts a collector entity together from two other records. The setters keep those parts in the
// builder and not in the record; they reach the manager when `Complete` runs.
class CollectorEntityDataBuilder : public StaticDataBuilder<CollectorEntityDataBuilder, CollectorEntityData> {
 public:
  CollectorEntityDataBuilder& WithCollectorData(std::shared_ptr<CollectorData> data) {
    return Set(_data, std::move(data));
  }
  CollectorEntityDataBuilder& WithCollectorBalanceData(std::shared_ptr<CollectorBalanceData> data) {
    return Set(_balance, std::move(data));
  }
  CollectorEntityDataBuilder& WithContentSpecific(bool specific) { return Set(_record._isContentSpecific, specific); }

  /// Adds the parts to the manager, without which it throws. Those that were not given are made, once.
  void Complete();

 private:
  // Null until a test gives the part or `Complete` makes it. A part that was made stays here, so a
  // later run of `Complete` uses the same one.
  std::shared_ptr<CollectorData> _data;
  std::shared_ptr<CollectorBalanceData> _balance;
};

// Works like `CollectorEntityDataBuilder`, with a unit target sequence as a third part. A test
// gives just the parts it cares about, as a balance with a known duration, and leaves the rest to
// `Complete`.
class GeneratorEntityDataBuilder : public StaticDataBuilder<GeneratorEntityDataBuilder, GeneratorEntityData> {
 public:
  GeneratorEntityDataBuilder& WithGeneratorData(std::shared_ptr<GeneratorData> data) {
    return Set(_data, std::move(data));
  }
  GeneratorEntityDataBuilder& WithGeneratorBalanceData(std::shared_ptr<GeneratorBalanceData> data) {
    return Set(_balance, std::move(data));
  }
  GeneratorEntityDataBuilder& WithGeneratorUnitTargetSequenceData(
      std::shared_ptr<GeneratorUnitTargetSequenceData> data) {
    return Set(_sequence, std::move(data));
  }
  GeneratorEntityDataBuilder& WithContentSpecific(bool specific) { return Set(_record._isContentSpecific, specific); }

  /// Adds the parts to the manager, without which it throws. Those that were not given are made, once.
  void Complete();

 private:
  std::shared_ptr<GeneratorData> _data;
  std::shared_ptr<GeneratorBalanceData> _balance;
  // Made like the other parts when it is not given, so a test without unit targets need not
  // mention them.
  std::shared_ptr<GeneratorUnitTargetSequenceData> _sequence;
};

}  // namespace qf::cranwork
