/*
 * Checks when the activation conditions of the tutorials report themselves met, driving each
 * through a small stage from the progression fixture. `Watch` starts a condition on the fixture's
 * events and adds its name to `met` at each report, and `TakeMet` hands over what has gathered
 * since the last look. The tests set the watched id after the condition has started, so it must be
 * read when the event comes. Ids that differ only in case check that the match is exact.
 */
#include "game/tutorials/activation_conditions.h"

#include "cranwork/economy/generator.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/progression/stage.h"
#include "game/ui/dialogs/ascend_button_events.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

struct TutorialConditions : cranwork::ProgressionFixture {
  ~TutorialConditions() override {
    // Runs before the members and the fixture's own state are destroyed, so the conditions let go
    // while `events` still exists.
    for (const auto& condition : conditions) condition->Cleanup();
  }

  /// Notes `name` whenever the condition is met.
  template <class Data>
  Data& Watch(const std::string& name) {
    const auto data = std::make_shared<Data>();
    const auto& condition = conditions.emplace_back(data->CreateCondition());
    // The goal test watches before `StartStage`, so there may be no content to take a stage from.
    condition->Start(events, content ? content->currentStage() : nullptr);
    lifetime += condition->onConditionMet().Subscribe([this, name] { met.push_back(name); });
    // The local pointer ends here: the reference relies on the condition kept in `conditions` to
    // hold the data.
    return *data;
  }

  std::vector<std::string> TakeMet() { return std::exchange(met, {}); }
  void PressAscend() { events.Dispatch(std::make_unique<AscendButtonDispatchEvent>()); }

  std::vector<std::shared_ptr<cranwork::PlotPointActivationCondition>> conditions;
  std::vector<std::string> met;
};

TEST_F(TutorialConditions, TheBossFightIsReadyOnceByTheButtonAndAtEachBeginOfItsOwnStage) {
  Add(cranwork::A::CollectCurrencyTypeGoalData().WithId("g1").WithCurrencyId("gold").WithAmount(2).WithRewardId("gem"));
  StartStage({{{"g1"}}}, 1);
  Watch<OrvikBossFightReadyActivationConditionData>("stage")._stageId = "stage";
  Watch<OrvikBossFightReadyActivationConditionData>("Stage")._stageId = "Stage";
  PressAscend();
  EXPECT_THAT(TakeMet(), IsEmpty());

  Gain("gold", 2);
  stage().ClaimGoal(*stage().GetActiveGoal(0));
  ASSERT_TRUE(stage().CanAscend());
  PressAscend();
  // A second press adds nothing: two presses leave each name once.
  PressAscend();
  EXPECT_THAT(TakeMet(), UnorderedElementsAre("stage", "Stage"));

  BeginStage();
  BeginStage();
  // Two begins give two reports for "stage", and none for "Stage", which the button did meet.
  EXPECT_THAT(TakeMet(), ElementsAre("stage", "stage"));
}

TEST_F(TutorialConditions, AGoalIsCreatedForTheConditionThatNamesItsRecord) {
  for (const char* id : {"g1", "g2"}) {
    Add(cranwork::A::CollectCurrencyTypeGoalData().WithId(id).WithCurrencyId("gold").WithAmount(2).WithRewardId("gem"));
  }
  Watch<OrvikCreatedGoalActivationConditionData>("g1")._goalId = "g1";
  Watch<OrvikCreatedGoalActivationConditionData>("g2")._goalId = "g2";
  Watch<OrvikCreatedGoalActivationConditionData>("G2")._goalId = "G2";
  StartStage({{{"g1", "g2"}}}, 2);
  EXPECT_THAT(TakeMet(), ElementsAre("g1"));
  Gain("gold", 2);
  stage().ClaimGoal(*stage().GetActiveGoal(0));
  // Claiming g1 brings g2; "G2" is never reported.
  EXPECT_THAT(TakeMet(), ElementsAre("g2"));
}

TEST_F(TutorialConditions, AGeneratorReadyToCollectIsReportedAtItsStartAndWheneverAnotherFillsMeanwhile) {
  StartStage();
  Grow("mine_1", 1);
  clock.IncrementTime(1000);
  ASSERT_TRUE(generator("mine_1").CanCollect());
  Watch<OrvikGeneratorReadyToCollectActivationConditionData>("mine")._generatorId = "mine";
  Watch<OrvikGeneratorReadyToCollectActivationConditionData>("farm")._generatorId = "farm";
  Watch<OrvikGeneratorReadyToCollectActivationConditionData>("Mine")._generatorId = "Mine";

  // Begun again, the first mine is watched, and is full already.
  BeginStage();
  // Covers everything since the watches began, so the mine is reported just once.
  EXPECT_THAT(TakeMet(), ElementsAre("mine"));

  // The farm fills while the mine waits for its collection.
  Grow("farm_1", 1);
  clock.IncrementTime(1000);
  EXPECT_THAT(TakeMet(), UnorderedElementsAre("mine", "farm"));
}

}  // namespace
}  // namespace qf::game
