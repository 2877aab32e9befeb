/*
 * Drives the event milestone panel through a three-milestone event and checks its ticks, bar
 * label, stored index, reports, prize layer and use of the feedback queue. The fixture's
 * constructor prepares the content and joins its event edition, and Open() then builds a scene
 * around the same objects, so Gain() moves the progress that the panel shows. What a test does
 * before Open() is progress made before the panel starts; what it does afterwards is met live or,
 * while the panel's node is inactive, on its return.
 */
#include "game/goals/event_milestone_panel.h"

#include "../../cranwork/progression/progression_fixture.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/story/story_events.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/app/installers.h"
#include "game/app/registries.h"
#include "game/model/game_host.h"
#include "game/rewards/trunk_rewards.h"
#include "game/services/analytics/game_analytics.h"
#include "game/services/currency_service.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"
#include "game/services/live_events_service.h"
#include "game/services/module.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/screens/screen_manager.h"
#include "support/test_app.h"

namespace qf::game {
namespace {

using cranwork::ElementsAre;
using cranwork::HasSubstr;
using cranwork::IsEmpty;

/// Keeps the milestones that are reported.
class ReportedMilestones final : public IGameSceneAnalyticsListener {
 public:
  // Id and index are joined into one string, so that a single matcher checks both along with the
  // order: milestone 1 is kept as "event_fair:1".
  void InnerOnMilestoneComplete(const std::string& contentUniqueId, int milestoneIndex) override {
    reported.push_back(Format("{0}:{1}", contentUniqueId, milestoneIndex));
  }
  // Repeats are kept, so a milestone reported twice shows as an extra entry.
  std::vector<std::string> reported;
};

/// A live event "fair" of three milestones, 100 and 50 berries and then 10 acorns, each showing acorns as its prize,
/// with the panel in a scene of nothing but screens.
class MilestonePanel : public cranwork::ProgressionFixture, public TestApp {
 protected:
  MilestonePanel() {
    AddGameComponents(app.componentTypes());
    app.container().Bind<GameSettings>();
    InstallApplication(app.container());
    MountContent();

    for (const char* id : {"berries", "acorns"}) Add(cranwork::A::CurrencyData().WithId(id));
    auto prize = std::make_shared<EventCurrencyRewardData>();
    prize->_id = "prize";
    prize->_currencyId = "acorns";
    // Equal bounds leave a range of one value, so the prize is 3 acorns.
    prize->_min = prize->_max = 3;
    staticData.AddDataCollection({prize});
    cranwork::Ids ids;
    std::vector<cranwork::MilestoneRewardPair> rewards;
    for (const auto& [currency, target] :
         std::vector<cranwork::CurrencyAmount>{{"berries", 100}, {"berries", 50}, {"acorns", 10}}) {
      // The id is formatted before push_back adds to the list, so the size still counts the
      // milestones made so far: "m0", then "m1", then "m2".
      ids.push_back(Add(cranwork::A::MilestoneData()
                            .WithId(Format("m{0}", ids.size()))
                            .WithCurrencyId(currency)
                            .WithTargetAmount(target)
                            .WithRewardId("prize")));
      rewards.push_back(cranwork::A::MilestoneRewardPairs().WithMilestoneId(ids.back()).WithRewardId("gem"));
    }
    // 7200 seconds are the same two hours that the edition below lasts.
    Add(cranwork::A::EventSettingsData()
            .WithEventContentId("event_fair")
            .WithClaimInContentId("main")
            .WithMilestoneRewards(rewards)
            .WithEventDurationInSeconds(7200));
    StartContent(Add(cranwork::A::EventContentData()
                         .WithId("event_fair")
                         .WithStageIds({Add(AStage("grounds"))})
                         .WithMilestoneIds(ids)));
    context.Resolve<cranwork::EventContentService>()
        .GetEventSettings("event_fair")
        ->StartEvent(ProgressionFixture::clock.timestamp());
    // The event is started from the content side's clock, while the edition below takes its start
    // from the app's ServerClock.
    events.Send<cranwork::CranworkInitializedEvent>();
    // The story's, which the panel lets go on after each milestone.
    context.Resolve<cranwork::EventPools>().AddEventsToPool<cranwork::PlotPointSetPlaybackAvailabilityEvent>();

    // The edition that the player has joined, which ends in two hours.
    prefs = std::make_shared<PrefsManager>(context.dependencyContainer());
    context.dependencyContainer().Bind<PrefsManager>(prefs);
    auto& editions = app.container().Resolve<OrvikPlayerEventsService>();
    // The signal carries the container, in which PrefsManager has been bound just above, so a
    // receiver can already resolve it.
    app.signalBus().Fire(OnFrameworkBoundSignal{context.dependencyContainer()});
    // The content id ties this edition to the content and the settings record above, which use the
    // same "event_fair".
    veltrane::Event edition{.id = 7, .content = "event_fair", .duration = 2};
    edition.startDate = veltrane::DateTime::FromUtc(app.container().Resolve<ServerClock>().CurrentServerTime());
    // The braces copy the edition, so its start date has to be set before this line.
    editions.SetEvents({edition});
    editions.StartEvent(edition);

    // The template's name has to match the "bare" that Open() gives when it defines the scene.
    AddAssets(
        {{"templates/bare.template",
          R"(<node><use template="ui/screen_module"/><canvas layer="UI/Hud"><column anchor="fill-top" padding="60 160">
                     <use template="goals/event_milestone_panel"/></column></canvas></node>)"}});
  }

  /// Shows the scene with the panel; it starts tracking at once.
  void Open() {
    app.scenes().Define("Bare", "bare", [this](Container& scene) {
      // The scene is given the very objects that the fixture works with, so currency gained in a
      // test reaches the panel. CurrencyService and FeedbackManager are bound by type instead and
      // belong to the scene.
      InstallSceneServices(scene);
      scene.BindInstance<cranwork::Content>(*content);
      scene.BindInstance<cranwork::EventContentService>(context.Resolve<cranwork::EventContentService>());
      scene.BindInstance<cranwork::IEventManager>(events);
      scene.BindInstance<cranwork::CurrencyManager>(currencies);
      scene.BindInstance<cranwork::IStaticDataManager>(staticData);
      scene.BindInstance<PrefsManager>(*prefs);
      scene.Bind<CurrencyService>();
      scene.Bind<FeedbackManager>();
      scene.BindInstance<IGameSceneAnalyticsListener>(analytics);
    });
    app.scenes().Load("Bare");
    // Tests read the panel straight after Open(), so these two frames are all the time that its
    // start gets.
    StepFrames(2);
  }

  // Looks the panel up at each call and dereferences the result, so the scene must have been
  // opened first.
  UIEventMilestonePanel& panel() { return *app.scenes().root().FindInChildren<UIEventMilestonePanel>(); }
  std::string Says(std::string_view name) { return Handle<Text>(app.scenes().root().Find(name)->Get<Text>())->text(); }
  // One entry for each child of "checks", in their order. It reads the tick's own active flag, so
  // a tick counts even while a node above it is inactive.
  std::vector<bool> Ticks() {
    std::vector<bool> ticks;
    for (Node* check : app.scenes().root().Find("checks")->children())
      ticks.push_back(check->Find("tick")->activeSelf());
    return ticks;
  }
  // -1 is not the index of a milestone, so a missing entry can't pass for the first one, 0.
  int StoredIndex() {
    return app.container().Resolve<DevicePrefsUtility>().GetLastActiveMilestoneIndex("event_fair", -1);
  }
  // Resolved from the scene's container, where it is bound, so it needs an open scene too.
  FeedbackManager& feedback() { return app.scenes().container().Resolve<FeedbackManager>(); }

  std::shared_ptr<PrefsManager> prefs;
  ReportedMilestones analytics;
};

TEST_F(MilestonePanel, TracksTheActiveMilestoneAndItsTime) {
  Open();
  EXPECT_EQ(StoredIndex(), 0);
  EXPECT_THAT(Ticks(), ElementsAre(false, false, false));
  Gain("berries", 40);
  StepSeconds(0.5);
  EXPECT_EQ(Says("bar/label"), "40/100");
  EXPECT_FLOAT_EQ(app.scenes().root().Find("bar")->Get<Slider>()->value(), 0.4f);
  // Half a second has gone from the two hours, so 1h 59m 59s is left and the seconds are cut off.
  EXPECT_THAT(Says("timeLeft"), HasSubstr("Ends in 1h 59m"));
}

TEST_F(MilestonePanel, WithNothingToCatchUpItLetsTheStoryGoOnAtOnce) {
  // Shown before, so the main object has held the story back for it.
  app.container().Resolve<DevicePrefsUtility>().SetLastActiveMilestoneIndex("event_fair", 0);
  std::vector<bool> playback;
  // Declared after the vector that the subscriber fills, so it is destroyed first.
  Lifetime lifetime;
  // Subscribed before Open(), because the single event is expected by the time Open() returns.
  lifetime += events.Subscribe<cranwork::PlotPointSetPlaybackAvailabilityEvent>(
      [&](const auto& event) { playback.push_back(event.canPlay); });
  Open();
  EXPECT_THAT(playback, ElementsAre(true));
  StepSeconds(2);
  EXPECT_THAT(playback, ElementsAre(true)) << "once";
}

TEST_F(MilestonePanel, MilestonesCompletedWhileAwayArePlayedOneByOne) {
  Open();
  app.scenes().root().Find("milestonePanel")->SetActive(false);
  // 100 and 50 berries complete two milestones and 10 are left over. The third asks for acorns, so
  // the index stops at 2.
  Gain("berries", 160);  // The first two, in one go.
  ASSERT_EQ(dynamic_cast<cranwork::EventContent&>(*content).eventContentSavedData().milestoneIndex(), 2);

  app.scenes().root().Find("milestonePanel")->SetActive(true);
  EXPECT_TRUE(panel().IsPlayingMilestoneAnimation());
  // The content is already at its third milestone, but the bar starts from the first one that has
  // not been played.
  EXPECT_EQ(Says("bar/label"), "0/100");
  // This step is long enough for one run but ends before the second is done, so the index is seen
  // at 1 before it becomes 2.
  StepSeconds(3.5);
  EXPECT_EQ(StoredIndex(), 1);
  EXPECT_THAT(Ticks(), ElementsAre(true, false, false));
  StepSeconds(3.5);
  EXPECT_FALSE(panel().IsPlayingMilestoneAnimation());
  EXPECT_EQ(StoredIndex(), 2);
  EXPECT_THAT(Ticks(), ElementsAre(true, true, false));
  EXPECT_EQ(Says("bar/label"), "0/10");
}

// The stored index is 0 and the content's is 2, so milestones 0 and 1 are reported, the content's
// own index not included. Playing them afterwards moves the stored index to 2 without another
// report.
TEST_F(MilestonePanel, MilestonesCompletedBeforeItStartsAreReportedOnce) {
  Gain("berries", 160);
  app.container().Resolve<DevicePrefsUtility>().SetLastActiveMilestoneIndex("event_fair", 0);
  Open();
  EXPECT_THAT(analytics.reported, ElementsAre("event_fair:0", "event_fair:1"));
  StepSeconds(8);
  EXPECT_EQ(StoredIndex(), 2);
  EXPECT_EQ(analytics.reported.size(), 2u) << "what it plays is not reported again";
}

TEST_F(MilestonePanel, ANegativeStoredIndexCountsAsTheFirstMilestone) {
  Gain("berries", 160);
  // Written straight to the preferences to get a value below zero into the entry. The reports must
  // start at 0, as they do for a stored 0, and not at -5.
  app.preferences().SetInt("event_fair.last_active_milestone", -5);
  Open();
  EXPECT_THAT(analytics.reported, ElementsAre("event_fair:0", "event_fair:1"));
  StepSeconds(8);
  EXPECT_EQ(StoredIndex(), 2);
  EXPECT_THAT(Ticks(), ElementsAre(true, true, false));
}

TEST_F(MilestonePanel, HiddenDuringTheUnlockItsPrizeGoesBackToItsLayer) {
  Open();
  const auto layer = [this] { return app.scenes().root().Find("rewardCanvas")->Get<Canvas>()->sortingLayer(); };
  // Copied before the milestone is reached, while the canvas is still on its usual layer.
  const std::string usual = layer();
  Gain("berries", 100);
  StepSeconds(1.8);
  // An assertion, because the checks below would prove nothing if the prize had not been raised by
  // now.
  ASSERT_EQ(layer(), "HeroMoment");
  app.scenes().root().Find("milestonePanel")->SetActive(false);
  // No frame is stepped in between, so hiding the panel must itself put the layer back.
  EXPECT_EQ(layer(), usual);

  app.scenes().root().Find("milestonePanel")->SetActive(true);
  StepSeconds(5);
  EXPECT_FALSE(panel().IsPlayingMilestoneAnimation());
  EXPECT_EQ(layer(), usual);
}

TEST_F(MilestonePanel, ARunItStartedItselfLeavesTheFeedbackQueueAlone) {
  Open();
  app.scenes().root().Find("milestonePanel")->SetActive(false);
  Gain("berries", 100);
  // Another presentation holds the queue while the panel catches up by itself.
  std::vector<std::string> played;
  // The first callback takes the queue and keeps it until FinishedFeedback(); the second waits
  // behind it.
  feedback().DoFeedback([&] { played.push_back("reward"); });
  feedback().DoFeedback([&] { played.push_back("next"); });
  app.scenes().root().Find("milestonePanel")->SetActive(true);
  StepSeconds(4);
  EXPECT_FALSE(panel().IsPlayingMilestoneAnimation());
  // If the panel's own run had finished the feedback at its end, "next" would have been played
  // here too.
  EXPECT_THAT(played, ElementsAre("reward"));
  EXPECT_TRUE(feedback().IsPlaying());

  feedback().FinishedFeedback();
  EXPECT_THAT(played, ElementsAre("reward", "next"));
}

// Unlike a run that the panel starts on its return, a milestone completed while the panel is
// active takes a place in the feedback queue, even if a screen delays its animation.
TEST_F(MilestonePanel, AMilestoneCompletedUnderAScreenWaitsAndHoldsTheQueue) {
  Open();
  auto& screens = app.scenes().container().Resolve<ScreenManager>();
  screens.Open<GenericScreen>({.title = "Hello"});
  Gain("berries", 120);
  std::vector<std::string> played;
  // Queued after the milestone, so it may run only once the milestone's presentation has ended.
  feedback().DoFeedback([&] { played.push_back("after"); });
  StepSeconds(5);
  // Waiting for the screen to close already counts as playing, although no tick has been set after
  // five seconds.
  EXPECT_TRUE(panel().IsPlayingMilestoneAnimation());
  EXPECT_THAT(Ticks(), ElementsAre(false, false, false));
  EXPECT_THAT(played, IsEmpty());

  screens.Hide<GenericScreen>();
  StepSeconds(4);
  EXPECT_THAT(Ticks(), ElementsAre(true, false, false));
  // Of the 120 berries 100 went to the first milestone, which leaves 20 towards the second one's
  // 50.
  EXPECT_EQ(Says("bar/label"), "20/50");
  EXPECT_THAT(played, ElementsAre("after"));
  // The title is not a known text, so showing it logs "hello" as missing; the entry is expected
  // and taken off the log here.
  EXPECT_TRUE(log.TakeMissingTexts({"hello"}));
}

TEST_F(MilestonePanel, TheLastMilestoneLeavesTheTrackFull) {
  Open();
  Gain("berries", 160);
  // Lets both berry milestones finish playing before the acorns complete the third.
  StepSeconds(8);
  Gain("acorns", 10);
  StepSeconds(5);
  EXPECT_THAT(Ticks(), ElementsAre(true, true, true));
  EXPECT_FALSE(app.scenes().root().Find("reward")->activeSelf());
  EXPECT_FALSE(app.scenes().root().Find("nextReward")->activeSelf());
  EXPECT_TRUE(app.scenes().root().Find("allDone")->activeSelf());
  // No milestone follows, so the label is the amount alone, without a target.
  EXPECT_EQ(Says("bar/label"), "10");
}

}  // namespace
}  // namespace qf::game
