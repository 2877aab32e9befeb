/*
 * Checks the goals of a stage: what each kind counts, how it sets its target, and how a claim pays
 * its reward. The helpers put each goal in its own slot, either active at once or behind a gate
 * goal, so that the world can be changed before the goal first looks at it. The tests then cause
 * gains, upgrades, trades or generator growth and compare the progress of the slots as one string.
 * Beginning the stage again stands for a restart, after which goals have to be fetched anew.
 */
#include "cranwork/economy/faulty_currency.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/progression/reward_manager.h"

namespace qf::cranwork {
namespace {

struct GoalTest : ProgressionFixture {
  /// Starts a stage with each goal in a slot of its own.
  void StartWith(auto&&... goals) { StartStage({GoalDataSequence{{Add(goals)}}...}); }

  /// Starts a stage in which the goals wait until `Unleash`, so that a test can prepare the world.
  void StartWaiting(auto&&... goals) {
    // Each slot gets a gate of its own, a goal met by one trade. The real goal comes second in the
    // sequence and becomes active once the gate is claimed.
    const auto gate = [&] { return Add(A::MakeAnyTradeGoalData()); };
    StartStage({GoalDataSequence{{gate(), Add(goals)}}...});
  }

  // A single exchange meets the gates in all slots at once, and claiming them brings up the
  // waiting goals. It is meant for a stage begun with StartWaiting, where the active goals are
  // still the gates.
  void Unleash() {
    Exchange();
    for (int slot = 0; slot < stage().numGoalSlots(); ++slot) stage().ClaimGoal(*stage().GetActiveGoal(slot));
  }

  // Zero amounts count as a trade but leave the balances of gold and gems unchanged.
  void Exchange() { events.Send<MakeExchangePlayerEvent>(CurrencyAmount{"gold", 0}, CurrencyAmount{"gems", 0}); }
  void Upgrade(const char* card) { currencies.GetUpgradeableCurrency(card)->Upgrade(); }

  /// "progress/target" of each slot.
  std::string Progress() {
    std::string text;
    for (const auto& goal : stage().activeGoals()) {
      text += Format(" {0}/{1}", goal->currentProgression(), goal->goalSavedData().targetProgression());
    }
    // Drops the leading space. With no active goal the text is empty and substr throws
    // std::out_of_range.
    return text.substr(1);
  }
};

TEST_F(GoalTest, CollectingCountsGainsAndSpendingCountsLosses) {
  // The targets of 99 are out of reach, so no goal stops counting during the test.
  StartWith(A::CollectCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(99),
            A::CollectCurrenciesWithTagsGoalData().WithTags({"money"}).WithAmount(99),
            A::CollectCurrenciesWithTagsGoalData().WithTags({"card", "smith"}).WithTargetAll(true).WithAmount(99),
            A::CollectUpgradeableCurrencyTypeGoalData().WithCurrencyId("miner").WithAmount(99),
            A::CollectUpgradeableCurrencyTypeGoalData().WithAny(true).WithAmount(99),
            A::SpendCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(99),
            A::SpendCurrenciesWithTagsGoalData().WithTags({"money"}).WithAmount(99));
  for (const auto& [id, amount] :
       {std::pair{"gold", 20}, {"gold", -5}, {"gems", 7}, {"gems", -1}, {"smith", 2}, {"miner", 1}}) {
    Gain(id, amount);
  }
  // Gains and losses are not netted: gold counts 20 collected and 5 spent, not 15. Gold and gems
  // share the money tag, giving 20 + 7 = 27 and 5 + 1 = 6. With all tags required only smith
  // qualifies, while any card counts 2 + 1 = 3.
  EXPECT_EQ(Progress(), "20/99 27/99 2/99 1/99 3/99 5/99 6/99");
}

TEST_F(GoalTest, ProgressSurvivesARestartAndStopsOnceTheTargetIsPassed) {
  StartWith(A::CollectCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(10));
  Gain("gold", 4);
  // The stage is begun again before the goal is fetched, so the 4 of 10 below comes from the saved
  // record.
  BeginStage();
  const auto goal = stage().GetActiveGoal(0);
  EXPECT_FLOAT_EQ(goal->normalizedProgress(), 0.4f);
  EXPECT_FALSE(goal->canClaim());

  Gain("gold", 8);
  // The gain of 8 is counted in full, to 12, although the target is 10. After that the goal is
  // met, so these 100 are ignored and the record stays at 12.
  Gain("gold", 100);
  EXPECT_TRUE(goal->canClaim());
  EXPECT_EQ(goal->normalizedProgress(), 1);
  EXPECT_THAT(OwnFields(goal->goalSavedData()),
              testing::StartsWith(R"({"_progression":12.0,"_targetProgression":10.0,"_rewardSeed":)"));
}

TEST_F(GoalTest, ADynamicTargetIsFixedOnceFromTheAutomatedGeneratorsOrElseTheMeanOfTheBought) {
  StartWaiting(A::DynamicCollectCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(10),
               A::DynamicCollectCurrenciesWithTagsGoalData().WithTags({"money"}).WithAmount(10));
  Grow("mine_1", 1);
  Grow("mine_2", 3);
  // Only the farm is automated. The money goal takes its target from it, while the gold goal falls
  // back on the mean of the two bought mines.
  Grow("farm_1", 1).Automate();
  Unleash();
  EXPECT_EQ(Progress(), "0/40 0/30");

  // A larger, automated mine would give other targets if they were worked out again, but the
  // restart keeps 40 and 30.
  Grow("mine_1", 9).Automate();
  BeginStage();
  Gain("gems", 5);
  EXPECT_EQ(Progress(), "0/40 5/30");
  EXPECT_EQ(stage().GetActiveGoal(0)->targetProgression(), 40);
}

TEST_F(GoalTest, CardGoalsCountUpgradesOrFollowALevel) {
  StartWaiting(An::UpgradeAnyCurrencyGoalData().WithAmount(5),
               An::UpgradeCurrenciesWithTagsGoalData().WithTags({"smith"}).WithAmount(2),
               A::GetUpgradesForCurrencyTypeGoalData().WithCurrencyId("smith").WithAmount(3));
  // This upgrade comes before the goals are active. The two that count upgrades start from 0
  // regardless, but the one that follows the level of smith starts at 1.
  Upgrade("smith");
  Unleash();
  EXPECT_EQ(Progress(), "0/5 0/2 1/3");
  Upgrade("smith");
  Upgrade("miner");
  EXPECT_EQ(Progress(), "2/5 1/2 2/3");
}

TEST_F(GoalTest, TradeAndRewardGoalsCountTheirOwn) {
  Add(An::ExchangeRateData().WithId("par"));
  for (const char* id : {"swap", "other"}) {
    Add(A::TradeData().WithId(id).WithExchangeRateId("par").WithInputCurrencyTagIds({"money"}).WithOutputCurrencyTagIds(
        {"money"}));
  }
  StartWith(A::MakeAnyTradeGoalData().WithAmount(3).WithRewardId("gem"),
            A::MakeTradeTypeGoalData().WithTradeId("swap").WithAmount(9),
            A::CollectRewardTypeGoalData().WithTargetRewardId("gem").WithAmount(9));
  // Both trades accept money on either side, so gold and gems are both stocked and whichever
  // becomes the input can be paid.
  Gain("gold", 10);
  Gain("gems", 10);
  Exchange();
  for (const char* id : {"swap", "other"}) {
    const auto trade = loader.LoadEntity<Trade, TradeData>(id);
    ASSERT_TRUE(trade->CalculateCurrencyAmounts(0));
    events.Send<MakeExchangePlayerEvent>(trade);
  }
  // The bare exchange and the two trades make 3, of which one is swap. The reward goal stays at 0
  // until the claim below pays out a gem.
  EXPECT_EQ(Progress(), "3/3 1/9 0/9");
  stage().ClaimGoal(*stage().GetActiveGoal(0));
  EXPECT_EQ(stage().GetActiveGoal(2)->currentProgression(), 1);
}

TEST_F(GoalTest, AClaimThatThrowsNeitherPaysNorUsesTheGoalUp) {
  // The reward's currency fails once it has been paid.
  const auto data = std::make_shared<FaultyCurrencyData>();
  data->_id = "tokens";
  // The faulty data is registered directly, ahead of the reward that refers to its id.
  staticData.AddData(data);
  Add(A::CurrencyRewardData().WithId("token").WithCurrencyId("tokens").WithMinMax(1, 1));
  StartWith(A::CollectCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(1).WithRewardId("token"));
  Gain("gold", 1);
  auto& tokens = dynamic_cast<FaultyCurrency&>(*currencies.GetCurrency("tokens"));
  const auto goal = stage().GetActiveGoal(0);
  // The failure strikes after the payment, so the amount of 0 below shows that the payment was
  // taken back and not merely skipped.
  ExpectFailing(tokens, [&] { stage().ClaimGoal(*goal); });
  EXPECT_EQ(Amount("tokens"), 0);
  EXPECT_TRUE(goal->canClaim());
  EXPECT_EQ(stage().GetActiveGoal(0), goal);

  // The goal was left claimable, so a second attempt pays the reward exactly once.
  stage().ClaimGoal(*goal);
  EXPECT_EQ(Amount("tokens"), 1);
}

TEST_F(GoalTest, AClaimGrantsTheOneRollThatTheGoalShows) {
  // Wide, so that two rolls all but never agree.
  Add(A::CurrencyRewardData().WithId("handful").WithCurrencyId("gems").WithMinMax(1, 1e9));
  StartWith(A::CollectCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(1).WithRewardId("handful"),
            A::CollectCurrencyTypeGoalData().WithCurrencyId("gold").WithAmount(2).WithRewardId("handful"));
  Gain("gold", 2);
  auto& rewards = context.Resolve<RewardManager>();
  const std::string id = "handful";
  double paid = 0;
  for (const int slot : {0, 1}) {
    const auto goal = stage().GetActiveGoal(slot);
    // The amount is worked out from the seed in the goal's record without granting anything. The
    // span only refers to the id, which therefore lives outside the loop.
    const auto shown = rewards.CalculateRewards(std::span(&id, 1), goal->goalSavedData().rewardSeed());
    ASSERT_EQ(shown.size(), 1U);
    BeginStage();  // the roll is kept with the goal's record
    stage().ClaimGoal(*stage().GetActiveGoal(slot));
    paid += shown.front().currencyAmount;
    // Both goals pay into gems, so the balance is compared with the running sum of the amounts
    // shown.
    EXPECT_EQ(Amount("gems"), paid) << "slot " << slot;
  }
}

TEST_F(GoalTest, GeneratorGoalsStartFromTheWorldAndCountOn) {
  StartWaiting(A::BuyGeneratorTypeGoalData().WithGeneratorId("mine").WithAmount(2),
               An::AutomateGeneratorTypeGoalData().WithGeneratorId("mine").WithAmount(2),
               An::AutomateGeneratorsGoalData().WithAmount(3),
               A::CollectFromGeneratorTypeGoalData().WithGeneratorId("mine").WithAmount(99));
  Grow("mine_1", 1).Automate();
  Unleash();
  // The mine bought and automated before the goals became active already counts, but nothing has
  // been collected yet.
  EXPECT_EQ(Progress(), "1/2 1/2 1/3 0/99");

  Grow("farm_1", 1).Automate();
  clock.IncrementTime(5 * kSecond);
  // Five seconds bring 5 from the one automated mine. The farm raises the count of automated
  // generators but not the goals tied to the mine.
  EXPECT_EQ(Progress(), "1/2 1/2 2/3 5/99");
  Grow("mine_2", 1).Automate();
  EXPECT_EQ(Progress(), "2/2 2/2 3/3 5/99");
}

// Grow names the number of units to reach, not the number to add: 11, 7 and 1 units make the total
// of 19.
TEST_F(GoalTest, UnitGoalsStartFromTheWorldAndCountOn) {
  StartWaiting(A::GetGeneratorUnitsForAllGeneratorsGoalData().WithAmount(6),
               A::GetGeneratorUnitsForGeneratorsGoalData().WithIndividualAmount(6).WithGeneratorAmount(2),
               A::GetGeneratorUnitsForGeneratorTypeGoalData().WithGeneratorId("mine").WithAmount(50),
               A::GetTotalGeneratorUnitsGoalData().WithAmount(99), A::HitGeneratorUnitTargetsGoalData().WithAmount(9));
  Grow("mine_1", 3);
  Grow("mine_2", 7);
  Unleash();
  // With 3 and 7 units only one generator has the 6 required, out of three in all. The goal for
  // the mine takes its largest generator, 7, and not the sum of 10. The last goal asks for 9 unit
  // targets but settles on 5.
  EXPECT_EQ(Progress(), "1/3 1/2 7/50 10/99 0/5");

  Grow("farm_1", 1);
  Grow("mine_1", 11);
  EXPECT_EQ(Progress(), "2/3 2/2 11/50 19/99 2/5");
  Grow("mine_2", 8);
  Grow("mine_1", 12);
  // Going to 12 and 8 units raises the largest mine and the total, 12 + 8 + 1 = 21, but reaches no
  // further unit target.
  EXPECT_EQ(Progress(), "2/3 2/2 12/50 21/99 2/5");
}

TEST_F(GoalTest, AUnitGoalWorksAgainWhenItsStageIsPlayedAgain) {
  StartWith(A::GetGeneratorUnitsForGeneratorTypeGoalData().WithGeneratorId("farm").WithAmount(2));
  // The second round fails if the claimed goal or its progress outlives the ascension, because the
  // goal must then be active and claimable once more.
  for (int round = 0; round < 2; ++round) {
    Grow("farm_1", 2);
    ASSERT_EQ(Progress(), "2/2");
    stage().ClaimGoal(*stage().GetActiveGoal(0));
    content->BeginAscension();
    BeginStage();
  }
}

TEST_F(GoalTest, GoalsThatCannotBeMetAreReportedAndStayActive) {
  StartWith(A::SpendCurrenciesWithTagsGoalData().WithId("tags").WithTags({"unknown"}),
            A::DynamicCollectCurrencyTypeGoalData().WithCurrencyId("gold"),
            An::UpgradeAnyCurrencyGoalData().WithAmount(7),
            A::GetUpgradesForCurrencyTypeGoalData().WithCurrencyId("gold"),
            A::GetUpgradesForCurrencyTypeGoalData().WithCurrencyId("smith").WithAmount(4),
            A::BuyGeneratorTypeGoalData().WithGeneratorId("mine").WithAmount(3),
            A::CollectFromGeneratorTypeGoalData().WithGeneratorId("mill"),
            A::GetGeneratorUnitsForGeneratorsGoalData().WithGeneratorAmount(4),
            A::GetGeneratorUnitsForGeneratorTypeGoalData().WithGeneratorId("mill"));
  // There is one report for each goal, in slot order. The limits come from the content: two cards
  // with 3 upgrades each make 6, and there are 2 mines and three generators in all, so requests
  // for 7, 4, 3 and 4 go beyond them.
  EXPECT_THAT(TakeReports(),
              ElementsAre(HasSubstr("[SpendCurrenciesWithTagsGoal][id: tags]: no eligible currency"),
                          HasSubstr("No purchased generator"),
                          HasSubstr("7 beyond all IUpgradeableCurrency's available upgrades: 6."),
                          HasSubstr("staticDataId: gold cannot be found"), HasSubstr("available level: 3."),
                          HasSubstr("Have: 2 Need: 3"), HasSubstr("Have: 0 Need: 1"), HasSubstr("The generatorAmount"),
                          HasSubstr("No Generator with id mill")));
  EXPECT_EQ(Progress(), "0/1 0/0 0/7 0/1 0/4 0/3 0/1 0/4 0/1");
  // With no bought generator to measure, the dynamic target is 0, and a progress of 0 already
  // meets it.
  EXPECT_TRUE(stage().GetActiveGoal(1)->canClaim());
}

}  // namespace
}  // namespace qf::cranwork
