/*
 * Takes a stage through claiming goals, ascending and moving on to the next stage, and checks what
 * is paid, saved and reported on the way. The fixture's BeginStage rebuilds the stage from its
 * saved state, so a test that calls it again also shows what outlives a restart. Each slot works
 * through its own sequence of goals, and its saved index says how many of them have been claimed.
 */
#include "cranwork/economy/faulty_currency.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/progression/stage_events.h"

namespace qf::cranwork {
namespace {

struct StageTest : ProgressionFixture {
  StageTest() {
    for (const char* id : {"g1", "g2", "g3"}) {
      Add(A::CollectCurrencyTypeGoalData().WithId(id).WithCurrencyId("gold").WithRewardId("gem"));
    }
  }

  // One gold meets a goal of this fixture. The slot must still have an active goal, as the pointer
  // is followed unchecked.
  void CompleteAndClaim(int slot) {
    Gain("gold", 1);
    stage().ClaimGoal(*stage().GetActiveGoal(slot));
  }
};

TEST_F(StageTest, ClaimingMovesOneSlotOnAndAnnouncesTheAscensionOnce) {
  int announced = 0;
  lifetime += events.Subscribe<AscensionAvailableEvent>([&] { ++announced; });
  StartStage({{{"g1", "g2"}}, {{"g3"}}}, 2);
  // "g2" still waits behind "g1", so asking for it gives the goal now active in its slot.
  EXPECT_EQ(stage().GetGoal("g2")->instanceId(), "g1");

  CompleteAndClaim(1);
  EXPECT_EQ(stage().GetActiveGoal(1), nullptr);
  EXPECT_FALSE(stage().CanAscend());
  CompleteAndClaim(0);
  EXPECT_EQ(stage().GetActiveGoal(0)->instanceId(), "g2");
  EXPECT_EQ(announced, 1);
  // A third claim goes beyond the two required and announces nothing more. Both slots then stand
  // one past their last goal, which is saved as [2,1].
  CompleteAndClaim(0);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(stage().CanAscend());
  EXPECT_EQ(Amount("gems"), 3);
  EXPECT_EQ(OwnFields(stage().stageSavedData()), R"({"_hasStarted":true,"_activeGoalIndices":[2,1]})");
}

TEST_F(StageTest, WhatIsMissingOrNotClaimableIsReportedAndMovesNoSlot) {
  StartStage({{{"lost"}}, {{"g1", "g2"}}});
  // "g2" is neither met nor in a slot. A direct claim is turned down as an invalid attempt, while
  // the event reports that the goal is in no slot. The reports below come in the order of these
  // calls, after the one for "lost" from the start.
  const auto waiting = loader.LoadEntity<Goal, GoalData>("g2");
  stage().ClaimGoal(*stage().GetActiveGoal(1));
  stage().ClaimGoal(*waiting);
  EXPECT_EQ(Amount("gems"), 0);
  events.Send<ClaimGoalPlayerEvent>(content->currentStage(), waiting);
  EXPECT_EQ(stage().GetActiveGoal(2), nullptr);
  EXPECT_EQ(stage().GetGenerator("mill"), nullptr);

  EXPECT_THAT(stage().stageSavedData().activeGoalIndices(), ElementsAre(0, 0));
  EXPECT_THAT(TakeReports(),
              ElementsAre(HasSubstr("<b>lost</b>"), HasSubstr("Invalid attempt to claim"),
                          HasSubstr("Invalid attempt to claim"), HasSubstr("g2 not found in active goal slots"),
                          HasSubstr("Invalid Goal Slot index 2"), HasSubstr("Generator id: mill not found")));
}

TEST_F(StageTest, AClaimIsRefusedByItsEventUntilTheGoalIsMetAndAGoalInNoSlotPaysNothing) {
  StartStage({{{"g1", "g2"}}});
  const auto active = stage().GetActiveGoal(0);
  EXPECT_EQ(events.Check<ClaimGoalPlayerEvent>(content->currentStage(), active), Refusal::NotNow);
  Gain("gold", 1);
  EXPECT_EQ(events.Check<ClaimGoalPlayerEvent>(content->currentStage(), active), std::nullopt);

  const auto waiting = loader.LoadEntity<Goal, GoalData>("g2");
  // Met by force, the goal fails only for being in no slot, and the refusal is Invalid where an
  // unmet active goal gives NotNow.
  waiting->goalSavedData().SetProgression(waiting->goalSavedData().targetProgression());
  EXPECT_EQ(events.Send<ClaimGoalPlayerEvent>(content->currentStage(), waiting), Refusal::Invalid);
  EXPECT_EQ(Amount("gems"), 0);
  EXPECT_THAT(TakeReports(), ElementsAre(HasSubstr("g2 not found in active goal slots")));
}

TEST_F(StageTest, SavedSlotsAreFittedToTheStagesRecord) {
  StageSavedData saved("stage", context.dependencyContainer(), 2);
  // Only the length is fitted to the two slots: a longer list loses its end, a shorter one is
  // filled with 0, and the values stay as read.
  ReadInto(Json::Parse(R"({"_activeGoalIndices":[1,2,3]})"), saved);
  EXPECT_THAT(saved.activeGoalIndices(), ElementsAre(1, 2));
  ReadInto(Json::Parse(R"({"_activeGoalIndices":[4]})"), saved);
  EXPECT_THAT(saved.activeGoalIndices(), ElementsAre(4, 0));
}

TEST_F(StageTest, AHandlerMayEndTheStageInTheMiddleOfAClaim) {
  StartStage({{{"g1", "g2"}}}, 1);
  // The content lets go of the stage while that stage's ClaimGoal is still running. The claim must
  // be saved all the same, so that the rebuilt stage goes on with "g2".
  lifetime += events.Subscribe<ClaimGoalPlayerEvent>([&] { content->EndStage(); });
  CompleteAndClaim(0);
  BeginStage();
  EXPECT_EQ(stage().GetActiveGoal(0)->instanceId(), "g2");
}

TEST_F(StageTest, AscendingPaysForTheScoreAndTheLastStageLeadsBackToAFreshFirst) {
  Add(An::AscensionRewardData("prize").WithAscensionRewardGroup({{0, {"gem"}}, {50, {"gem", "gem"}}}));
  Add(AStage("first").WithStartCurrencyAmount("gold", 7).WithAscensionRewardId("prize").WithGoalDataSequence(
      1, {{{"g1", "g2"}}}));
  Add(A::StageData().WithId("last"));
  std::vector<bool> wasNew;
  lifetime += events.Subscribe<StageInitializedEvent>([&](const auto& e) { wasNew.push_back(e.wasNew); });
  StartContent(
      Add(A::ContentData().WithStageIds({"first", "last"}).WithStartingCurrencyAmount({{"gold", 100}, {"gems", 5}})));
  EXPECT_EQ(Amount("gold"), 7);

  // A second Initialize, as after a restart, must not pay the starting amounts again: 5 gems, 1
  // for the goal and 2 for the score make 8.
  content->Initialize();
  BeginStage();
  Grow("mine_1", 3);
  CompleteAndClaim(0);
  Gain("gold", 1);
  content->EndAscension(50);
  content->AdvanceStage();
  BeginStage();
  // "last" names no starting gold, so the 7 + 1 + 1 gathered in the first stage are carried over.
  EXPECT_EQ(content->currentStageIndex(), 1);
  EXPECT_EQ(Amount("gems"), 5 + 1 + 2);
  EXPECT_EQ(Amount("gold"), 9);

  // Past the last stage no stage id is saved, and the next BeginStage starts with the first one as
  // new: gold is back at 7, and generators and goals begin again, even the partly done "g2".
  content->BeginAscension();
  content->AdvanceStage();
  EXPECT_EQ(OwnFields(content->contentSavedData()), R"({"_hasStarted":true,"_currentStageId":null})");
  BeginStage();
  EXPECT_THAT(wasNew, ElementsAre(true, false, true, true));
  EXPECT_EQ(Amount("gold"), 7);
  EXPECT_FALSE(generator("mine_1").IsBought());
  EXPECT_EQ(stage().GetActiveGoal(0)->instanceId(), "g1");
  EXPECT_EQ((loader.LoadEntity<Goal, GoalData>("g2")->currentProgression()), 0);
}

TEST_F(StageTest, AnAscensionThatThrowsNeitherPaysNorUsesTheStageUp) {
  // The second prize's currency fails once it has been paid.
  const auto tokens = std::make_shared<FaultyCurrencyData>();
  tokens->_id = "tokens";
  staticData.AddData(tokens);
  Add(A::CurrencyRewardData().WithId("token").WithCurrencyId("tokens").WithMinMax(1, 1));
  Add(An::AscensionRewardData("prize").WithAscensionRewardGroup({{0, {"gem", "token"}}}));
  Add(AStage("first").WithAscensionRewardId("prize").WithGoalDataSequence(1, {{{"g1", "g2"}}}));
  Add(A::StageData().WithId("last"));
  StartContent(Add(A::ContentData().WithStageIds({"first", "last"})));
  Grow("mine_1", 3);
  CompleteAndClaim(0);
  // Taken after the claim, which has paid a gem of its own.
  const double gems = Amount("gems");

  // "gem" comes before "token" in the group, so its payment has to be undone when the token fails.
  // Generators, goals and the right to ascend are kept too, and so the second try below can pay
  // both prizes once.
  ExpectFailing(dynamic_cast<FaultyCurrency&>(*currencies.GetCurrency("tokens")), [&] { content->EndAscension(0); });
  EXPECT_EQ(Amount("gems"), gems);
  EXPECT_EQ(Amount("tokens"), 0);
  EXPECT_EQ(generator("mine_1").generatorEntitySavedData().generatorUnit(), 3);
  EXPECT_EQ(stage().GetActiveGoal(0)->instanceId(), "g2");
  EXPECT_TRUE(stage().CanAscend());

  content->EndAscension(0);
  EXPECT_EQ(Amount("gems"), gems + 1);
  EXPECT_EQ(Amount("tokens"), 1);
  EXPECT_FALSE(generator("mine_1").IsBought());
}

TEST_F(StageTest, AContentCopesWithoutAKnownStage) {
  content = loader.LoadEntity<Content, ContentData>(Add(A::ContentData().WithId("bare")));
  EXPECT_EQ(content->currentStageId(), "");
  EXPECT_THAT(TakeReports(), ElementsAre(HasSubstr("<b>bare</b> contains no stageIds")));

  // An id that the content does not list is still given back as saved, but it has no index and no
  // successor.
  content->contentSavedData().SetCurrentStageId("retired");
  EXPECT_EQ(content->currentStageId(), "retired");
  EXPECT_EQ(content->currentStageIndex(), -1);
  EXPECT_EQ(content->nextStageId(), "");
}

}  // namespace
}  // namespace qf::cranwork
