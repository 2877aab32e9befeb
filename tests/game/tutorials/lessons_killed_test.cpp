#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/drive/driver.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/app/drive/player.h"
#include "game/services/prefs_manager.h"
#include "game/services/tutorials.h"
#include "game/tutorials/module.h"
#include "game/tutorials/tutorial.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/camera/pardel_camera.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::IsSupersetOf;

/// One move of the player: a lesson's step is seen before the player has taken it.
constexpr double kChunk = 1e-6;
constexpr double kPlayBetweenAbsences = 20;
constexpr double kLongestAbsence = 8 * 3600;
constexpr double kMostForALesson = 120;

/// The kinds of lesson whose hand the play to the fifth stage never sees, each for its reason. It sees every other kind
/// that the tutorials' module lists.
const std::set<std::string> kNotShownBeforeTheFifthStage = {
    // Taken in the move that meets it; `TheFirstCollectionComesBackToBeTaken` kills it on its own.
    "ClickToCollectFromGeneratorTutorial",
    // Met, but in this play the moth post's card has its level by then, and so the lesson ends as it begins.
    "UpgradeCharacterTutorial",
    // It points at nothing: it asks for the review.
    "RateTheAppTutorial",
    // The lessons of the fifth stage's starter event, and of the event itself.
    "StarterEventTutorial", "EventTutorial"};

/// The first lessons of a new player, and the fights'; every other kind is one of the later lessons.
const std::set<std::string> kFirstLessons = {"ClickToBuyGeneratorTutorial",   "ClickToCollectFromGeneratorTutorial",
                                             "ClickOnMaxButtonTutorial",      "ClickOnAutomateButtonTutorial",
                                             "ClickToClaimGoalTutorial",      "ClickOnBossFightTutorial",
                                             "ClickOnBossFightSimpleTutorial"};

/// The kinds of lesson of the tutorials' module, but those left out.
std::set<std::string> LessonKindsBut(const std::set<std::string>& leftOut) {
  std::set<std::string> kinds;
  for (std::string& kind : LessonKindNames()) {
    if (!leftOut.contains(kind)) kinds.insert(std::move(kind));
  }
  return kinds;
}

/// The lesson that the hand points for, by its kind; the first costume's lesson is not queued.
std::string LessonShown(TestGame& game) {
  const auto* pointer = game.app().scenes().container().TryResolve<TutorialPointer>();
  if (!pointer || !pointer->target()) return {};
  const ITutorial* current = game.Resolve<ITutorialManager>().GetCurrentTutorial();
  return current ? current->kind() : "NewCostumeTutorial";
}

/// Plays like `play stage`: by taps, and going away for longer each time that goals stop coming.
class Play {
 public:
  explicit Play(TestGame& game) : m_game(game) {}

  void Chunk() {
    Player player(m_game.driver());
    player.PlayFor(kChunk);
    m_played += player.seconds();
    const std::string reached = Reached();
    if (reached != m_reached) {
      m_reached = reached;
      m_lastGoal = m_played;
      m_absence = 60;
    } else if (m_played - m_lastGoal > kPlayBetweenAbsences && LessonShown(m_game).empty()) {
      m_game.Run(Format("away {0}", m_absence));
      m_absence = std::min(m_absence * 2, kLongestAbsence);
      m_lastGoal = m_played;
    }
  }

 private:
  /// The stage and its goals reached, while there is a stage.
  std::string Reached() {
    const auto* content = m_game.app().scenes().container().TryResolve<cranwork::Content>();
    const auto& stage = content ? content->currentStage() : nullptr;
    if (!stage) return m_reached;
    return Format("{0} {1}", stage->instanceId(), stage->stageSavedData().GetNumberOfCompletedGoals());
  }

  TestGame& m_game;
  double m_played = 0;
  double m_lastGoal = 0;
  double m_absence = 60;
  std::string m_reached;
};

int StageNumber(TestGame& game) {
  const auto* content = game.app().scenes().container().TryResolve<cranwork::Content>();
  const auto& stage = content ? content->currentStage() : nullptr;
  return stage ? content->currentStageIndex() + 1 : 0;
}

/// Nothing is held once no lesson runs: taps, the back key and the town's camera.
void ExpectUnlocked(TestGame& game) {
  EXPECT_FALSE(game.Resolve<TutorialPointer>().isBlocking());
  EXPECT_TRUE(game.Resolve<ScreenManager>().AllowHideUsingEscape());
  // The camera stands still for a screen, a scene or a celebration, lessons or not.
  const auto* story = game.app().scenes().container().TryResolve<IStoryActivity>();
  if (game.Resolve<ScreenManager>().AnyScreenShown() || !game.app().input().enabled() ||
      (story && (story->IsPlaying() || story->HasQueuedSequences())) || game.Resolve<FeedbackManager>().IsPlaying()) {
    return;
  }
  const Node& camera = game.Resolve<PardelCamera>().node();
  const Vec2 before = camera.position();
  game.Run("drag 270 300 270 700");
  game.Run("wait 0.5");
  game.Run("drag 270 700 270 300");
  game.Run("wait 0.5");
  const Vec2 between = camera.position();
  game.Run("drag 270 700 270 300");
  game.Run("wait 0.5");
  EXPECT_TRUE(before != between || between != camera.position()) << "the town's camera does not move";
}

// From an empty folder to the fifth stage, the game is killed in the middle of each kind of lesson. It comes back
// with the lesson to be taken again from its first step, or already counted, and never locked.
TEST(LessonsKilled, EachKindComesBackToBeTakenAndLeavesNothingLocked) {
  TestGame game;
  game.lessons = true;
  game.Start();
  std::set<std::string> killed;
  Play play(game);
  while (StageNumber(game) < 5) {
    const std::string kind = LessonShown(game);
    if (kind.empty() || !killed.insert(kind).second) {
      play.Chunk();
      continue;
    }
    SCOPED_TRACE(kind);
    const ITutorial* current = game.Resolve<ITutorialManager>().GetCurrentTutorial();
    // A lesson that leads from the town waits for the screens of the claim that met it, such as its trunk.
    const auto* lesson = dynamic_cast<const BaseTutorial*>(current);
    if (lesson && lesson->StartsInTown()) EXPECT_FALSE(game.Resolve<ScreenManager>().AnyScreenShown());
    const std::string id = current ? current->tutorialId() : "";
    // Once the step has stood long enough to be saved: what the last half second did may be lost to a kill.
    game.Run("wait 1");
    game.Kill();
    game.Start();

    auto& lessons = game.Resolve<ITutorialManager>();
    if (!id.empty()) {
      const ITutorial* again = lessons.GetTutorial(id);
      ASSERT_TRUE(again);
      EXPECT_TRUE(lessons.IsActive(id) || again->amount() == 1);
    }
    // The player takes it again, and it ends.
    // The player takes it again until it ends. The step's blocker stays a few frames after the last tap.
    const auto held = [&] {
      if (!id.empty()) return game.Resolve<ITutorialManager>().IsActive(id);
      return game.Resolve<TutorialPointer>().target() != nullptr;
    };
    for (const double until = game.clock().RealSeconds() + kMostForALesson;
         held() && game.clock().RealSeconds() < until;) {
      play.Chunk();
    }
    game.Run("wait 0.2");
    if (!id.empty()) EXPECT_EQ(game.Resolve<ITutorialManager>().GetTutorial(id)->amount(), 1);
    // Unless the next lesson has begun, which is looked at in its turn.
    if (!lessons.HasActiveTutorial() && LessonShown(game).empty()) ExpectUnlocked(game);
  }
  EXPECT_THAT(killed, IsSupersetOf(LessonKindsBut(kNotShownBeforeTheFifthStage)));
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

/// The lessons of the store, the cards, the offers, the events, the friends and the review, by their kinds: every kind
/// but the first lessons, and the first costume's, which is not queued.
const std::set<std::string> kLaterLessons = [] {
  std::set<std::string> kinds = LessonKindsBut(kFirstLessons);
  kinds.insert("NewCostumeTutorial");
  return kinds;
}();

/// One step of a lesson as the player meets it: the lesson, its kind, and what it shows.
struct Step {
  std::string lesson;
  std::string kind;
  std::string shown;
};

/// The step shown now, if a lesson shows one: the button that the hand points at, or the review that it asks for.
std::optional<Step> StepShown(TestGame& game) {
  auto& lessons = game.Resolve<ITutorialManager>();
  const ITutorial* current = lessons.GetCurrentTutorial();
  const auto* pointer = game.app().scenes().container().TryResolve<TutorialPointer>();
  if (pointer && pointer->target()) {
    const std::string shown = pointer->target()->node().Path();
    if (lessons.IsActive("starter_event_tutorial"))
      return Step{"starter_event_tutorial", "StarterEventTutorial", shown};
    if (!current) return Step{"first_costume", "NewCostumeTutorial", shown};
    return Step{current->tutorialId(), current->kind(), shown};
  }
  const Node* review = game.app().scenes().root().Find("ReviewSheet");
  if (current && review && review->isActive()) return Step{current->tutorialId(), current->kind(), "ReviewSheet"};
  return std::nullopt;
}

// From an empty folder into the starter event of the fifth stage, each step of each lesson of the store, the cards,
// the offers, the events, the friends and the review is met by the player, who tries the back key there, and then the
// game is killed. The back key neither closes what the step leads through nor opens anything over it; the lesson
// comes back to be taken again from its first step, or is over, and the player is never left without a way on.
TEST(LessonsKilled, EachStepOfTheLaterLessonsTakesTheBackKeyAndAKill) {
  TestGame game;
  game.lessons = true;
  game.Start();
  Play play(game);
  std::map<std::string, int> stepsOfRun;
  std::map<std::string, std::string> lastShown;
  std::map<std::string, std::set<int>> tried;
  const auto starterDone = [&] { return game.Resolve<PrefsManager>().Get("starter_event_tutorial_done", false); };
  const auto eventLessonDone = [&] {
    const ITutorial* lesson = game.Resolve<ITutorialManager>().GetTutorial("event_local_tutorial");
    return lesson && lesson->amount() == 1;
  };
  bool inEvent = false;
  constexpr const char* kCostumes[] = {"character_card_e1_01", "character_card_e1_02", "character_card_e2_01",
                                       "character_card_e2_02", "character_card_e3_01", "character_card_e3_02"};
  std::size_t costumes = 0;
  for (int chunks = 0; chunks < 200000 && !(inEvent && eventLessonDone()); ++chunks) {
    // At the fifth stage, once the starter event's lesson is over, the player goes into the event.
    if (!inEvent && StageNumber(game) >= 5 && starterDone() && !game.Resolve<ITutorialManager>().HasActiveTutorial() &&
        !game.Resolve<ScreenManager>().AnyScreenShown()) {
      for (const char* command : {"tap eventBalloon_event_local", "until node EventRewardScreen/confirm",
                                  "tap EventRewardScreen/confirm", "wait 6", "start"}) {
        game.Run(command);
      }
      ASSERT_EQ(game.State()["content"].AsString(), "event_local");
      inEvent = true;
    }
    // From the second stage, while all is quiet, a costume comes as a trunk would bring it, until the first costume's
    // lesson has been taken; a run cut short by a kill is offered again with the next.
    auto& prefs = game.Resolve<PrefsManager>();
    if (!inEvent && StageNumber(game) >= 2 && costumes < std::size(kCostumes) && prefs.Get("is_first_costume", true) &&
        !game.Resolve<ITutorialManager>().HasActiveTutorial() && !game.Resolve<ScreenManager>().AnyScreenShown() &&
        !game.Resolve<TutorialPointer>().target() && !StepShown(game)) {
      game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(
          kCostumes[costumes++], 1);
    }
    const std::optional<Step> step = StepShown(game);
    if (!step || !kLaterLessons.contains(step->kind)) {
      play.Chunk();
      continue;
    }
    if (std::exchange(lastShown[step->lesson], step->shown) != step->shown) ++stepsOfRun[step->lesson];
    const int number = stepsOfRun[step->lesson];
    if (!tried[step->kind].insert(number).second) {
      play.Chunk();
      continue;
    }
    SCOPED_TRACE(Format("{0} step {1}: {2}", step->lesson, number, step->shown));
    // The step has stood for a moment, and the back key is pressed.
    game.Run("wait 0.5");
    const Json screens = game.State()["screens"];
    game.Run("back");
    game.Run("wait 0.5");
    const std::optional<Step> after = StepShown(game);
    EXPECT_EQ(game.State()["screens"].Dump(), screens.Dump()) << "the back key closed or opened a screen";
    if (step->shown != "ReviewSheet") EXPECT_TRUE(after && after->shown == step->shown) << "the step has gone";
    // Killed once the step has stood long enough to be saved.
    game.Run("wait 1");
    game.Kill();
    game.Start();
    stepsOfRun.erase(step->lesson);
    lastShown.erase(step->lesson);
    inEvent = game.State()["content"].AsString() == "event_local";
  }
  EXPECT_TRUE(inEvent && eventLessonDone());
  // The kinds that the play meets, each with as many steps as its road took.
  std::map<std::string, int> stepsTried;
  for (const auto& [kind, numbers] : tried) stepsTried[kind] = static_cast<int>(numbers.size());
  EXPECT_THAT(stepsTried, IsSupersetOf(std::map<std::string, int>{{"ClickOnGeneratorUpgradeTutorial", 3},
                                                                  {"ClickOnCharacterUpgradeAutomationTutorial", 2},
                                                                  {"ClickToUpdateCharacterTutorial", 3},
                                                                  {"NewCostumeTutorial", 3},
                                                                  {"ClickOnTrunkTutorial", 3},
                                                                  {"ClickOnTapePackTutorial", 3},
                                                                  {"ClickOnTimerTrunkTutorial", 3},
                                                                  {"ClickOnTimeSkipTutorial", 3},
                                                                  {"ClickOnSpecialOfferTutorial", 1},
                                                                  {"FirstTimeBuyerTutorial", 1},
                                                                  {"ClickOnBoostAdTutorial", 1},
                                                                  {"EventTutorial", 6},
                                                                  {"ClickToAddFriendsTutorial", 1},
                                                                  {"RateTheAppTutorial", 1}}));
  game.Run("wait 1");
  if (!game.Resolve<ITutorialManager>().HasActiveTutorial() && LessonShown(game).empty()) ExpectUnlocked(game);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

// From an empty folder to the fifth stage, the game is killed a frame after the move that meets each lesson's
// condition, well within the half second between two write passes.
// The lesson comes back to be taken all the same, and so the store shows the fourth stage's timed trunk afterwards.
TEST(LessonsKilled, EachLessonKilledAsItIsMetComesBack) {
  TestGame game;
  game.lessons = true;
  game.Start();
  std::set<std::string> killed;
  Play play(game);
  while (StageNumber(game) < 5) {
    play.Chunk();
    const ITutorial* met = game.Resolve<ITutorialManager>().GetCurrentTutorial();
    if (!met || !killed.insert(met->tutorialId()).second) continue;
    const std::string id = met->tutorialId();
    SCOPED_TRACE(id);
    // A condition met at the end of a frame is written at the end of the next.
    game.Run("wait 0.02");
    game.Kill();
    game.Start();
    auto& lessons = game.Resolve<ITutorialManager>();
    ASSERT_TRUE(lessons.GetTutorial(id));
    // Queued again, or already over: one whose target is gone by then ends as it begins.
    EXPECT_TRUE(lessons.IsActive(id) || lessons.GetTutorial(id)->amount() == 1) << "lost to the kill";
    for (const double until = game.clock().RealSeconds() + kMostForALesson;
         lessons.IsActive(id) && game.clock().RealSeconds() < until;) {
      play.Chunk();
    }
    EXPECT_EQ(game.Resolve<ITutorialManager>().GetTutorial(id)->amount(), 1);
  }
  EXPECT_THAT(killed, IsSupersetOf({"tutorial_claim_first_goal", "stage_4_timed_gacha"}));
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

// The fifth stage shows the live events, and the lessons of the starter event are met there: the hand on the event's
// balloon in the town, and then, inside, the walk through its HUD. Each ends, and the game is left unlocked.
TEST(LessonsKilled, TheLessonsOfTheFifthStageAreMetThereAndEnd) {
  TestGame game;
  game.lessons = true;
  game.Start();
  const auto starterDone = [&] { return game.Resolve<PrefsManager>().Get("starter_event_tutorial_done", false); };
  game.Run("play stage 4");
  EXPECT_FALSE(starterDone()) << "no lesson of the events before the fifth stage";
  game.Run("play stage 5");
  game.Run("wait 2");
  // The player follows the hand to the balloon, unless the stage's play has done so already.
  if (!starterDone()) {
    const Button* pointed = game.Resolve<TutorialPointer>().target();
    ASSERT_TRUE(pointed && pointed->node().IsWithin(*game.app().scenes().root().Find("eventBalloon_event_local")));
    // The back key neither takes the hand away nor asks whether to quit.
    game.Run("back");
    game.Run("wait 0.5");
    EXPECT_EQ(game.Resolve<TutorialPointer>().target(), pointed);
    EXPECT_FALSE(game.Resolve<ScreenManager>().AnyScreenShown());
  }
  for (const char* command : {"tap eventBalloon_event_local", "until node EventRewardScreen/confirm",
                              "tap EventRewardScreen/confirm", "wait 6", "start"}) {
    game.Run(command);
  }
  EXPECT_TRUE(starterDone());
  ASSERT_EQ(game.State()["content"].AsString(), "event_local");
  Play play(game);
  auto& lessons = game.Resolve<ITutorialManager>();
  for (const double until = game.clock().RealSeconds() + kMostForALesson;
       (!lessons.GetTutorial("event_local_tutorial") || lessons.GetTutorial("event_local_tutorial")->amount() == 0) &&
       game.clock().RealSeconds() < until;) {
    play.Chunk();
  }
  ASSERT_TRUE(lessons.GetTutorial("event_local_tutorial"));
  EXPECT_EQ(lessons.GetTutorial("event_local_tutorial")->amount(), 1);
  game.Run("wait 1");
  if (!lessons.HasActiveTutorial() && LessonShown(game).empty()) ExpectUnlocked(game);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

// Killed during the lesson of the first claim, the game comes back with the stall's collection no longer ready, and
// that lesson then ends at once: here it is killed on its own.
TEST(LessonsKilled, TheFirstCollectionComesBackToBeTaken) {
  TestGame game;
  game.lessons = true;
  game.Start();
  for (const char* path : {"dumpling_stall/unlock", "goal0/claim"}) {
    game.Run(Format("until node {0}", path));
    game.Run(Format("tap {0}", path));
  }
  game.Run("wait 2");
  ASSERT_EQ(LessonShown(game), "ClickToCollectFromGeneratorTutorial");
  game.Kill();
  game.Start();
  game.Run("wait 3");
  EXPECT_EQ(LessonShown(game), "ClickToCollectFromGeneratorTutorial");
  game.Run("tap dumpling_stall/collect");
  game.Run("wait 0.5");
  EXPECT_EQ(game.Resolve<ITutorialManager>().GetTutorial("tutorial_collect_first_generator")->amount(), 1);
  EXPECT_FALSE(game.Resolve<ITutorialManager>().HasActiveTutorial());
  ExpectUnlocked(game);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace qf::game
