/*
 * Enters the progression records in the registry, grouped into contents and live events, rewards,
 * currency goals and generator goals. A new kind of record has to be added here before data can
 * name it by type.
 */
#include "cranwork/progression/records.h"

#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"

namespace qf::cranwork {

void AddProgressionRecords(RecordRegistry& registry) {
  registry.Add<ContentData, StageData, EventContentData, EventSettingsData, MilestoneData, TimerTrunkData>();
  // Only the concrete rewards are entered, not their bases `RewardData` and `RangeRewardData`.
  // Parts such as `GachaItem` and `AscensionRewardGroup` are absent too, because they are read as
  // fields of the record that holds them.
  registry.Add<CurrencyRewardData, GachaRewardData, RandomTagsCurrencyRewardData, AscensionRewardData>();
  registry.Add<CollectCurrencyTypeGoalData, CollectCurrenciesWithTagsGoalData, CollectUpgradeableCurrencyTypeGoalData,
               DynamicCollectCurrencyTypeGoalData, DynamicCollectCurrenciesWithTagsGoalData, SpendCurrencyTypeGoalData,
               SpendCurrenciesWithTagsGoalData, UpgradeAnyCurrencyGoalData, UpgradeCurrenciesWithTagsGoalData,
               GetUpgradesForCurrencyTypeGoalData, MakeAnyTradeGoalData, MakeTradeTypeGoalData,
               CollectRewardTypeGoalData>();
  // The generator goals come from their own header and form a separate call, but go into the same
  // registry as the goals above.
  registry.Add<AutomateGeneratorTypeGoalData, AutomateGeneratorsGoalData, BuyGeneratorTypeGoalData,
               CollectFromGeneratorTypeGoalData, GetGeneratorUnitsForAllGeneratorsGoalData,
               GetGeneratorUnitsForGeneratorsGoalData, GetGeneratorUnitsForGeneratorTypeGoalData,
               GetTotalGeneratorUnitsGoalData, HitGeneratorUnitTargetsGoalData>();
}

}  // namespace qf::cranwork
