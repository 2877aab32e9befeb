/*
 * Takes generators through buying, producing, collecting, automating and adding units, with the
 * test clock as their source of time. Tests add records, start a generator from them and read the
 * outcome from the coins, the saved data and the events heard. Player actions are sent as events
 * that can refuse them, and a refused or failed action must leave the price and the goods as they
 * were. Time away is played by cleaning a generator up, advancing the clock and starting it again.
 */
#include "cranwork/economy/economy_fixture.h"
#include "cranwork/economy/faulty_currency.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using enum GeneratorStateType;
using GeneratorTest = EconomyFixture;

TEST_F(GeneratorTest, IsBoughtProducesWaitsAndIsCollected) {
  AddGenerator("mill")._costToBuy = 30;
  const auto mill = Load<GeneratorEntity>("mill");
  // Before it is initialized a generator throws when asked, rather than answering no.
  EXPECT_THROW((void)mill->CanBuy(), GeneratorException);
  mill->Initialize();
  On<BaseCollectorStateChangedEvent>(
      [&](const auto& e) { heard.push_back(Format("{0}>{1}", int(e.previousState), int(e.currentState))); }, mill);

  // One coin below the price of 30, so the purchase is refused, and automating is refused as well
  // because the generator is not bought.
  coins->Set(29);
  mill->Buy();
  mill->Automate();
  EXPECT_FALSE(mill->IsBought());
  coins->Add(1);
  mill->Buy();
  EXPECT_EQ(coins->Get(), 0);

  clock.IncrementTime(500);
  // 500 ms of a 2000 ms cycle.
  EXPECT_EQ(mill->generatorState()->progress(), 0.25f);
  EXPECT_FALSE(mill->Collect(1));
  // An hour holds many cycles, yet without automation one is finished and paid, and the next
  // starts at the moment of collecting.
  clock.IncrementTime(kHour);
  EXPECT_TRUE(mill->Collect(1));
  EXPECT_EQ(coins->Get(), 100);
  EXPECT_EQ(mill->generatorEntitySavedData().timeStarted(), clock.timestamp());
  EXPECT_THAT(heard, ElementsAre("0>1", "1>2", "2>1"));
  EXPECT_THAT(KeysOf(mill->generatorEntitySavedData()),
              ElementsAre("_timeCreated", "_timeModified", "_isPurchased", "_timeStarted", "_generatorUnit",
                          "_isAutomated", "_generatorUnitTargetHit"));

  // Ascending resets the purchase in the saved data. The cleanup and new start show that the reset
  // is what gets loaded.
  mill->generatorEntitySavedData().Ascend();
  mill->Cleanup(cache);
  EXPECT_EQ(Start("mill")->generatorStateType(), WaitToBuy);
}

TEST_F(GeneratorTest, NeedsItsCardsObtainedAndAtTheirLevel) {
  // One level without requirements, so that the card can be upgraded once and for free.
  Add<UpgradeableCurrencyData>("card")._upgradeLevelDatas = {{}};
  auto& balance = AddGenerator("mill");
  balance._upgradeableCurrencyBuyRequirements = {{"card", 0}};
  balance._upgradeableCurrencyAutomationRequirements = {{"card", 1}};
  const auto mill = Start("mill");
  {
    Reports reports;
    // The card has a record but is not loaded yet, which is reported and counts as not met.
    EXPECT_FALSE(mill->CanBuy());
    EXPECT_THAT(reports.errors, ElementsAre(HasSubstr("Currency id: card not found")));
  }

  const auto card = Load<UpgradeableCurrency>("card");
  // A required level of 0 is not met by the card merely existing: it must have been obtained,
  // which adding one does.
  EXPECT_FALSE(mill->CanBuy());
  card->Add(1);
  mill->Buy();
  EXPECT_FALSE(mill->CanAutomate());
  // Each send answers its event's refusal, and none once it has gone through.
  EXPECT_EQ(mill->Automate(), Refusal::NotNow);
  EXPECT_FALSE(mill->IsAutomated());
  EXPECT_EQ(card->Upgrade(), Refused());
  EXPECT_EQ(card->level(), 1);
  EXPECT_TRUE(mill->CanAutomate());
  EXPECT_EQ(card->Upgrade(), Refusal::NotNow) << "the card has no further level";
  EXPECT_EQ(mill->Automate(), Refused());
  EXPECT_TRUE(mill->IsAutomated());
}

TEST_F(GeneratorTest, IsNotBuiltWithoutItsRecords) {
  Reports reports;
  AddGenerator("mill");
  // Breaks the link to the balance before the first load, so building the entity fails with one
  // report and a null result.
  context.Resolve<IStaticDataManager>().GetData<GeneratorEntityData>("mill")->_generatorBalanceId = "lost";
  EXPECT_EQ(Load<GeneratorEntity>("mill"), nullptr);
  EXPECT_THAT(reports.errors, ElementsAre(HasSubstr("'lost'")));
}

TEST_F(GeneratorTest, PricesEachUnitByItself) {
  AddGenerator("mill", {3});
  const auto mill = StartBought("mill");
  // Five units cost 62 together when one is already owned.
  EXPECT_EQ(economy.GetIncrementGeneratorUnitCost(5, *mill, true), 62);
  EXPECT_THROW((void)economy.GetIncrementGeneratorUnitCost(0, *mill, true), InvalidGeneratorUnitException);
  EXPECT_THROW(mill->IncrementGeneratorUnit(0), InvalidGeneratorUnitException);

  coins->Set(50);
  // A cap of -1 means none, and lower values or 0 allow no units. Otherwise the smaller of the cap
  // and what 50 coins buy counts: 3 for a cap of 3, 4 for a cap of 9.
  for (const auto& [cap, units] : {std::pair{-1, 4}, {-2, 0}, {0, 0}, {3, 3}, {9, 4}}) {
    EXPECT_EQ(economy.GetMaxAffordableUnits(*mill, true, cap), units) << cap;
  }
  // One unit is owned and the target stands at 3, so two are missing.
  EXPECT_EQ(economy.GetAffordableUnitsToNextTarget(*mill, true), 2);
  EXPECT_FALSE(mill->CanIncrementGeneratorUnit(5));

  // A quarter of 62 is 15.5, which leaves 34.5 of the 50 coins. Six units then pay 600, and with
  // the one target passed there is nothing left to aim for.
  ActiveBoost("sale", {ForAll("cost", {0.25})});
  mill->IncrementGeneratorUnit(5);
  EXPECT_EQ(coins->Get(), 34.5);
  EXPECT_EQ(mill->payout(), 600);
  EXPECT_EQ(economy.GetAffordableUnitsToNextTarget(*mill, true), 0);
}

TEST_F(GeneratorTest, APurchaseThatItsEventRefusesChangesNothingAndIsNotHeard) {
  auto& balance = AddGenerator("mill", {3});
  balance._costToBuy = 30;
  balance._costToAutomate = 7;
  const auto mill = Start("mill");
  On<IncrementGeneratorUnitPlayerEvent>([&] { heard.push_back("units"); });
  On<BuyGeneratorPlayerEvent>([&] { heard.push_back("bought"); });
  On<AutomateGeneratorPlayerEvent>([&] { heard.push_back("automated"); });
  // Checks the event without sending it, so asking changes nothing and no handler hears it.
  const auto ask = [&](int units) { return events.Check<IncrementGeneratorUnitPlayerEvent>(mill, units); };

  // Plenty of coins, to show that units are refused because the generator is not bought and not
  // for their price.
  coins->Set(1e9);
  EXPECT_EQ(ask(1), Refusal::NotNow);
  mill->IncrementGeneratorUnit(1);
  coins->Set(0);
  mill->Buy();
  EXPECT_FALSE(mill->IsBought());
  // Buying for 30 leaves 20 coins, enough for one more unit but not for the 62 that five cost.
  coins->Set(50);
  mill->Buy();
  EXPECT_EQ(ask(5), Refusal::CannotAfford);
  EXPECT_EQ(ask(1), std::nullopt);
  mill->IncrementGeneratorUnit(5);
  coins->Set(0);
  mill->Automate();
  EXPECT_EQ(mill->generatorEntitySavedData().generatorUnit(), 1);
  EXPECT_FALSE(mill->IsAutomated());
  // The purchase that went through is the only one heard; the refused calls reached no handler.
  EXPECT_THAT(heard, ElementsAre("bought"));
}

TEST_F(GeneratorTest, AnAutomationGivenItsPriceTakesTheGiftWithItOrNotAtAll) {
  AddGenerator("mill")._costToAutomate = 7;
  const auto mill = StartBought("mill");
  coins->Set(2);
  {
    const Reports reports;
    // A negative gift is invalid and also reported, hence the Reports in this block.
    EXPECT_EQ(events.Check<AutomateGeneratorPlayerEvent>(mill, -1.0), Refusal::Invalid);
  }
  // With 2 coins in hand a gift of 4 makes 6, one short of 7. The refusal must not leave the gift
  // behind, so there are still 2. A gift of 5 makes exactly 7.
  EXPECT_EQ(mill->Automate(4), Refusal::CannotAfford);
  EXPECT_EQ(coins->Get(), 2);
  EXPECT_EQ(mill->Automate(5), Refused());
  EXPECT_TRUE(mill->IsAutomated());
}

TEST_F(GeneratorTest, ACollectionIsRefusedByItsEventOutsideItsStateAndForFewerThanOneCycle) {
  AddGenerator("mill");
  const auto mill = StartBought("mill");
  EXPECT_FALSE(mill->Collect(1)) << "the cycle is running";
  // The cycle is finished now, so the refusals below come from the count and not from the state.
  clock.IncrementTime(2 * kSecond);
  {
    const Reports reports;
    EXPECT_FALSE(mill->Collect(0));
    EXPECT_FALSE(mill->Collect(-1));
  }
  EXPECT_EQ(coins->Get(), 0);
  // The refused calls have not used up the finished cycle.
  EXPECT_TRUE(mill->Collect(1));
  EXPECT_EQ(coins->Get(), 100);
}

TEST_F(GeneratorTest, TheSearchForAffordableUnitsEndsWhenTheyAreFree) {
  auto& balance = AddGenerator("mill");
  balance._baseGeneratorUnitCost = 0;
  balance._rampingCoefficient = 1;
  // Free units never exhaust the coins, so without a limit the search would not end.
  EXPECT_EQ(economy.GetMaxAffordableUnits(*StartBought("mill"), false), Economy::kMaxUncappedUnits);
}

TEST_F(GeneratorTest, UnitTargetsGrantTheirRewardsExceptOnBuyingAndRaiseItsModifiers) {
  Add<CurrencyData>("gems");
  const auto gems = Load<Currency>("gems");
  for (const int amount : {1, 10, 25, 50}) {
    auto& reward = Add<CurrencyRewardData>(Format("mill_reward_{0}", amount));
    reward._currencyId = "gems";
    reward._min = reward._max = amount;
    Load<Reward>(reward.id());
  }
  // Adding zero obtains the gems without changing their amount, so the total at the end comes from
  // rewards alone.
  gems->Add(0);
  AddGenerator("mill", {1, 10, 25, 50}, /*rewarded=*/true)._modifierDatas = {For("mill_data", "payout", {2, 3, 4})};
  On<RewardGrantedEvent>([&](const auto& e) { heard.push_back(e.reward()->instanceId()); });
  On<GeneratorUnitTargetHitEvent>(
      [&](const auto& e) { heard.push_back(Format("{0}>{1}", e.previousIndex, e.newIndex)); });

  const auto mill = StartBought("mill");
  // The unit that comes with buying hits the target at 1. That raises the modifier to its first
  // amount, 2, but grants no reward.
  EXPECT_EQ(mill->payout(), 200);
  coins->Set(1e9);
  // This makes 9 units, below the target at 10, and nothing is heard.
  mill->IncrementGeneratorUnit(8);
  // From 9 to 49 units passes the targets at 10 and 25 at once: each grants its reward, in order,
  // and one event covers the step from index 1 to 3.
  mill->IncrementGeneratorUnit(40);
  EXPECT_THAT(heard, ElementsAre("0>1", "mill_reward_10", "mill_reward_25", "1>3"));
  EXPECT_EQ(gems->Get(), 35);
  // 49 units at 100 each, times the third amount, 4; the target at 50 is not reached.
  EXPECT_EQ(mill->payout(), 49 * 100 * 4);
}

TEST_F(GeneratorTest, AThrowInsideAPurchaseLeavesNeitherThePriceTakenNorTheGoodsGiven) {
  // What is charged, and what is granted, each fail once their own change is made.
  const auto faulty = [&](const std::string& id) {
    Add<FaultyCurrencyData>(id);
    // Loading answers the base type, and the cast reaches the switch that makes it fail.
    const auto currency = std::dynamic_pointer_cast<FaultyCurrency>(Load<Currency>(id));
    currency->Add(0);
    return currency;
  };
  const auto pennies = faulty("pennies");
  const auto gems = faulty("gems");
  auto& reward = Add<CurrencyRewardData>("mill_reward_10");
  reward._currencyId = "gems";
  reward._min = reward._max = 5;
  Load<Reward>(reward.id());
  auto& balance = AddGenerator("mill", {10}, /*rewarded=*/true);
  balance._buyCurrencyId = balance._automateCurrencyId = balance._generatorUnitCurrencyId = "pennies";
  balance._costToBuy = 30;
  balance._costToAutomate = 7;
  const auto mill = Start("mill");
  const auto& saved = mill->generatorEntitySavedData();

  pennies->Set(100);
  // The charge of 30 is made before the throw, so the 100 shows that it was put back. Buying again
  // then succeeds, which it could not from a half-bought state.
  ExpectFailing(*pennies, [&] { mill->Buy(); });
  EXPECT_EQ(pennies->Get(), 100);
  EXPECT_FALSE(mill->IsBought());
  EXPECT_EQ(mill->generatorStateType(), WaitToBuy);
  mill->Buy();
  EXPECT_EQ(pennies->Get(), 70);

  pennies->Set(1000);
  // The tenth unit brings the reward, whose gems arrive before the throw. Price, gems, units and
  // target index must all go back together, or the repeated purchase would charge or grant twice.
  ExpectFailing(*gems, [&] { mill->IncrementGeneratorUnit(9); });
  EXPECT_EQ(pennies->Get(), 1000);
  EXPECT_EQ(gems->Get(), 0);
  EXPECT_EQ(saved.generatorUnit(), 1);
  EXPECT_EQ(saved.generatorUnitTargetHit(), 0);
  mill->IncrementGeneratorUnit(9);
  EXPECT_EQ(gems->Get(), 5);
  EXPECT_EQ(saved.generatorUnit(), 10);

  // Exactly the price, so the second attempt works only if the failed one returned every penny.
  pennies->Set(7);
  ExpectFailing(*pennies, [&] { mill->Automate(); });
  EXPECT_EQ(pennies->Get(), 7);
  EXPECT_FALSE(mill->IsAutomated());
  mill->Automate();
  EXPECT_TRUE(mill->IsAutomated());
}

TEST_F(GeneratorTest, ASequenceMeasuresProgressBetweenTargets) {
  AddGenerator("mill", {10, 25, 50});
  const auto targets = Load<GeneratorUnitTargetSequence>("mill_targets");
  for (const auto& [units, index, progress] :
       {std::tuple{5, 0, 0.5f}, {10, 1, 0.0f}, {20, 1, 2 / 3.0f}, {49, 2, 0.96f}, {50, 3, 1.0f}}) {
    EXPECT_EQ(targets->GetGeneratorUnitTargetIndex(units), index);
    EXPECT_FLOAT_EQ(targets->GetProgression(units), progress);
  }
  // Past the end the amount stays at the last target, while looking up a target outside the list
  // gives null.
  EXPECT_EQ(targets->GetGeneratorUnitTargetAmount(3), 50);
  EXPECT_EQ(targets->GetGeneratorUnitTarget(-1), nullptr);
  EXPECT_EQ(GeneratorUnitTargetSequence("empty", {}).GetGeneratorUnitTarget(0), nullptr);
}

TEST_F(GeneratorTest, AutomatingKeepsARunningCycleAndCollectsAFinishedOne) {
  AddGenerator("mill")._costToAutomate = 7;
  AddGenerator("well");
  const auto well = StartBought("well");
  clock.IncrementTime(1500);
  const auto mill = StartBought("mill");
  // At 3000 ms the well has been waiting since 2000, and the mill, bought at 1500, is halfway
  // through its cycle.
  clock.IncrementTime(1500);

  // The well goes first: its finished cycle pays the 100 from which the mill's 7 are taken.
  well->Automate();
  mill->Automate();
  EXPECT_EQ(coins->Get(), 93);
  EXPECT_FALSE(mill->Collect(1));
  // The mill's cycle ends at 3500, as it would have without automation.
  clock.IncrementTime(500);
  EXPECT_EQ(coins->Get(), 193);
  // The well began a new cycle when it was automated at 3000, so it pays at 5000 and not one
  // millisecond sooner.
  clock.IncrementTime(1499);
  EXPECT_EQ(coins->Get(), 193);
  clock.IncrementTime(1);
  EXPECT_EQ(coins->Get(), 293);
}

TEST_F(GeneratorTest, ShortCyclesArePaidInBatchesAndTimeAwayInOneGo) {
  AddGenerator("mill")._baseDurationInSeconds = 0.12f;
  const auto mill = StartBought("mill");
  mill->Automate();
  On<CollectFromGeneratorPlayerEvent>([&](const auto& e) { heard.push_back(ToText(e.count)); });

  clock.IncrementTime(150);
  // One cycle of 120 ms is over and 30 ms of the next have passed, yet nothing has been paid for
  // the first.
  EXPECT_FLOAT_EQ(mill->generatorState()->progress(), 0.25f);
  // At 600 ms five cycles are complete and are paid together.
  clock.IncrementTime(450);
  mill->Cleanup(cache);
  clock.IncrementTime(10 * kMinute + 70);

  // 600,070 ms away make 5000 cycles of 120 ms and leave 70, which the running cycle keeps as its
  // progress.
  EXPECT_EQ(Start("mill")->generatorEntitySavedData().timeStarted(), clock.timestamp() - 70);
  clock.IncrementTime(530);
  EXPECT_THAT(heard, ElementsAre("5", "5000", "5"));
  // 5010 cycles at 100 each.
  EXPECT_EQ(coins->Get(), 501'000);
}

TEST_F(GeneratorTest, AShorterDurationCanEndTheRunningCycle) {
  AddGenerator("mill");
  const auto mill = StartBought("mill");
  clock.IncrementTime(1200);
  // Aimed at another generator, so the cycle keeps its length.
  ActiveBoost("elsewhere", {For("well_data", "speed", {2})});
  EXPECT_EQ(mill->generatorStateType(), Produce);
  // Halves the cycle to 1000 ms, of which 1200 have already passed, so it ends without the clock
  // moving.
  ActiveBoost("rush", {For("mill_data", "speed", {2})});
  EXPECT_EQ(mill->generatorStateType(), WaitToCollect);
}

TEST_F(GeneratorTest, HandlersMayAutomateOrRemoveGeneratorsWhileTheClockRuns) {
  for (const char* id : {"mill", "well", "kiln"}) AddGenerator(id);
  StartBought("mill")->Automate();
  const auto well = StartBought("well");
  const auto kiln = StartBought("kiln");
  // Weak, so that the test itself does not keep the mill alive; its expiry below shows that the
  // cleanup and the subscription do not either.
  const std::weak_ptr mill = Load<GeneratorEntity>("mill");
  On<CollectFromGeneratorPlayerEvent>(
      [&](const auto& e) {
        // Removes the generator whose event is being handled, and changes two others that are due
        // at the same tick.
        e.generatorEntity()->Cleanup(cache);
        well->Automate();
        kiln->Cleanup(cache);
      },
      mill.lock());

  clock.IncrementTime(2000);
  EXPECT_TRUE(mill.expired());
  EXPECT_EQ(well->generatorStateType(), AutoCollect);
  EXPECT_EQ(kiln->generatorState(), nullptr);
  // The mill and the well pay 100 each. The kiln, removed before it was collected, pays nothing.
  EXPECT_EQ(coins->Get(), 200);
}

}  // namespace
}  // namespace qf::cranwork
