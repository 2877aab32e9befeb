/*
 * Starts story conditions, causes the game events they wait for, and checks by name which of them
 * were met, then checks how story records are loaded and removed. Watch creates and starts a
 * condition and has it append its name to a shared list; TakeMet empties that list, so each
 * expectation sees only what happened since the last one. Goals, purchases, milestones and
 * ascensions come from the real progression code behind the fixture, not from events sent by hand,
 * apart from a few sends where a test needs them.
 */
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/story/condition_kinds.h"
#include "cranwork/story/plot_point_database.h"
#include "cranwork/story/records.h"
#include "cranwork/story/story_events.h"

namespace qf::cranwork {
namespace {

using testing::UnorderedElementsAre;

struct Conditions : ProgressionFixture {
  /// Notes `name` whenever the condition is met.
  template <class Data>
  Data& Watch(const std::string& name, [[maybe_unused]] const char* generatorId = "") {
    const auto data = std::make_shared<Data>();
    // A generator id is set before Start, whereas the other ids and counts are filled in by the
    // caller through the returned reference, when the condition is already running. Those must
    // therefore be read when an event arrives.
    if constexpr (std::derived_from<Data, GeneratorActivationConditionData>) data->_generatorId = generatorId;
    const auto& condition = conditions.emplace_back(data->CreateCondition());
    // Without content there is no stage to pass, so a condition may be started before the game is,
    // and then depends on events to learn of it.
    condition->Start(events, content ? content->currentStage() : nullptr);
    lifetime += condition->onConditionMet().Subscribe([this, name] { met.push_back(name); });
    // The local pointer ends here, so the reference relies on the condition keeping its data
    // alive.
    return *data;
  }

  // Leaves the list empty, so a second call in a row returns nothing.
  std::vector<std::string> TakeMet() { return std::exchange(met, {}); }

  std::vector<std::shared_ptr<PlotPointActivationCondition>> conditions;
  std::vector<std::string> met;
};

TEST_F(Conditions, OfGoalsFireForTheirOwnGoalOrCount) {
  for (const char* id : {"g1", "g2", "g3"}) {
    Add(A::CollectCurrencyTypeGoalData().WithId(id).WithCurrencyId("gold").WithAmount(2).WithRewardId("gem"));
  }
  StartStage({{{"g1", "g2", "g3"}}}, 2);
  Watch<GoalReadyToClaimActivationConditionData>("ready")._goalId = "g1";
  Watch<GoalClaimedActivationConditionData>("claimed")._goalId = "g1";
  Watch<NumGoalsClaimedActivationConditionData>("two")._count = 2;
  Watch<CurrencyObtainedActivationConditionData>("gems")._currencyId = "gems";
  Watch<AscensionAvailableActivationConditionData>("may ascend");
  // Earning 2 gold fulfils the active goal, and claiming it makes room for the next, so each call
  // takes one goal through its whole life.
  const auto claim = [this] {
    Gain("gold", 2);
    stage().ClaimGoal(*stage().GetActiveGoal(0));
    return TakeMet();
  };

  Gain("gold", 1);
  // One of the two gold needed is not enough.
  EXPECT_THAT(TakeMet(), IsEmpty());
  EXPECT_THAT(claim(), UnorderedElementsAre("ready", "claimed", "gems"));
  // The second goal carries the same reward id, but "gems" has been met already and is not
  // reported again; "ready" and "claimed" belong to g1 alone.
  EXPECT_THAT(claim(), UnorderedElementsAre("two", "may ascend"));
  // Three claims are no longer the two asked for, and the stage could already be ascended.
  EXPECT_THAT(claim(), IsEmpty());
}

TEST_F(Conditions, OfPurchasesFollowAGeneratorThatWasInitializedAfterTheirStart) {
  Add(A::GeneratorEntityData()
          .WithId("mill_1")
          .WithGeneratorData(A::GeneratorData().WithId("mill"))
          .WithGeneratorUnitTargetSequenceData(
              A::GeneratorUnitTargetSequenceData().WithGeneratorUnitTargetIds({"five"}))
          .WithGeneratorBalanceData(A::GeneratorBalanceData()
                                        .WithCostToBuy("gold", 5)
                                        .WithCostToAutomate("gems", 3)
                                        .WithGeneratorUnitCost("gold", 0)
                                        .WithPayout("gold", 1)
                                        .WithDurationInSeconds(1)));
  // Watched before any content exists, so these conditions have to pick up their generator when it
  // is initialized.
  Watch<GeneratorAvailableActivationConditionData>("can buy", "mill");
  Watch<AutomationAvailableActivationConditionData>("can automate", "mill");
  Watch<AutomateGeneratorActivationConditionData>("automated", "mill");
  Watch<GeneratorAvailableActivationConditionData>("free", "farm");
  Add(A::StageData().WithId("stage").WithGeneratorEntityIds({"mill_1", "farm_1"}));
  StartContent(Add(A::ContentData().WithId("main").WithStageIds({"stage"})));
  // "free" is met by the start alone, without any gold; the mill still costs 5.
  EXPECT_THAT(TakeMet(), ElementsAre("free"));
  conditions.back()->Cleanup();
  // The mill was initialized before this condition started, and it is never met, not even when the
  // gold suffices below.
  Watch<GeneratorAvailableActivationConditionData>("too late", "mill");

  Gain("gold", 4);
  EXPECT_THAT(TakeMet(), IsEmpty());
  // Completes the price, 4 + 1 = 5.
  Gain("gold", 1);
  EXPECT_THAT(TakeMet(), ElementsAre("can buy"));
  // Spends the 5 gold and by itself meets nothing, as the automation still lacks its gems.
  generator("mill_1").Buy();
  EXPECT_THAT(TakeMet(), IsEmpty());
  Gain("gems", 3);
  EXPECT_THAT(TakeMet(), ElementsAre("can automate"));
  generator("mill_1").Automate();
  EXPECT_THAT(TakeMet(), ElementsAre("automated"));
}

TEST_F(Conditions, ThatHandOverAValueCallOnlyTheirOwnListeners) {
  // Hands over 7 with each event, so the test can tell the two kinds of listeners apart.
  struct WithValue final : IPlotPointActivationConditionData {
    void Watch(PlotPointActivationCondition& condition) const override {
      condition.MetWith<SetContentPlayerEvent>([](const auto&) { return 7; });
    }
  };
  Watch<WithValue>("plain");
  lifetime +=
      conditions.back()->onConditionMetParam().Subscribe([this](int value) { met.push_back(std::to_string(value)); });
  StartStage();
  // The name "plain" is missing because its listener sits on onConditionMet, while a condition
  // with a value calls only onConditionMetParam.
  EXPECT_THAT(TakeMet(), ElementsAre("7"));
  conditions.back()->Cleanup();
  // Would add another 7 if Cleanup had left the condition listening.
  events.Send<SetContentPlayerEvent>("main");
  EXPECT_THAT(TakeMet(), IsEmpty());
}

TEST_F(Conditions, OfAscendingAndOfMilestonesFireForTheirOwnStageAndMilestone) {
  Ids milestones;
  std::vector<MilestoneRewardPair> rewards;
  for (const char* id : {"m0", "m1"}) {
    milestones.push_back(Add(A::MilestoneData().WithId(id).WithCurrencyId("gold").WithTargetAmount(10)));
    rewards.push_back(A::MilestoneRewardPairs().WithMilestoneId(id).WithRewardId("gem"));
  }
  Add(A::EventSettingsData()
          .WithEventContentId("fair")
          .WithClaimInContentId("main")
          .WithMilestoneRewards(rewards)
          .WithEventDurationInSeconds(3600));
  StartContent(
      Add(A::EventContentData().WithId("fair").WithStageIds({Add(AStage("grounds"))}).WithMilestoneIds(milestones)));
  // The event has to be running before the initialized event goes out and the milestones are
  // played.
  context.Resolve<EventContentService>().GetEventSettings("fair")->StartEvent(clock.timestamp());
  events.Send<CranworkInitializedEvent>();
  Watch<MilestoneCompletedActivationConditionData>("second")._milestoneId = "m1";
  Watch<AscensionActivationConditionData>("ascended");

  Gain("gold", 10);
  // Milestones are worked through one after another: the first 10 gold completes m0, which nobody
  // watches.
  EXPECT_THAT(TakeMet(), IsEmpty());
  Gain("gold", 10);
  // The next 10 counts toward m1 alone.
  EXPECT_THAT(TakeMet(), ElementsAre("second"));
  // Beginning is enough; the condition does not wait for the stage to advance.
  content->BeginAscension();
  EXPECT_THAT(TakeMet(), ElementsAre("ascended"));
}

TEST(PlotPointDatabase, LoadsAllItHasBeforeItAnnouncesItAndRecordsCanBeRemoved) {
  // Declared in order of use: the event manager refers to the pools and the provider to the event
  // manager, so they are destroyed the other way round.
  EventPools pools;
  AddStoryEvents(pools);
  EventManager events{pools};
  PlotPointDataProvider provider{events};
  const auto sequence = std::make_shared<PlotPointSequenceData>();
  const auto action = std::make_shared<WaitPlotPointActionData>();
  // One id for two kinds of record shows that ids only have to be unique within a kind.
  sequence->_id = action->_id = "same";
  PlotPointDatabase database;
  database._sequenceCollection = std::make_shared<PlotPointSequenceCollectionData>();
  // The null entry stands for an empty reference and must be passed over.
  database._sequences = {nullptr, sequence};
  database._actions = {action};

  std::vector<std::size_t> actionsAtAnnouncement;
  const Subscription listening = events.Subscribe<PlotPointDataAddedEvent>(
      [&] { actionsAtAnnouncement.push_back(provider.GetAllData<IPlotPointActionData>().size()); });
  database.Load(provider);
  // A single element means a single announcement for the whole load, and its value 1 means the
  // action was already there to be found.
  EXPECT_THAT(actionsAtAnnouncement, ElementsAre(1u));

  EXPECT_TRUE(provider.RemoveData(*sequence));
  // Removing reports whether there was anything to remove: the sequence has just gone, and no
  // frame was ever loaded.
  EXPECT_FALSE(provider.RemoveData<PlotPointSequenceData>("same"));
  EXPECT_FALSE(provider.RemoveData<IPlotPointFrameData>("same"));
  // The action with the same id has survived, and it is the very object that was loaded.
  EXPECT_EQ(provider.GetData<IPlotPointActionData>("same"), action);
  EXPECT_TRUE(provider.RemoveAllData<IPlotPointActionData>());
  EXPECT_FALSE(provider.RemoveAllData<IPlotPointActionData>());
}

}  // namespace
}  // namespace qf::cranwork
