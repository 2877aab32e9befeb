/*
 * Plays story scenes in a running town and checks how frames, actions, dialogs, fights and
 * interruptions move them on. Most tests write a scene as JSON with SceneFile and pass it to
 * Queue, which puts its frames and actions into the provider before the manager gets the sequence.
 * The player then shows it, and the fixture collects the ids of the scenes that end. Time passes
 * only through waits and helpers such as Tap, so the order of taps and waits decides which frame a
 * check sees. Later tests cover conditions, the reading of files and the packer's rules for a
 * story.
 */
#include "base/files.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/story/condition_kinds.h"
#include "cranwork/story/story_events.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/ui/input.h"
#include "game/app/pack/story_rules.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/model/game_events.h"
#include "game/model/orvik_stage_data.h"
#include "game/rewards/gacha_service.h"
#include "game/rewards/ui_gacha_screen.h"
#include "game/services/notification_permission.h"
#include "game/services/prefs_manager.h"
#include "game/social/cool_kids_list.h"
#include "game/social/cool_kids_screen.h"
#include "game/story/bubble_actor.h"
#include "game/story/figure_actor.h"
#include "game/story/memento_controller.h"
#include "game/story/pp_controller.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/story/title_screens.h"
#include "game/ui/celebration.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/ui/screens/screen_signals.h"
#include "support/test_town.h"
#include "vendors/notifications.h"

namespace qf::game {
namespace {

using namespace cranwork;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

/// A scene with a frame for each list of actions, in which `speaker` says the frame's number.
std::string SceneFile(std::string_view id, const std::vector<std::string>& actionsOfFrames,
                      std::string_view speaker = "tobin") {
  Json::Array frameIds;
  Json::Array frames;
  Json::Array actions;
  for (const std::string& list : actionsOfFrames) {
    // Numbered by the frames made so far: scene "a" with two lists gives "a.0" and "a.1", whose
    // bubbles read "line a.0" and "line a.1". Tests look for these texts to learn which frame is
    // up.
    const std::string frameId = Format("{0}.{1}", id, frames.size());
    Json::Array actionIds;
    // A list holds bare objects joined by commas, so brackets make it an array, and an empty
    // string gives a frame without actions. `parsed` is named in the loop head because the array
    // being walked belongs to it.
    for (const Json parsed = Json::Parse("[" + list + "]"); const Json& action : parsed.AsArray()) {
      actionIds.push_back(action["_id"]);
      // The frame keeps ids and the file keeps the actions. An action used in two frames is
      // written twice under one id.
      actions.push_back(action);
    }
    const Json::Object figure{
        {"_name", speaker}, {"_costume", "standard"}, {"_animation", "talk"}, {"_position", "left"}};
    const Json::Object bubble{{"_position", "left"}, {"_text", Json::Object{{"_english", "line " + frameId}}}};
    frameIds.emplace_back(frameId);
    frames.emplace_back(Json::Object{{"$type", "OrvikPlotPointFrameData, quillfens-game"},
                                     {"_id", frameId},
                                     {"_sceneryTemplate", "in_game"},
                                     {"_actionIds", actionIds},
                                     {"_imageActorData", Json::Array{figure}},
                                     {"_speechBubbleActorData", Json::Array{bubble}}});
  }
  const Json::Object sequence{{"_id", id}, {"_frameIds", frameIds}};
  return Json(Json::Object{{"sequences", Json::Array{sequence}},
                           {"frames", Json::Object{{"$values", frames}}},
                           {"actions", actions}})
      .Dump();
}

// Each constant is one action, ready to be joined with others by commas. The ids are fixed, so
// frames that use the same constant refer to the same action.
constexpr auto kWait = R"({"$type": "WaitPlotPointActionData", "_id": "wait", "_seconds": 2})";
constexpr auto kFight = R"({"$type": "OrvikBossFightPlotPointActionData", "_id": "x.bossfight.1"})";
constexpr auto kFriends = R"({"$type": "OrvikCoolKidsListPlotPointActionData", "_id": "friends"})";
constexpr auto kNextStage = R"({"$type": "OrvikNextStagePlotPointActionData", "_id": "onwards"})";

TEST(StoryFrames, AreEditedByTheToolsAndListCharactersBeforeBubbles) {
  const auto frame = OrvikPlotPointFrameData::Create();
  const auto bubble = std::make_shared<OrvikPlotPointSpeechBubbleActorData>();
  const auto tobin = std::make_shared<OrvikPlotPointImageActorData>();
  tobin->_name = "tobin";
  const auto mirela = std::make_shared<OrvikPlotPointImageActorData>();
  // The bubble goes in first, to show that the order of actors() does not come from the order of
  // adding.
  for (const auto& actor : std::initializer_list<std::shared_ptr<const IPlotPointActorData>>{bubble, tobin, mirela}) {
    frame->AddActor(actor);
  }
  // A text actor is neither a figure nor a bubble, and the frame does not take it in.
  frame->AddActor(std::make_shared<PlotPointTextActorData>());
  EXPECT_THAT(frame->actors(), ElementsAre(tobin, mirela, bubble));
  // The number is the place to insert at: "y" alone, then "x" in front of it, then "z" at place 2,
  // which is the end.
  frame->AddAction("y", 0);
  frame->AddAction("x", 0);
  frame->AddAction("z", 2);
  EXPECT_THAT(frame->_actionIds, ElementsAre("x", "y", "z"));

  const auto copies = IPlotPointFrameData::CloneActors(frame->_imageActorData);
  EXPECT_EQ(copies.front()->_name, "tobin");
  // Equal in content but another object, so a change to the copy leaves the frame alone.
  EXPECT_NE(copies.front(), tobin);
  frame->DeleteActor(tobin);
  EXPECT_THAT(frame->actors(), ElementsAre(mirela, bubble));
  frame->ClearActors();
  EXPECT_TRUE(frame->actors().empty());
  // The test never set an id, so Create must have given one.
  EXPECT_EQ(frame->id().size(), 36u);
}

// A town that has been started, with a record of the scenes that end in it. Tests either tap as a
// player would or call the player's button handler directly, where a tap would be blocked or would
// let time pass.
class Story : public TestTown {
 protected:
  void SetUp() override {
    game.Start();
    // Subscribed after the start, so the opening scene that the start goes through is not in
    // `ended`.
    listening += events().Subscribe<PlotPointSequenceEndedEvent>(
        [this](const auto& event) { ended.push_back(event.sequenceData->id()); });
  }

  IEventManager& events() { return game.Resolve<IEventManager>(); }
  PPController& player() { return game.Resolve<PPController>(); }
  // The registry is needed to turn each "$type" in the text into a record of that class.
  PlotPoints Read(const std::string& file) {
    return FromJson<PlotPoints>(Json::Parse(file), {.types = &game.Resolve<RecordRegistry>()});
  }

  // The sequence names its frames by id, and the frames their actions, so both must be in the
  // provider before the scene can begin. Only the first sequence of the file is queued.
  void Queue(const std::string& file) {
    const PlotPoints scene = Read(file);
    auto& provider = game.Resolve<OrvikPlotPointDataProvider>();
    for (const auto& frame : scene.frames) provider.AddData(frame);
    for (const auto& action : scene.actions) provider.AddData(action);
    game.Resolve<PPManager>().QueueSequence(scene.sequences.front());
  }

  // Takes the story off the screen and lets it return, as when something else needs the player's
  // attention. The wait in between gives the player time to hide.
  void Interrupt() {
    events().Send<PlotPointSetPlaybackAvailabilityEvent>(false);
    Wait();
    EXPECT_FALSE(player().node().isActive());
    events().Send<PlotPointSetPlaybackAvailabilityEvent>(true);
    Wait(1);
  }

  std::vector<std::string> ended;
  // Declared after `ended`, so it is destroyed first, and its callback writes to `ended`.
  Lifetime listening;
};

TEST_F(Story, ScenesPlayOnceEachInTheOrderOfQueueing) {
  Queue(SceneFile("a", {"", ""}));
  Queue(SceneFile("b", {""}));
  // The second scene has to follow the first without being asked for again.
  for (const auto* line : {"line a.0", "line a.1", "line b.0"}) {
    Wait(1);
    EXPECT_TRUE(Says(line)) << line;
    Tap("continueStory");
  }
  Wait(2);
  EXPECT_THAT(ended, ElementsAre("a", "b"));
  EXPECT_FALSE(player().node().isActive());
}

TEST_F(Story, ActionsRunInTurnAndHoldTheFrame) {
  Queue(SceneFile("a", {Format("{0},{1},{2}", kWait,
                               R"({"$type": "PanPlotPointActionData", "_id": "pan", "_seconds": 2,
                                   "_endPosition": {"x": 100, "y": 0}})",
                               R"({"$type": "OrvikNextFramePlotPointActionData", "_id": "next"})"),
                        ""}));
  // The wait action is still running, so this tap must not turn the frame.
  Tap("continueStory");
  EXPECT_EQ(player().currentFrameIndex(), 0);
  Wait(2.5);
  // The pan takes 2 seconds to cover 100 and starts after the 2 seconds of waiting, so it is now
  // about halfway. Had the two run together, it would have arrived already.
  EXPECT_NEAR(player().panPosition().x, 50, 5);
  Wait(1.2);
  // No tap brought this about: the third action turned the frame once the pan was done.
  EXPECT_EQ(player().currentFrameIndex(), 1);
}

TEST_F(Story, AnInterruptedSceneGoesOnWithoutPayingAgain) {
  // Reads the state anew at each call, so it can be compared before and after.
  const auto pearls = [this] { return game.State()["currencies"]["hard_currency"].AsDouble(); };
  const double before = pearls();
  Queue(
      SceneFile("a", {R"({"$type": "OrvikRewardPlotPointActionData", "_id": "r", "_rewardId": "reward_pearls_few"})"}));
  Tap("GenericRewardScreen/confirm");
  const double paid = pearls();
  EXPECT_GT(paid, before);

  Interrupt();
  EXPECT_TRUE(Says("line a.0"));
  // The frame is shown again after the interruption, but its reward action must not run a second
  // time.
  EXPECT_EQ(pearls(), paid);
  game.Run("back");
  Wait(1);
  EXPECT_THAT(ended, ElementsAre("a"));
}

TEST_F(Story, DuringAReplayTheRewardAndTheFightStepAside) {
  const Json before = game.State()["currencies"];
  // One frame with a reward, one with a fight and a plain one to stop at.
  Queue(SceneFile("a", {R"({"$type": "OrvikRewardPlotPointActionData", "_id": "r", "_rewardId": "reward_pearls_few"})",
                        kFight, ""}));
  auto& replays = game.Resolve<MementoController>();
  ASSERT_TRUE(replays.PlayMemento("stage_001"));
  Wait(1);
  EXPECT_TRUE(Says("line a.0"));
  Tap("continueStory");
  Wait(1);
  // A single tap leads from frame 0 to frame 2, because the fight's frame passes by itself in a
  // replay.
  EXPECT_EQ(player().currentFrameIndex(), 2);
  EXPECT_FALSE(game.Find<BossFightScreen>() && game.Find<BossFightScreen>()->node().isActive());
  EXPECT_FALSE(screens().IsShown<GenericRewardScreen>());
  EXPECT_EQ(game.State()["currencies"].Dump(), before.Dump());

  Tap("continueStory");
  Wait(2);
  EXPECT_THAT(ended, ElementsAre("a"));
  // The end of this scene does not end the replay; the exit does.
  EXPECT_TRUE(replays.IsPlaying());
  replays.HandleExitButton();
  Wait(2);
  EXPECT_FALSE(replays.IsPlaying());
  EXPECT_EQ(game.State()["stage"], "stage_001");
}

TEST_F(Story, ATrunkClosedEarlierInTheSceneDoesNotEndTheFight) {
  Queue(SceneFile("a", {"", kFight, ""}));
  Wait(1);
  // Opened while frame 0 is up, before the fight has begun. The fight must not take the closing of
  // this trunk for its own end.
  game.Resolve<GachaService>().ShowTrunk({.gachaResource = "gacha_gold", .currenciesGiven = {{"soft_currency", 20}}});
  Wait(0.5);
  screens().Hide<UIGachaScreen>();
  Wait(1);
  ASSERT_FALSE(screens().IsShown<UIGachaScreen>());
  // Makes sure that the trunk came and went within frame 0; otherwise the rest would prove
  // nothing.
  ASSERT_EQ(player().currentFrameIndex(), 0);

  player().HandleContinueButtonClick();
  // Long enough for a fight wrongly taken as over to move the scene on to frame 2.
  Wait(3);
  EXPECT_EQ(player().currentFrameIndex(), 1);
  EXPECT_TRUE(game.Find<BossFightScreen>() && game.Find<BossFightScreen>()->node().isActive());
  EXPECT_THAT(ended, testing::IsEmpty());
}

TEST_F(Story, AnInformationDialogHoldsTheSceneAndClosingItMovesOnByOneFrame) {
  constexpr auto kInform =
      R"({"$type": "OrvikInformationScreenPlotPointActionData", "_id": "i", "_localizationKey": "x"})";
  // Two frames in a row open the same dialog, so a close that counted twice would skip the second
  // one.
  Queue(SceneFile("a", {kInform, kInform, "", ""}));
  Wait(1.5);
  EXPECT_EQ(player().currentFrameIndex(), 0);
  Tap("InformationScreen/continue");
  Wait(1);
  // Closing moved on to frame 1, whose own dialog is now open.
  EXPECT_EQ(player().currentFrameIndex(), 1);
  ASSERT_TRUE(Shows("InformationScreen"));
  // The back key closes the dialog just as its button does, and again moves on by one frame.
  game.Run("back");
  Wait(1);
  EXPECT_EQ(player().currentFrameIndex(), 2);
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_TRUE(game.log.TakeMissingTexts({"screen.information.x.title", "screen.information.x.description"}));
}

TEST_F(Story, TheNotificationPromptWaitsForTheAnswerAndIsPassedOverWhereNobodyMayAsk) {
  // Can be asked until a request comes in, and not after. It keeps the callback, so the test
  // decides when the player answers.
  struct Permission final : INotificationPermission {
    bool CanRequestAuthorization() const override { return !answer; }
    void RequestAuthorization(std::function<void(bool)> onAnswered) override { answer = std::move(onAnswered); }
    std::function<void(bool)> answer;
  };
  constexpr auto kAsk = R"({"$type": "OrvikPromptNotificationScreenPlotPointActionData", "_id": "ask",
                            "mCharacterId": "notifications", "m_descriptionKey": "button.continue"})";
  // The player has been asked already.
  game.app().preferences().SetInt(vendors::DesktopNotifications::kAuthorizationKey, 1);
  // With nothing left to ask, the scene's only frame passes and the scene ends without a tap.
  Queue(SceneFile("asked", {kAsk}));
  Wait(2);
  EXPECT_THAT(ended, ElementsAre("asked"));

  const auto permission = std::make_shared<Permission>();
  // Takes the place of the desktop permission for the scenes that follow.
  player().container().BindInstance<INotificationPermission>(*permission);
  // Back on frame 0 declines and leads to frame 1. A tap leads to frame 2, whose prompt is
  // confirmed and waits there. The answer moves on to frame 3, where asking is no longer possible,
  // so the scene comes to rest on frame 4.
  Queue(SceneFile("a", {kAsk, "", kAsk, kAsk, "", ""}));
  Wait(1.5);
  game.Run("back");
  Wait(1);
  EXPECT_EQ(player().currentFrameIndex(), 1);
  // Turning the prompt down must not reach the system's own request.
  EXPECT_FALSE(permission->answer);

  Tap("continueStory");
  Tap("PromptNotificationScreen/confirm");
  EXPECT_EQ(player().currentFrameIndex(), 2);
  ASSERT_TRUE(permission->answer);
  // The scene moves on at this callback and not at the tap on confirm.
  permission->answer(true);
  Wait(1);
  EXPECT_EQ(player().currentFrameIndex(), 4);
  EXPECT_FALSE(screens().AnyScreenShown());
}

// The scene that the timed trunk's lesson plays at its end asks in its own words, and then through the prompt.
TEST_F(Story, TheTimedTrunksLessonSceneAsksForLeaveToNotify) {
  struct Permission final : INotificationPermission {
    bool CanRequestAuthorization() const override { return !answer; }
    void RequestAuthorization(std::function<void(bool)> onAnswered) override { answer = std::move(onAnswered); }
    std::function<void(bool)> answer;
  };
  const auto permission = std::make_shared<Permission>();
  player().container().BindInstance<INotificationPermission>(*permission);
  auto& provider = game.Resolve<OrvikPlotPointDataProvider>();
  // This scene comes from the game's own data, not from SceneFile, so its presence is checked
  // before it is fetched.
  ASSERT_TRUE(provider.Has("ios_prompt_after_timer_trunk"));
  game.Resolve<PPManager>().QueueSequence(provider.GetData<PlotPointSequenceData>("ios_prompt_after_timer_trunk"));
  Wait(1.5);
  EXPECT_FALSE(screens().IsShown<PromptNotificationScreen>()) << "the scene speaks first";
  Tap("continueStory");
  ASSERT_TRUE(screens().IsShown<PromptNotificationScreen>());
  EXPECT_TRUE(Says("Shall I tell you when the next trunk is in?"));
  Tap("PromptNotificationScreen/confirm");
  ASSERT_TRUE(permission->answer);
  permission->answer(true);
  Wait(1);
  EXPECT_THAT(ended, ElementsAre("ios_prompt_after_timer_trunk"));
}

TEST_F(Story, AMementoFliesToItsTabWhileInputIsOff) {
  int landed = 0;
  // The cast to a reference throws if the stage holds another kind of data, so a null is never
  // used.
  const auto& stage = dynamic_cast<const OrvikStageData&>(game.Resolve<Content>().currentStage()->stageData());
  screens().Open<MementosRewardScreen>({stage.id(), stage._mementoResource, [&] { ++landed; }});
  Wait(1);
  EXPECT_TRUE(Says("The First Dumpling"));
  game.Run("tap MementosRewardScreen/collect");
  // Straight after the tap the memento is still in flight, so taps are off and the callback has
  // not run.
  EXPECT_FALSE(game.app().input().enabled());
  EXPECT_EQ(landed, 0);
  Wait(4);
  EXPECT_TRUE(game.app().input().enabled());
  // Counted, not flagged, so that a second landing would show.
  EXPECT_EQ(landed, 1);
}

TEST_F(Story, TheTitleCardTappedAwayAtOnceLeavesTheFadesToTheTransition) {
  // The start taps the card as soon as it can.
  EXPECT_THAT(game.log.warnings, Not(Contains(HasSubstr("during a transition"))));
}

TEST_F(Story, TheFriendsListOpensOverTheSceneWhichGoesOnAndAReplaysNextSceneClosesIt) {
  Queue(SceneFile("a", {kFriends, ""}));
  Wait(1);
  ASSERT_TRUE(screens().IsShown<CoolKidsScreen>());
  EXPECT_EQ(At("CoolKidsScreen").Get<Canvas>()->sortingOrder(), 32767);
  // Called directly because the list lies over the scene. The frame turns while the list stays
  // open.
  player().HandleContinueButtonClick();
  EXPECT_EQ(player().currentFrameIndex(), 1);
  EXPECT_TRUE(screens().IsShown<CoolKidsScreen>());
  Tap("CoolKidsScreen/continue");
  // Reading the list from a scene must not store the player's position in it.
  EXPECT_FALSE(game.Resolve<PrefsManager>().Has(CoolKidsListManager::COOL_KIDS_LIST_POSITION_KEY));

  screens().Open<CoolKidsScreen>({.OverrideTutorialLayer = true, .isInReplay = true});
  Wait(1);
  // Any scene that starts will do: this one has no id and no frames.
  events().Send<PlotPointSequenceStartedEvent>(std::make_shared<PlotPointSequenceData>());
  Wait(1);
  EXPECT_FALSE(screens().IsShown<CoolKidsScreen>());
}

TEST_F(Story, AStageIsLeftOnceWhenTheLastFrameIsInterrupted) {
  int rankings = 0;
  // Opening a screen that is already shown may come as a refresh, so both signals are counted. Is
  // gives true or false, which adds 1 or 0.
  const auto count = [&](const ScreenSignal& signal) { rankings += signal.Is<CoolKidsScreen>(); };
  listening += game.app().signalBus().Subscribe<OnScreenBeforeShowSignal>(count);
  listening += game.app().signalBus().Subscribe<OnScreenRefreshedSignal>(count);
  Queue(SceneFile("end", {"", kNextStage}));
  Wait(1);
  player().HandleContinueButtonClick();
  // Two frames are enough for the last frame's action to open the ranking, while the scene itself
  // has not ended yet. The interruption has to fall into that gap.
  game.driver().WaitFrames(2);
  ASSERT_TRUE(player().isPlaying() && player().isOnLastFrame());
  EXPECT_EQ(rankings, 1);

  events().Send<PlotPointSetPlaybackAvailabilityEvent>(false);
  game.driver().WaitFrames(2);
  events().Send<PlotPointSetPlaybackAvailabilityEvent>(true);
  Wait(2);
  EXPECT_THAT(ended, ElementsAre("end"));
  // The scene ends after the interruption without running its action again, so the stage is not
  // left twice.
  EXPECT_EQ(rankings, 1);
  EXPECT_TRUE(screens().IsShown<CoolKidsScreen>());
}

TEST_F(Story, TheSceneCardShowsItsIndex) {
  // The card shows the number as given and adds nothing to it; a caller that counts from 1 has to
  // pass it so.
  screens().Open<PlotPointScreenshotsTransitionScreen>().SetData(0);
  EXPECT_TRUE(Says("Scene 0"));
}

TEST_F(Story, TheGamesConditionsFollowTheConfirmedFightAndTheirOwnScene) {
  const auto afterA = std::make_shared<OrvikPlotPointCompletedActivationConditionData>();
  afterA->_plotPointSequenceId = "a";
  // Place 0 waits for the end of scene "a", place 1 for the confirmed fight. The places are what
  // `met` records.
  const std::array conditions{afterA->CreateCondition(),
                              std::make_shared<OrvikAscensionConfirmedActivationConditionData>()->CreateCondition()};
  std::vector<std::size_t> met;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    conditions[i]->Start(events(), game.Resolve<Content>().currentStage());
    // `i` is captured by value, since the callback runs after the loop has moved on.
    listening += conditions[i]->onConditionMet().Subscribe([&met, i] { met.push_back(i); });
  }
  // Lets both scenes end by themselves, without taps.
  game.app().preferences().SetInt("skip_plot_points", 1);
  // Scene "b" ends first and must not meet the condition that waits for "a", or place 0 would be
  // recorded twice.
  for (const auto* id : {"b", "a"}) Queue(SceneFile(id, {""}));
  Wait(1);
  events().Send<AscensionConfirmedEvent>();
  EXPECT_THAT(met, ElementsAre(0u, 1u));
}

TEST_F(Story, TheSkipSwitchPassesOverScenesButNotOverAFight) {
  game.app().preferences().SetInt("skip_plot_points", 1);
  Queue(SceneFile("a", {kWait}));
  // The fight is in the second frame, yet the scene stops at its first. One fight anywhere keeps
  // the whole scene from being skipped.
  Queue(SceneFile("b", {"", kFight, ""}));
  Wait(1);
  EXPECT_THAT(ended, ElementsAre("a"));
  EXPECT_TRUE(Says("line b.0"));
}

TEST_F(Story, AFigureWithoutArtStillSpeaksAndABrokenSceneLeavesTheQueue) {
  const auto broken = std::make_shared<PlotPointSequenceData>();
  broken->_frameIds = {"nowhere"};
  // Queued ahead of the good scene, which can be shown only if the broken one gives up its place.
  game.Resolve<PPManager>().QueueSequence(broken);
  Queue(SceneFile("a", {""}, "stranger"));
  Wait(1);
  EXPECT_TRUE(Says("line a.0"));
  EXPECT_THAT(ended, testing::IsEmpty()) << "a scene that was never shown is not seen";
  EXPECT_THAT(game.log.errors, Contains(HasSubstr("IPlotPointFrameData with ID nowhere could not be found.")));
  // The missing art is logged, but the bubble still speaks for the figure.
  EXPECT_THAT(game.log.errors, Contains("Couldn't find a static object related to the character stranger"));
  game.log.errors.clear();
}

TEST_F(Story, ABubbleIsPlacedOnceForItsSpeakerAndNotAtAllWithoutItsBone) {
  Queue(SceneFile("a", {"", ""}));
  Wait(1);
  // Gives the first node under a visible bubble, or null if the bubble is hidden or empty.
  // Comparing the pointers shows whether the body was built again.
  const auto bodyOfBubble = [this] {
    const auto* bubble = player().node().FindInChildren<OrvikPlotPointSpeechBubbleActor>();
    return bubble && bubble->node().isActive() && !bubble->node().children().empty() ? bubble->node().children()[0]
                                                                                     : nullptr;
  };
  const Node* body = bodyOfBubble();
  ASSERT_TRUE(body);
  player().HandleContinueButtonClick();
  Wait(1);
  EXPECT_TRUE(Says("line a.1"));
  // The same speaker goes on talking, so the body is kept from one frame to the next.
  EXPECT_EQ(bodyOfBubble(), body);

  // Over the town a figure slides in, and its bubble waits for it.
  Queue(SceneFile("b", {""}, "corwin"));
  player().HandleContinueButtonClick();
  EXPECT_TRUE(bodyOfBubble());
  game.driver().WaitFrames(1);
  EXPECT_FALSE(bodyOfBubble());
  // Steps through the change of scenes frame by frame, for at most 300 frames, until "b" is the
  // current one.
  for (int frame = 0; frame < 300 && (!player().sequence() || player().sequence()->id() != "b"); ++frame) {
    game.driver().WaitFrames(1);
  }
  ASSERT_EQ(player().sequence()->id(), "b");
  const auto* figure = player().node().FindInChildren<OrvikPlotPointImageActor>();
  ASSERT_TRUE(figure && figure->isSkeletal() && figure->speechAnchor());
  // The bubble's place is looked up by the bone's name, so renaming the node makes the search
  // fail.
  figure->speechAnchor()->SetName("gone");
  Wait(1);
  EXPECT_FALSE(bodyOfBubble());
  // A whole second passed, yet there is one error: the failure is logged once and not on each
  // frame.
  EXPECT_THAT(std::exchange(game.log.errors, {}),
              ElementsAre("Bone game object for the speech bubble position not found"));
}

TEST_F(Story, AFigureOfNobodyTakesAnyonesPlaceAndDropsTheirArt) {
  Json scene = Json::Parse(SceneFile("a", {"", ""}, "corwin"));
  // A copy of the array, which is changed and then set back into the scene as a whole.
  Json::Array frames = scene["frames"]["$values"].AsArray();
  // The second frame puts a figure without a name in the place where corwin stood.
  frames[1].Set("_imageActorData", Json::Array{Json::Object{{"_name", ""}, {"_position", "left"}}});
  frames[1].Set("_speechBubbleActorData", Json::Array{});
  scene.Set("frames", Json::Object{{"$values", frames}});
  Queue(scene.Dump());
  Wait(1);
  const auto figures = [this] { return player().node().FindAllInChildren<OrvikPlotPointImageActor>(Search::All); };
  ASSERT_EQ(figures().size(), 1u);
  ASSERT_TRUE(figures()[0]->isSkeletal());
  player().HandleContinueButtonClick();
  Wait(1);
  ASSERT_EQ(player().currentFrameIndex(), 1);
  // Still one figure: the actor is used again rather than a second one being made beside it.
  ASSERT_EQ(figures().size(), 1u);
  EXPECT_FALSE(figures()[0]->isSkeletal());
}

TEST_F(Story, ASceneThatHasBeenSeenIsSaved) {
  // Ended before the game quits, so that the subscription does not outlast the events it listens
  // to.
  listening.End();
  game.Quit();
  // Without a file the text is an empty object, so the test fails on the comparison and not on a
  // missing value.
  const auto saved = ReadFile(game.dataFolder() / "_gamesave/_gamesave/stage_001_story.json");
  EXPECT_EQ(Json::Parse(saved.value_or("{}"))["_completedSequenceIds"].Dump(), R"(["stage_001_1_opening"])");
}

TEST_F(Story, AConditionFiresForItsOwnSubjectUntilItIsCleanedUp) {
  const auto& stage = game.Resolve<Content>().currentStage();
  int met = 0;
  std::vector<std::shared_ptr<PlotPointActivationCondition>> conditions;
  // Two conditions wait for the same generator and one for another. The first is cleaned up and
  // the third has a different subject, so one purchase must count exactly once.
  for (const auto* id : {"generator_01", "generator_01", "generator_02"}) {
    const auto data = std::make_shared<BuyGeneratorActivationConditionData>();
    data->_generatorId = id;
    conditions.push_back(data->CreateCondition());
    conditions.back()->Start(events(), stage);
    listening += conditions.back()->onConditionMet().Subscribe([&] { ++met; });
  }
  conditions.front()->Cleanup();
  stage->generatorEntities().front()->Buy();
  EXPECT_EQ(met, 1);
}

TEST_F(Story, FilesAreReadOnDemandAndOnlyFromTheirFolder) {
  const TempFolder root;
  const Path folder = root.path() / "story";
  std::filesystem::create_directory(folder);
  // This file does exist, so the refusal below comes from the id that leads out of the folder and
  // not from a missing file.
  WriteFileAtomically(root.path() / "outside.json", SceneFile("../outside", {""}));
  WriteFileAtomically(folder / "a.json", SceneFile("a", {kWait}));
  // Holds an action of an unknown type, so the file can be found but not read.
  WriteFileAtomically(folder / "event_end.fair.json", SceneFile("event_end.fair", {R"({"$type": "No", "_id": "x"})"}));
  OrvikPlotPointDataProvider provider(events(), game.Resolve<IStaticDataManager>(), game.Resolve<RecordRegistry>(),
                                      folder);

  const std::vector<std::string> frames{"a.0"};
  // No file has been opened yet, and a frame's id does not lead to one. Asking for sequence "a"
  // reads a.json, after which the same frame is found.
  EXPECT_THAT([&] { (void)provider.GetData<IPlotPointFrameData>(frames); },
              ThrowsMessage<Error>(HasSubstr("No Plot Point Data of type IPlotPointFrameData could be found.")));
  EXPECT_EQ(provider.GetData<PlotPointSequenceData>("a")->_frameIds, frames);
  EXPECT_EQ(provider.GetData<IPlotPointFrameData>(frames).size(), 1u);
  EXPECT_THROW((void)provider.GetData<PlotPointSequenceData>("../outside"), PlotPointDataNotFoundException);

  // The part after the dot is dropped: "fair.summer" leads to "event_end.fair". The file's
  // presence is enough here, though loading it fails below. For "regatta" there is no such file,
  // so the answer is empty.
  EXPECT_EQ(GetPlotPointEndSequence(provider, "fair.summer"), "event_end.fair");
  EXPECT_EQ(GetPlotPointEndSequence(provider, "regatta"), "");
  EXPECT_FALSE(provider.TryLoadPlotPoints("event_end.fair"));
  // Scene "a" alone was taken in; the file that failed left no sequence behind.
  EXPECT_EQ(provider.GetAllData<PlotPointSequenceData>().size(), 1u);
  EXPECT_THAT(std::exchange(game.log.errors, {}), ElementsAre(HasSubstr("event_end.fair.json")));
}

// A scene asked for by its name, as the goals ask for theirs, that the story has no file for is a fault of the data.
// The main story's last scene ends on its closing card, which holds the scene until it is tapped away.
TEST_F(Story, TheLastStagesWarningEndsOnTheClosingCard) {
  // The card may not be in the tree yet, so a null counts as not shown.
  const auto cardShown = [this] {
    const Node* card = game.app().scenes().root().Find("StoryEndScreen");
    return card && card->isActive();
  };
  game.app().signalBus().Fire(QueueStorySceneSignal{"last_stage_warning"});
  Wait(1.5);
  // Stops as soon as the card is up, so that no tap meant for a line falls on the card.
  for (int line = 0; line < 3 && !cardShown(); ++line) Tap("continueStory");
  Wait(1);
  ASSERT_TRUE(cardShown());
  EXPECT_TRUE(Says("To be continued"));
  // The card holds the scene open: its end is reported after the card's own button is tapped.
  EXPECT_TRUE(ended.empty());
  Tap("StoryEndScreen/continue");
  Wait(1.5);
  EXPECT_THAT(ended, ElementsAre("last_stage_warning"));
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_FALSE(player().node().isActive());
}

TEST_F(Story, ASceneAskedForByNameWithoutAFileIsReportedAndNothingIsQueued) {
  game.app().signalBus().Fire(QueueStorySceneSignal{"no_such_scene"});
  // Checked without a wait, so the request must be turned down within Fire.
  EXPECT_FALSE(game.Resolve<PPManager>().hasQueuedSequences());
  EXPECT_THAT(std::exchange(game.log.errors, {}), ElementsAre(" Plot point with ID no_such_scene doesn't exist"));
}

TEST_F(Story, ThePackerRefusesAStageThatCannotEndAndArtThatIsNotApproved) {
  // A stage whose confirmed fight sets off scene "end", which the calls below supply in three
  // forms.
  const auto gameData = FromJson<std::vector<std::shared_ptr<Record>>>(Json::Parse(R"([
    {"$type": "StageData", "_id": "stage"},
    {"$type": "OrvikAscensionConfirmedActivationConditionData", "_id": "confirmed"},
    {"$type": "PlotPointSequenceCollectionData", "_associatedStageId": "stage",
     "_activators": [{"_plotPointActivationConditionId": "confirmed", "_plotPointSequenceId": "end"}]}])"),
                                                                       {.types = &game.Resolve<RecordRegistry>()});
  const auto faultsOf = [&](const std::string& file) {
    return CheckStory({{{"end", Read(file)}}, game.Resolve<PlotPointApprovedActors>()}, gameData);
  };
  EXPECT_THAT(faultsOf(SceneFile("end", {kFight, kNextStage})), testing::IsEmpty());
  // The same two actions in the other order: the move to the next stage has to come after the
  // fight.
  EXPECT_THAT(faultsOf(SceneFile("end", {kNextStage, kFight})), ElementsAre(HasSubstr("no closing scene")));
  EXPECT_THAT(faultsOf(SceneFile("end", {kFight, kNextStage}, "stranger")), Contains(HasSubstr("approved art list")));
}

TEST_F(Story, ThePackerRefusesALastStageWhoseStoryCannotEnd) {
  // The warning of the last stage comes with the second goal claimed beyond those required.
  for (const auto& [goals, faults] : {std::pair{R"([{"_goalIds": ["a", "b"]}, {"_goalIds": ["c"]}])", 1},
                                      std::pair{R"([{"_goalIds": ["a", "b"]}, {"_goalIds": ["c", "d"]}])", 0}}) {
    // Format turns each doubled brace into a single one and puts the goals in place of {0}.
    const auto gameData = FromJson<std::vector<std::shared_ptr<Record>>>(Json::Parse(Format(R"([
          {{"$type": "ContentData", "_id": "main", "_stageIds": ["first", "last"]}},
          {{"$type": "StageData", "_id": "first", "_numberOfGoalsRequired": 5}},
          {{"$type": "StageData", "_id": "last", "_numberOfGoalsRequired": 2, "_goalDataSequences": {0}}}])",
                                                                                            goals)),
                                                                         {.types = &game.Resolve<RecordRegistry>()});
    const auto found = CheckStory({{}, game.Resolve<PlotPointApprovedActors>()}, gameData);
    // Counts one kind of fault, so others found in this sparse data do not matter.
    EXPECT_EQ(std::ranges::count_if(
                  found, [](const std::string& fault) { return fault.starts_with("last: the last stage needs"); }),
              faults)
        << goals;
  }
}

}  // namespace
}  // namespace qf::game
