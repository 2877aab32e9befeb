/*
 * Gives tests one place to reach the builders of economy and progression data and of a whole
 * context. A and An hold nothing but type aliases, so A::TagData() constructs a TagDataBuilder and
 * no object of A is ever needed. Options of the shared bases change that builder in place and hand
 * back a reference to it; Build, or a conversion to the built type, then yields the result. A
 * static record is added to a static-data manager only if the chain names one before Build. The
 * two structs keep no state of their own.
 */
#pragma once

#include <memory>

#include "cranwork/testing/dummy_context.h"
#include "cranwork/testing/economy_builders.h"
#include "cranwork/testing/progression_builders.h"

// Design data assembled in code, in chains that read like a phrase:
//
//     const auto gold = A::CurrencyData().WithId("gold").WithStaticDataManager(staticData).Build();
namespace qf::cranwork {

// Needs no options, as a DummyContext binds itself in its constructor. Each Build makes another
// context with its own clock, listener and random source, so moving the time of one leaves the
// others where they were. The caller owns the result.
struct DummyContextBuilder {
  /// Already bound.
  [[nodiscard]] std::unique_ptr<DummyContext> Build() const { return std::make_unique<DummyContext>(); }
  // Lets the builder stand where a unique_ptr to DummyContext is expected, as in a declaration of
  // that type or an argument. A variable declared with auto keeps the builder instead, and a
  // unique_ptr to Context cannot be initialised this way, since the pointer type would have to
  // change as well; both cases need Build.
  operator std::unique_ptr<DummyContext>() const { return Build(); }
};

// An alias that takes the name of the record it builds hides that record inside this struct. That
// is why a record given as a template argument is written with cranwork:: in front: unqualified,
// the name would change its meaning within the class, which the language forbids. Goals that can
// be filled in alike share one template, as BuyGeneratorTypeGoalData and
// CollectFromGeneratorTypeGoalData share GeneratorTypeGoalDataBuilder. Two names depart from the
// pattern: MilestoneRewardPairs stands for MilestoneRewardPairBuilder, and TimerTrunkDataBuilder
// keeps its suffix.
struct A {
  using AscensionRewardData = AscensionRewardDataBuilder;
  using AscensionRewardGroup = AscensionRewardGroupBuilder;
  using BoostData = BoostDataBuilder;
  using BuyGeneratorTypeGoalData = GeneratorTypeGoalDataBuilder<cranwork::BuyGeneratorTypeGoalData>;
  using CharacterData = CharacterDataBuilder;
  using CollectCurrenciesWithTagsGoalData = TaggedGoalDataBuilder<cranwork::CollectCurrenciesWithTagsGoalData>;
  using CollectCurrencyTypeGoalData = CurrencyTypeGoalDataBuilder<cranwork::CollectCurrencyTypeGoalData>;
  using CollectFromGeneratorTypeGoalData = GeneratorTypeGoalDataBuilder<cranwork::CollectFromGeneratorTypeGoalData>;
  using CollectRewardTypeGoalData = CollectRewardTypeGoalDataBuilder;
  using CollectUpgradeableCurrencyTypeGoalData = CollectUpgradeableCurrencyTypeGoalDataBuilder;
  using CollectorBalanceData = CollectorBalanceDataBuilder;
  using CollectorData = CollectorDataBuilder;
  using CollectorEntityData = CollectorEntityDataBuilder;
  using CollectorPayoutModifierCategoryData =
      ModifierCategoryDataBuilder<cranwork::CollectorPayoutModifierCategoryData>;
  using CollectorSpeedModifierCategoryData = ModifierCategoryDataBuilder<cranwork::CollectorSpeedModifierCategoryData>;
  using ContentData = ContentDataBuilder;
  using CurrencyAmount = CurrencyAmountBuilder;
  using CurrencyData = CurrencyDataBuilder;
  using CurrencyRewardData = CurrencyRewardDataBuilder;
  using DummyContext = DummyContextBuilder;
  using DynamicCollectCurrenciesWithTagsGoalData =
      TaggedGoalDataBuilder<cranwork::DynamicCollectCurrenciesWithTagsGoalData>;
  using DynamicCollectCurrencyTypeGoalData = CurrencyTypeGoalDataBuilder<cranwork::DynamicCollectCurrencyTypeGoalData>;
  using EventContentData = EventContentDataBuilder;
  using EventSettingsData = EventSettingsDataBuilder;
  using GachaItem = GachaItemBuilder;
  using GachaRewardData = GachaRewardDataBuilder;
  using GachaSlot = GachaSlotBuilder;
  using GeneratorBalanceData = GeneratorBalanceDataBuilder;
  using GeneratorData = GeneratorDataBuilder;
  using GeneratorEntityData = GeneratorEntityDataBuilder;
  using GeneratorPayoutModifierCategoryData =
      ModifierCategoryDataBuilder<cranwork::GeneratorPayoutModifierCategoryData>;
  using GeneratorSpeedModifierCategoryData = ModifierCategoryDataBuilder<cranwork::GeneratorSpeedModifierCategoryData>;
  using GeneratorUnitCostModifierCategoryData =
      ModifierCategoryDataBuilder<cranwork::GeneratorUnitCostModifierCategoryData>;
  using GeneratorUnitTargetData = GeneratorUnitTargetDataBuilder;
  using GeneratorUnitTargetSequenceData = GeneratorUnitTargetSequenceDataBuilder;
  using GetGeneratorUnitsForAllGeneratorsGoalData =
      PlainGoalDataBuilder<cranwork::GetGeneratorUnitsForAllGeneratorsGoalData>;
  using GetGeneratorUnitsForGeneratorTypeGoalData =
      GeneratorTypeGoalDataBuilder<cranwork::GetGeneratorUnitsForGeneratorTypeGoalData>;
  using GetGeneratorUnitsForGeneratorsGoalData = GetGeneratorUnitsForGeneratorsGoalDataBuilder;
  using GetTotalGeneratorUnitsGoalData = PlainGoalDataBuilder<cranwork::GetTotalGeneratorUnitsGoalData>;
  using GetUpgradesForCurrencyTypeGoalData = CurrencyTypeGoalDataBuilder<cranwork::GetUpgradesForCurrencyTypeGoalData>;
  using GoalDataSequence = GoalDataSequenceBuilder;
  using HitGeneratorUnitTargetsGoalData = PlainGoalDataBuilder<cranwork::HitGeneratorUnitTargetsGoalData>;
  using MakeAnyTradeGoalData = PlainGoalDataBuilder<cranwork::MakeAnyTradeGoalData>;
  using MakeTradeTypeGoalData = MakeTradeTypeGoalDataBuilder;
  using MilestoneData = MilestoneDataBuilder;
  using MilestoneRewardPairs = MilestoneRewardPairBuilder;
  using ModifierData = ModifierDataBuilder;
  using RandomTagsCurrencyRewardData = RandomTagsCurrencyRewardDataBuilder;
  using RarityData = RarityDataBuilder;
  using SpendCurrenciesWithTagsGoalData = TaggedGoalDataBuilder<cranwork::SpendCurrenciesWithTagsGoalData>;
  using SpendCurrencyTypeGoalData = CurrencyTypeGoalDataBuilder<cranwork::SpendCurrencyTypeGoalData>;
  using StageData = StageDataBuilder;
  using TagConsumerData = TagConsumerDataBuilder;
  using TagData = TagDataBuilder;
  using TimedBoostData = TimedBoostDataBuilder;
  using TimerTrunkDataBuilder = cranwork::TimerTrunkDataBuilder;
  using TradeData = TradeDataBuilder;
};

// Not a full copy of A. AscensionRewardData and AscensionRewardGroup are in both structs and give
// the same builders; the other names here, such as ExchangeRateData, are missing from A, while
// EventContentData and EventSettingsData are found only there. An alias added to one struct does
// not appear in the other.
struct An {
  using AscensionPowerModifierCategoryData = ModifierCategoryDataBuilder<cranwork::AscensionPowerModifierCategoryData>;
  using AscensionRewardData = AscensionRewardDataBuilder;
  using AscensionRewardGroup = AscensionRewardGroupBuilder;
  using AutomateGeneratorTypeGoalData = GeneratorTypeGoalDataBuilder<cranwork::AutomateGeneratorTypeGoalData>;
  using AutomateGeneratorsGoalData = PlainGoalDataBuilder<cranwork::AutomateGeneratorsGoalData>;
  using ExchangeRateData = ExchangeRateDataBuilder;
  using UpgradeAnyCurrencyGoalData = PlainGoalDataBuilder<cranwork::UpgradeAnyCurrencyGoalData>;
  using UpgradeCurrenciesWithTagsGoalData = UpgradeCurrenciesWithTagsGoalDataBuilder;
  using UpgradeLevelData = UpgradeLevelDataBuilder;
  using UpgradeRequirement = UpgradeRequirementBuilder;
  using UpgradeableCurrencyData = UpgradeableCurrencyDataBuilder;
};

}  // namespace qf::cranwork
