/*
 * Plays the goal panel inside a launched test game: it taps nodes by script, sends goal progress
 * as player events and checks the goal items, the count, the ascend button and the story scenes.
 * Start() launches the game and subscribes anew, so a test can change saved data and then look at
 * a freshly built panel. Claim() takes one slot's goal from progress to reward, and ClaimUntil()
 * repeats it over the slots until the panel's own count is high enough. The subscriptions fill
 * canPlay and scenes, which keep their contents over a further Start().
 */
#include "game/goals/goal_panel.h"

#include <gmock/gmock.h>

#include "cranwork/economy/currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/goals/goal_info_screen.h"
#include "game/goals/goal_item.h"
#include "game/model/game_host.h"
#include "game/model/game_signals.h"
#include "game/services/device_prefs.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/celebration.h"
#include "game/ui/dialogs/ascend_button_events.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using namespace cranwork;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Pays the given amounts in place of the reward of that id.
class FixedReward final : public Reward {
 public:
  // The base is built before m_amounts, so its record comes from a static function that needs no
  // finished object.
  FixedReward(const std::string& id, std::vector<CurrencyAmount> amounts)
      : Reward(RecordOf(id)), m_amounts(std::move(amounts)) {}
  // The argument is ignored: each call gives the same amounts.
  std::vector<CurrencyAmount> CalculateRewards(std::int32_t) override { return m_amounts; }

 private:
  // A record that carries just the id. Create() returns nothing, because Claim() registers a
  // finished FixedReward and does not have one made from the record.
  struct Data final : RewardData {
    std::shared_ptr<IEntityController> Create(DependencyContainer&) const override { return nullptr; }
  };

  static std::shared_ptr<Data> RecordOf(const std::string& id) {
    auto record = std::make_shared<Data>();
    record->_id = id;
    return record;
  }

  std::vector<CurrencyAmount> m_amounts;
};

class GoalPanel : public testing::Test {
 protected:
  // Empty settings mean that nothing is published.
  GoalPanel() : GoalPanel("") {}
  /// The server serves these remote settings from the first start.
  explicit GoalPanel(std::string_view settings) {
    if (!settings.empty()) game.server().Publish("remote_settings.json", settings);
    Start();
  }

  // Can be called again within a test to relaunch the game. Any listener that a test has added to
  // listening ends here as well and has to be subscribed again.
  void Start() {
    // The old subscriptions belong to the game that is about to be replaced, so they end before
    // the launch.
    listening.End();
    game.Launch();
    SignalBus& signals = game.app().signalBus();
    // Subscribed between launch and start, so that scenes queued during the start are recorded as
    // well.
    listening += signals.Subscribe<QueueStorySceneSignal>([this](const auto& signal) { scenes.push_back(signal.id); });
    game.Start();
    game.Run("wait 2");
    // This listener comes after the start, so playback events sent before it are not seen and
    // canPlay keeps the value it had.
    listening += game.Resolve<IEventManager>().Subscribe<PlotPointSetPlaybackAvailabilityEvent>(
        [this](const auto& event) { canPlay = event.canPlay; });
  }

  // Resolved at each call, so that it gives the current game's panel; don't keep the reference
  // over a Start().
  UIGoalPanel& panel() { return game.Resolve<UIGoalPanel>(); }
  Content& content() { return game.Resolve<Content>(); }
  Stage& stage() { return *content().currentStage(); }
  std::string TextOf(const char* path) { return game.app().scenes().scene().Find(path)->Get<Text>()->text(); }

  // Sets the progress to a share of the goal's target: 0.5 of a target of 40 sends 20, and 1
  // reaches it. The slot must have an active goal, as the result is dereferenced unchecked.
  void SetProgress(int slot, double share) {
    const auto goal = stage().GetActiveGoal(slot);
    game.Resolve<IEventManager>().SendFor<SetGoalProgressPlayerEvent>(
        goal, goal, goal->goalSavedData().targetProgression() * share);
  }

  /// Reaches the slot's goal and claims it, for a reward that opens no screen.
  void Claim(int slot, std::vector<CurrencyAmount> reward = {{"soft_currency", 3}}) {
    // Registered under the active goal's own reward id and before the goal is reached, so the
    // claim pays the fixed amounts. Nothing is waited for after the tap, which lets a test look at
    // canPlay right after the claim.
    game.Resolve<RewardManager>().RegisterReward(
        std::make_shared<FixedReward>(stage().GetActiveGoal(slot)->goalData()._rewardId, std::move(reward)));
    SetProgress(slot, 1);
    game.Run(Format("until node goal{0}/claim", slot));
    game.Run(Format("tap goal{0}/claim", slot));
  }

  void ClaimUntil(int count) {
    // Goes round the slots and passes over those without a goal; with three slots the order is 0,
    // 1, 2, 0. The count is read again before each step, so a count already reached claims
    // nothing. It must not exceed the goals that can be claimed, or the loop would not end.
    for (int slot = 0; panel().CompletedGoals() < count; slot = (slot + 1) % stage().numGoalSlots()) {
      if (stage().GetActiveGoal(slot)) Claim(slot);
    }
  }

  /// Edits the running content's record, which is read anew at each start.
  ContentData& contentRecord() { return const_cast<ContentData&>(content().contentData()); }

  TestGame game;
  // Declared after the game, so it is destroyed first, while the game still exists.
  Lifetime listening;
  // The value of the latest playback event, or true if there has been none.
  bool canPlay = true;
  std::vector<std::string> scenes;
};

TEST_F(GoalPanel, AClaimMovesItsSlotOnAndIsCounted) {
  // A copy of the id, because the item in this slot is given another goal by the claim.
  const std::string first = panel().GoalItems()[0]->GoalId();
  Claim(0);
  EXPECT_EQ(panel().GetGoalItem(first), nullptr);
  EXPECT_EQ(panel().GoalItems()[0]->Goal(), stage().GetActiveGoal(0));
  EXPECT_FALSE(panel().GoalItems()[0]->IsCompleted());
  EXPECT_EQ(TextOf("goalPanel/count"), Format("Goals 1/{0}", panel().TotalGoals()));
  EXPECT_THAT(game.log.errors, IsEmpty());
}

TEST_F(GoalPanel, TheAscendButtonComesWithTheLastRequiredGoalAndIsAnnouncedOnce) {
  int announced = 0;
  listening += game.Resolve<IEventManager>().Subscribe<AscendButtonDispatchEvent>([&] { ++announced; });
  // Stops one short of the required goals, to show that the button is not there too early.
  ClaimUntil(panel().TotalGoals() - 1);
  EXPECT_FALSE(panel().AscendButton().node().isActive());
  ClaimUntil(panel().TotalGoals());
  EXPECT_TRUE(panel().AscendButton().node().isActive());
  // The optional goals beyond the required ones must not announce the button again.
  ClaimUntil(panel().MaxGoals());
  EXPECT_EQ(announced, 1);

  game.Run("until node noGoals");
  game.app().signalBus().Fire<OnBossFightEndSignal>();
  // After the boss fight has ended the button can no longer be tapped, and the script command
  // fails with an error.
  EXPECT_THROW(game.Run("tap ascend"), Error);
}

TEST_F(GoalPanel, StoryScenesWaitForTheRewardAndForAnyCelebration) {
  bool celebrating = true;
  // Uses |= so that a yes from another subscriber is not overwritten.
  listening +=
      game.app().signalBus().Subscribe<IsCelebratingQuery>([&](const auto& query) { query.answer |= celebrating; });
  Claim(0);
  // Longer than the 3 that are enough for the second claim below, so it is the celebration alone
  // that still holds the story back.
  game.Run("wait 5");
  EXPECT_FALSE(canPlay);
  celebrating = false;
  // So short a wait is enough only if the panel keeps asking and does not begin its whole delay
  // anew.
  game.Run("wait 0.1");
  EXPECT_TRUE(canPlay);

  Claim(0);
  EXPECT_FALSE(canPlay);
  game.Run("wait 3");
  EXPECT_TRUE(canPlay);
}

TEST_F(GoalPanel, StoryScenesResumeAfterARewardOfNothing) {
  // Covers both forms of an empty reward: a currency with the amount 0, and no amounts at all.
  for (const auto& reward : {std::vector<CurrencyAmount>{{"soft_currency", 0}}, {}}) {
    Claim(0, reward);
    game.Run("wait 3");
    EXPECT_TRUE(canPlay);
  }
}

TEST_F(GoalPanel, ATrunkIsOpenedOnItsOwnScreenAndThenLetsTheStoryGoOn) {
  // A new friend in the trunk would hold the story back in their turn.
  game.Resolve<DevicePrefsUtility>().SetSkipCardFeedback(true);
  const_cast<GoalData&>(stage().GetActiveGoal(0)->goalData())._rewardId = "reward_trunk_bronze";
  game.Run("tap goal0/info");
  game.Run("until screen GoalInfoScreen");
  EXPECT_EQ(TextOf("GoalInfoScreen/trunkName"), "Bronze Trunk");
  game.Run("back");

  // Done step by step and not with Claim(), which would register a fixed reward under the trunk's
  // id, and no trunk would be opened.
  SetProgress(0, 1);
  game.Run("until node goal0/claim");
  game.Run("tap goal0/claim");
  EXPECT_FALSE(canPlay);
  game.Run("until screen UIGachaScreen");
  // The story is released as soon as the trunk's screen is there, not when it closes.
  EXPECT_TRUE(canPlay);
}

TEST_F(GoalPanel, TheItemAndTheInfoScreenShowTheCardThatTheClaimGrants) {
  game.Resolve<DevicePrefsUtility>().SetSkipCardFeedback(true);
  std::vector<CurrencyAmount> granted;
  listening += game.Resolve<IEventManager>().Subscribe<ClaimGoalPlayerEvent>(
      [&](const ClaimGoalPlayerEvent& claim) { granted = claim.rewardResults; });
  // Cards of a rarity, and cards drawn from the player's state.
  for (const char* rewardId : {"reward_generator_cards", "reward_cards_needed"}) {
    SCOPED_TRACE(rewardId);
    // Read anew in each round, since the claim at the end of the first moves the slot on to
    // another goal.
    const auto goal = stage().GetActiveGoal(0);
    const_cast<GoalData&>(goal->goalData())._rewardId = rewardId;
    // The item was filled before the reward id was changed, so it is given the same goal again to
    // show the new reward.
    panel().GoalItems()[0]->UpdateGoal(goal);
    game.Run("tap goal0/info");
    game.Run("until screen GoalInfoScreen");
    const CardView& shown = *game.Find<GoalInfoScreen>()->node().Find("card")->Get<CardView>();
    ASSERT_TRUE(shown.currency());
    // The shown amount has one leading character that is not part of the number: "x12" would give
    // 12.
    const CurrencyAmount onInfo{shown.currency()->staticDataId(), std::stod(shown.data().amountWon.substr(1))};
    game.Run("tap GoalInfoScreen/ok");
    game.Run("wait 1");

    SetProgress(0, 1);
    game.Run("until node goal0/claim");
    const CardView& onItem = *panel().GoalItems()[0]->node().Find("card")->Get<CardView>();
    ASSERT_TRUE(onItem.currency());
    EXPECT_EQ(onItem.currency()->staticDataId(), onInfo.currencyId);
    game.Run("tap goal0/claim");
    // Exactly one amount, with the currency and number announced before the claim; a fresh draw at
    // claim time could differ from it.
    EXPECT_THAT(granted, ElementsAre(onInfo));
    game.Run("wait 3");
  }
}

TEST_F(GoalPanel, AUsedUpSlotNeitherDoublesNorLosesTheGoalOfAnother) {
  while (stage().GetActiveGoal(0)) Claim(0);
  Start();
  ASSERT_EQ(panel().GoalItems()[0]->TrackId(), 1);

  // A goal whose target is already saved becomes active without an event.
  const std::string& nextId = stage().stageData()._goalDataSequences[1]._goalIds[1];
  game.Resolve<DependencyContainer>()
      .Resolve<IEntityCache>()
      .GetEntity<Goal>(nextId)
      ->goalSavedData()
      .SetTargetProgression(1000);
  Claim(1);
  game.Run("wait 0.3");
  EXPECT_EQ(panel().GoalItems()[0]->GoalId(), nextId);
  // A single matcher also means a single error, so the track is reported once and nothing else is
  // logged.
  EXPECT_THAT(game.log.errors, ElementsAre(HasSubstr("Goal track 1 would be disabled")));

  while (stage().GetActiveGoal(1)) Claim(1);
  game.Run("wait 1");
  EXPECT_FALSE(panel().GoalItems()[0]->node().isActive());
}

TEST_F(GoalPanel, WarnsOnceOfTheFinalStageAndTellsOfThoseThatAnUpdateBrings) {
  // With one stage left in the list, the first stage becomes the final one.
  contentRecord()._stageIds.resize(1);
  const_cast<StageData&>(stage().stageData())._numberOfGoalsRequired = 1;
  ClaimUntil(2);
  // One goal is required, yet two claims don't bring the warning; it has come by the fourth.
  EXPECT_THAT(scenes, IsEmpty());
  ClaimUntil(4);
  EXPECT_THAT(scenes, ElementsAre("last_stage_warning"));
  // The required goal is met, but there is no stage to ascend to.
  EXPECT_FALSE(panel().AscendButton().node().isActive());

  // The start reads the full list of stages again, so there is a new one to tell of. The second
  // start shows that this is told once; scenes is not cleared in between, so it lists both
  // launches.
  Start();
  Start();
  EXPECT_THAT(scenes, ElementsAre("last_stage_warning", "new_stage_available"));
}

/// The starter event, which comes with the first stage.
class GoalPanelInAnEvent : public GoalPanel {
 protected:
  GoalPanelInAnEvent()
      : GoalPanel(R"({"min_stage_to_show_event": 1, "starter_event_content_id": "event_local",
                      "starter_event_duration": 8, "starter_event_tutorial_enabled": false})") {}
};

// A live event's only stage is its last, but the end of the main story is not the event's to tell: it neither plays
// that scene nor uses up the main game's warning.
TEST_F(GoalPanelInAnEvent, ItsLastStageLeavesTheFinalStageWarningToTheMainGame) {
  game.Run("until node eventBalloon_event_local");
  game.Run("tap eventBalloon_event_local");
  game.Run("until node EventRewardScreen/confirm");
  game.Run("tap EventRewardScreen/confirm");
  game.Run("wait 6");
  // The game's own start, not the fixture's: there is no new launch, and the listener that fills
  // scenes stays subscribed.
  game.Start();
  // These assertions secure the premise: the event's content is running and no stage follows the
  // current one.
  ASSERT_EQ(game.State()["content"].AsString(), "event_local");
  ASSERT_TRUE(content().nextStageId().empty());

  const_cast<StageData&>(stage().stageData())._numberOfGoalsRequired = 1;
  ClaimUntil(3);
  EXPECT_THAT(scenes, IsEmpty());
  EXPECT_FALSE(game.app().preferences().HasKey("FinalStage"));
}

TEST_F(GoalPanel, TheLastStageAnnouncesMoreInPlaceOfTheCount) {
  // Only the saved stage is changed here; the restart then builds the panel for it.
  content().contentSavedData().SetCurrentStageId(content().contentData()._stageIds.back());
  Start();
  game.Run("until node moreStages");
  EXPECT_THAT(panel().node().FindAllInChildren<GoalCheckItem>(Search::All), IsEmpty());
}

TEST_F(GoalPanel, TheInfoScreenFollowsTheGoalAndItsBarFillsAnewAtEachShow) {
  game.Run("tap goal1/info");
  game.Run("until screen GoalInfoScreen");
  // The reference is used again after the screen has been closed, so it relies on the screen's
  // node being kept.
  const Slider& bar = *game.Find<GoalInfoScreen>()->node().Find("bar")->Get<Slider>();
  SetProgress(1, 0.5);
  game.Run("wait 0.4");
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);

  game.Run("tap GoalInfoScreen/ok");
  game.Run("wait 1");
  // The bar is emptied on closing, which is why it can fill from zero the next time.
  EXPECT_EQ(bar.value(), 0);
  game.Run("tap goal1/info");
  game.Run("wait 0.4");
  // No progress was sent since the first show, so the half comes from the goal's own state.
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

}  // namespace
}  // namespace qf::game
