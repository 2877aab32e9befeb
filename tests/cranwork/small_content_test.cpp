/*
 * Plays a tiny two-stage village through an ascension and compares its state, written as one line
 * of text, after each leg. The fixture launches a headless game from JSON, moves the device clock
 * and the frames together, and can quit and relaunch against the same folder and clock.
 * Currencies, stage, mill and goals are looked up anew on each access, because an ascension
 * changes the current stage and a restart replaces the whole game. Launch has to come before any
 * of these lookups.
 */
#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/records.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/records.h"
#include "cranwork/progression/stage.h"
#include "cranwork/testing/headless_game.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf::cranwork {
namespace {

// Two stages with one mill each. The miller's card doubles its payout at level 1.
constexpr const char* kVillage = R"({
  "_contentData": {"$type": "ContentData", "_id": "village", "_stageIds": ["spring", "summer"],
                   "_startingCurrencyAmounts": [{"currencyId": "gems", "currencyAmount": 5}]},
  "_currencyData": [{"$type": "CurrencyData", "_id": "gold"}, {"$type": "CurrencyData", "_id": "gems"}],
  "_upgradeableCurrencyData": [{
    "$type": "UpgradeableCurrencyData", "_id": "miller",
    "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "miller", "_requiredAmount": 2}]}],
    "_upgradeableCurrencyModifierDatas": [{"_modifiableId": "mill", "_modifierCategoryId": "pay", "_amounts": [1, 2]}]}],
  "_modifierCategoryData": [{"$type": "GeneratorPayoutModifierCategoryData", "_id": "pay", "_operation": "*"}],
  "_generatorData": [{"$type": "GeneratorData", "_id": "mill"}],
  "_generatorUnitTargetSequenceData": [{"$type": "GeneratorUnitTargetSequenceData", "_id": "no_targets"}],
  "_generatorBalanceData": [{
    "$type": "GeneratorBalanceData", "_id": "mill_balance", "_baseDurationInSeconds": 2,
    "_buyCurrencyId": "gold", "_costToBuy": 10, "_payoutCurrencyId": "gold", "_basePayout": 6,
    "_generatorUnitCurrencyId": "gold", "_baseGeneratorUnitCost": 4, "_rampingCoefficient": 1,
    "_automateCurrencyId": "gems", "_costToAutomate": 1}],
  "_generatorEntityData": [
    {"$type": "GeneratorEntityData", "_id": "spring_mill", "_generatorDataId": "mill",
     "_generatorBalanceId": "mill_balance", "_generatorUnitTargetSequenceId": "no_targets"},
    {"$type": "GeneratorEntityData", "_id": "summer_mill", "_generatorDataId": "mill",
     "_generatorBalanceId": "mill_balance", "_generatorUnitTargetSequenceId": "no_targets"}],
  "_rewardData": [
    {"$type": "CurrencyRewardData", "_id": "cards", "_currencyId": "miller", "_min": 3, "_max": 3},
    {"$type": "CurrencyRewardData", "_id": "prize", "_currencyId": "gems", "_min": 20, "_max": 20}],
  "_goalData": [
    {"$type": "AutomateGeneratorsGoalData", "_id": "automate", "_amount": 1, "_rewardId": "cards"},
    {"$type": "UpgradeAnyCurrencyGoalData", "_id": "upgrade", "_amount": 1},
    {"$type": "BuyGeneratorTypeGoalData", "_id": "buy", "_amount": 1, "_generatorId": "mill"},
    {"$type": "CollectCurrencyTypeGoalData", "_id": "earn", "_amount": 1000, "_currencyId": "gold"}],
  "_stageData": [
    {"$type": "StageData", "_id": "spring", "_startCurrencyId": "gold", "_startCurrencyAmount": 10,
     "_generatorEntityIds": ["spring_mill"], "_goalDataSequences": [{"_goalIds": ["automate", "upgrade"]}],
     "_numberOfGoalsRequired": 2, "_ascensionRewardId": "prize"},
    {"$type": "StageData", "_id": "summer", "_startCurrencyId": "gold", "_startCurrencyAmount": 15,
     "_generatorEntityIds": ["summer_mill"], "_goalDataSequences": [{"_goalIds": ["buy", "earn"]}],
     "_numberOfGoalsRequired": 2}]
})";

struct SmallContentTest : testing::Test {
  void Launch() {
    // The registry lives only as long as this call, so it serves the reading of the JSON and
    // nothing later.
    RecordRegistry types;
    AddEconomyRecords(types);
    AddProgressionRecords(types);
    game.emplace(outside, folder.path(),
                 std::vector{FromJson<EntitiesDatabase>(Json::Parse(kVillage), {.types = &types, .strict = true})});
  }

  void Restart(double secondsAway) {
    // The quit must reach the game while it still exists. Time then passes with no game running,
    // and the next one has only folder and outside to start from.
    outside.listener.SendApplicationQuit();
    game.reset();
    outside.deviceClock.Advance(secondsAway);
    Launch();
  }

  void Wait(int seconds) {
    for (int frame = 0; frame < seconds * 4; ++frame) {
      // A quarter has an exact binary form, so the eight frames of Wait(2) add up to precisely one
      // two-second mill cycle.
      outside.deviceClock.Advance(0.25);
      outside.listener.SendUpdate();
    }
  }

  CurrencyManager& currencies() { return game->context().Resolve<CurrencyManager>(); }
  Content& content() { return game->context().Resolve<Content>(); }
  Stage& stage() { return *content().currentStage(); }
  // Either stage lists one generator entity, so index 0 is spring_mill at first and summer_mill
  // after the ascension.
  GeneratorEntity& mill() { return *stage().generatorEntities().at(0); }
  UpgradeableCurrency& miller() { return *currencies().GetUpgradeableCurrency("miller"); }
  // Either stage has a single goal sequence, so slot 0 holds its current goal. One must be active,
  // as the result is dereferenced.
  void Claim() { stage().ClaimGoal(*stage().GetActiveGoal(0)); }

  // Takes in stored amounts as well as derived ones such as the payout, so comparing it across a
  // restart covers both.
  std::string State() {
    const auto goal = stage().GetActiveGoal(0);
    return Format("{0}: gold {1}, gems {2}, cards {3} at level {4}, mill x{5} pays {6}{7}, goal {8}",
                  content().currentStageId(), currencies().GetCurrencyAmount("gold"),
                  currencies().GetCurrencyAmount("gems"), miller().Get(), miller().level(),
                  mill().generatorEntitySavedData().generatorUnit(), mill().payout(),
                  mill().IsAutomated() ? " by itself" : "",
                  goal ? Format("{0} {1}", goal->instanceId(), goal->currentProgression()) : "none");
  }

  LogCapture log;
  TempFolder folder;
  DummyOutside outside;
  // Declared last and so destroyed first, while the outside, the folder and the log it was
  // launched with still exist.
  std::optional<HeadlessGame> game;
};

TEST_F(SmallContentTest, IsPlayedThroughAnAscensionAndFoundAsItWasAfterARestart) {
  Launch();
  mill().Buy();
  Wait(2);
  ASSERT_TRUE(mill().Collect(1));
  mill().IncrementGeneratorUnit(1);
  mill().Automate();
  Wait(4);
  // Gold is 10 - 10 for the mill + 6 collected - 4 for the second unit + 2 automatic cycles of 12
  // = 26. Gems are 5 - 1 for the automation.
  EXPECT_EQ(State(), "spring: gold 26, gems 4, cards 0 at level 0, mill x2 pays 12 by itself, goal automate 1");

  Claim();
  // Needs the claim before it, which pays 3 cards; this spends 2 of them and fulfils the goal that
  // has moved up, ready for the next claim.
  miller().Upgrade();
  Claim();
  Wait(2);
  Restart(0);
  // Level 1 doubles the 2 x 6 to 24, and one cycle at that rate lifts gold from 26 to 50. With
  // both goals claimed, slot 0 is empty.
  EXPECT_EQ(State(), "spring: gold 50, gems 4, cards 1 at level 1, mill x2 pays 24 by itself, goal none");

  ASSERT_TRUE(stage().CanAscend());
  content().BeginAscension();
  content().AdvanceStage();
  // Gold starts over at summer's 15 and the mill at no units, while gems gain the prize of 20 and
  // the card and its level stay.
  EXPECT_EQ(State(), "summer: gold 15, gems 24, cards 1 at level 1, mill x0 pays 0, goal buy 0");

  mill().Buy();
  Claim();
  mill().Automate();
  Wait(3);
  const std::string before = State();
  // Three seconds are one and a half cycles, so one payout of 6 x 2 arrives: 15 - 10 + 12 = 17.
  // The goal counts that 12 but not the starting gold.
  EXPECT_EQ(before, "summer: gold 17, gems 23, cards 1 at level 1, mill x1 pays 12 by itself, goal earn 12");
  Restart(0);
  EXPECT_EQ(State(), before);
  // Ascending leaves no save of the stage that was left behind.
  EXPECT_FALSE(std::filesystem::exists(Context::SaveRoot(folder.path()) / "village_spring.json"));
  EXPECT_TRUE(std::filesystem::exists(Context::SaveRoot(folder.path()) / "village_summer.json"));

  // The cycle was half done, so 59 seconds away finish 30.
  Restart(59);
  // Those 30 cycles pay 12 each, so 360 goes on top of both the 17 gold and the goal's 12.
  EXPECT_EQ(State(), "summer: gold 377, gems 23, cards 1 at level 1, mill x1 pays 12 by itself, goal earn 372");
  // The log outlives each game, so this speaks for all four launches.
  EXPECT_THAT(log.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace qf::cranwork
