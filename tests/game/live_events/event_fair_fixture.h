/*
 * Holds two JSON documents as string constants, linked to each other only by the ids inside them.
 * The first describes the event and names its stage; that stage lists a generator entity which the
 * second defines, along with the balance, generator, character and card records behind it. Nothing
 * here parses the text or checks the links, so an id renamed in one string must be renamed in the
 * other. As raw literals, both end at the first closing parenthesis followed by a double quote, so
 * that pair can't occur inside the JSON.
 */
#pragma once

// A live event of one stand with its own glow and cards, "fair", small enough to enter in a test. Its stand and
// cards live in the stage's file. It borrows the main game's art and store.
namespace qf::game::fixture {

// The starting amount of 5 appears in both the content and the stage record, and either equals the
// stand's _costToBuy of 5 in kFairStage; raise that price alone and neither covers it. The
// milestone's reward id is given twice as well, in its own record and in the settings'
// _milestoneRewards, so change both together. Equal _min and _max fix the reward at 5. The
// duration, 28800 seconds, is 8 hours.
inline constexpr const char* kFairContent = R"(
{
  "IContentData": [
    {"$type": "EventContentData", "_id": "event_fair", "_stageIds": ["event_fair_stage"],
     "_milestoneDataIds": ["event_fair_milestone_1"],
     "_startingCurrencyAmounts": [{"currencyId": "event_fair_idle_currency", "currencyAmount": 5}]}
  ],
  "IContentResourcesData": [
    {"$type": "ContentResourcesData", "_id": "event_fair", "_soundtrackResource": "music_ingame",
     "_loadingScreenBackground": "loading_background", "_worldCameraColor": "#2b3596",
     "_bottomMapResource": "bmap_default", "_topMapResource": "tmap_default"}
  ],
  "ICurrencyData": [
    {"$type": "OrvikCurrencyData", "_id": "event_fair_idle_currency", "_resource": "glow",
     "_tagIds": ["tag_idle_currency"], "_isContentSpecific": true, "_defaultAvailable": true}
  ],
  "IMilestoneData": [
    {"$type": "MilestoneData", "_id": "event_fair_milestone_1", "_currencyId": "event_fair_idle_currency",
     "_targetAmount": 1000000, "_rewardId": "event_fair_reward_acorns"}
  ],
  "IRewardData": [
    {"$type": "EventCurrencyRewardData", "_id": "event_fair_reward_acorns", "_currencyId": "soft_currency",
     "_min": 5, "_max": 5}
  ],
  "IEventSettingsData": [
    {"$type": "OrvikEventSettingsData", "_id": "event_fair_settings", "_eventContentId": "event_fair",
     "_claimInContentId": "main_game",
     "_milestoneRewards": [{"_milestoneId": "event_fair_milestone_1", "_rewardId": "event_fair_reward_acorns"}],
     "_eventDurationInSeconds": 28800}
  ],
  "IStageData": [
    {"$type": "OrvikStageData", "_id": "event_fair_stage", "_storeId": "store_001",
     "_startCurrencyId": "event_fair_idle_currency", "_startCurrencyAmount": 5,
     "_generatorEntityIds": ["event_fair_stage_generator_01"], "_numberOfGoalsRequired": 0, "_goalDataSequences": []}
  ]
}
)";

// The entity record joins the stand to its balance by id, and the generator and character records
// each name their card. Both cards list themselves as the upgrade requirement, 2 copies each. At
// base values, 1 glow per 2 seconds makes 14400 over the event's 28800 seconds, far below the
// milestone's 1000000, so a test shouldn't expect base output alone to reach it.
inline constexpr const char* kFairStage = R"(
{
  "IGeneratorBalanceData": [
    {"$type": "GeneratorBalanceData", "_id": "event_fair_stage_balance_01", "_costToBuy": 5,
     "_buyCurrencyId": "event_fair_idle_currency", "_baseGeneratorUnitCost": 4, "_rampingCoefficient": 1.15,
     "_generatorUnitCurrencyId": "event_fair_idle_currency", "_basePayout": 1, "_baseDurationInSeconds": 2,
     "_payoutCurrencyId": "event_fair_idle_currency", "_costToAutomate": 30,
     "_automateCurrencyId": "event_fair_idle_currency"}
  ],
  "IGeneratorData": [
    {"$type": "OrvikGeneratorData", "_id": "event_fair_generator_01", "_resource": "dumpling_stall",
     "_associatedCurrencyIds": ["event_fair_generator_card_01"], "_associatedCharacterIds": ["event_fair_character_01a"]}
  ],
  "ICharacterData": [
    {"$type": "OrvikCharacterData", "_id": "event_fair_character_01a", "_contentId": "event_fair",
     "_associatedCurrencyIds": ["event_fair_character_card_01a"]}
  ],
  "IUpgradeableCurrencyData": [
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "event_fair_generator_card_01", "_resource": "dumpling_stall",
     "_rarityId": "rarity_generator", "_tagIds": ["tag_generator_card", "tag_upgradeable_currency"],
     "_contentId": "event_fair",
     "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "event_fair_generator_card_01",
                                                       "_requiredAmount": 2}]}]},
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "event_fair_character_card_01a", "_resource": "character_card_puddock.standard",
     "_rarityId": "rarity_common", "_tagIds": ["tag_character_card", "tag_upgradeable_currency"],
     "_contentId": "event_fair",
     "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "event_fair_character_card_01a",
                                                       "_requiredAmount": 2}]}]}
  ],
  "IGeneratorEntityData": [
    {"$type": "GeneratorEntityData", "_id": "event_fair_stage_generator_01",
     "_generatorDataId": "event_fair_generator_01",
     "_generatorUnitTargetSequenceId": "unit_targets", "_generatorBalanceId": "event_fair_stage_balance_01"}
  ]
}
)";

}  // namespace qf::game::fixture
