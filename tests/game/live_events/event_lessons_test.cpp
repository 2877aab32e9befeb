#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine/drive/sight.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_balloon.h"
#include "game/live_events/event_reward_screen.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/tutorials/event_tutorials.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "support/lesson_on_cue.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

constexpr const char* kDone = "starter_event_tutorial_done";

/// The starter event, the device's own, begins at the second stage.
class EventLessons : public testing::Test {
 protected:
  void Publish(bool lessonOn) {
    game.server().Publish("remote_settings.json",
                          Format(R"({{"min_stage_to_show_event": 2, "starter_event_content_id": "event_local",
                                     "starter_event_duration": 8, "starter_event_tutorial_enabled": {0}}})",
                                 lessonOn ? "true" : "false"));
  }

  /// What the pointer shows, once it has come.
  [[nodiscard]] Button* Pointed(double seconds = 10) {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      const auto* pointer = game.app().scenes().container().TryResolve<TutorialPointer>();
      if (pointer && pointer->target()) return pointer->target();
      game.Run("wait 0.5");
    }
    return nullptr;
  }

  [[nodiscard]] Button* Balloon() {
    auto* manager = game.Find<ContentEventManager>();
    auto* balloon = manager ? manager->TryGetBalloonByEventId(OrvikPlayerEventsService::kStarterEdition) : nullptr;
    return balloon ? &balloon->button() : nullptr;
  }

  [[nodiscard]] bool Done() { return game.Resolve<PrefsManager>().Get(kDone, false); }

  TestGame game;
};

// The lesson points at the balloon of the new event; a kill while it points brings it back, and once its balloon has
// been tapped it is done for good.
TEST_F(EventLessons, TheStarterLessonPointsAtItsBalloonUntilTapped) {
  Publish(true);
  game.Start();
  game.Run("play stage 2");
  ASSERT_TRUE(game.Resolve<OrvikPlayerEventsService>().HasStarterEventHappening());
  // The simple player follows the pointer; a lesson that it has finished is made undone.
  if (Done()) {
    game.Resolve<PrefsManager>().Set(kDone, false, true);
    game.Restart();
  }
  ASSERT_NE(Balloon(), nullptr);
  // The event's balloon is its own: in the colour of its town, not the dock's plain bubble.
  EXPECT_THAT(Balloon()->node().Get<Image>()->sprite()->path(), testing::HasSubstr("bubble_event_local"));
  EXPECT_EQ(Pointed(), Balloon());
  game.Kill();
  game.Start();
  ASSERT_EQ(Pointed(), Balloon());
  EXPECT_FALSE(Done());
  game.Run("tap eventBalloon_event_local");
  game.Run("wait 1");
  EXPECT_TRUE(game.Resolve<ScreenManager>().IsShown<EventRewardScreen>());
  EXPECT_TRUE(Done());
  game.Restart();
  EXPECT_EQ(Pointed(3), nullptr);
}

// Inside the event, after its opening, the lesson walks through its HUD. A kill halfway starts it again from its
// first step the next time in; tapped through, it ends and does not come back.
TEST_F(EventLessons, TheEventLessonWalksThroughTheHudAndSurvivesAKill) {
  Publish(false);
  // The main game's own lessons of the second stage are done by then, so that only the event's are met.
  game.Start();
  game.Run("play stage 2");
  game.Quit();
  game.lessons = true;
  game.Start();
  const auto enter = [&] {
    game.Run("tap eventBalloon_event_local");
    game.Run("until node EventRewardScreen/confirm");
    game.Run("tap EventRewardScreen/confirm");
    game.Run("wait 6");
    game.Start();
    ASSERT_EQ(game.State()["content"].AsString(), "event_local");
  };
  const auto counter = [&](std::string_view name) { return game.app().scenes().root().Find(name); };
  // Each step's scene is read over what the step lifts, and tapped through before the step is taken.
  const auto tap = [&](std::string_view path) {
    for (int line = 0; line < 10 && game.Resolve<IStoryActivity>().IsPlaying(); ++line) {
      const Sight sight(game.app());
      const Sight::Item* onward = sight.Find("continueStory");
      ASSERT_TRUE(onward && sight.IsTappable(*onward)) << "the scene lies under what the step lifted";
      game.Run("tap continueStory");
      game.Run("wait 1");
    }
    game.Run(Format("tap {0}", path));
    game.Run("wait 1");
  };
  enter();
  ASSERT_NE(Pointed(), nullptr);
  EXPECT_TRUE(Pointed()->node().IsWithin(*counter("softCounter")));
  EXPECT_TRUE(game.app().scenes().root().Find("skipTutorial")->isActive());
  game.Run("tap softCounter/tutorialArea");
  game.Run("wait 1");
  ASSERT_NE(Pointed(), nullptr);
  EXPECT_TRUE(Pointed()->node().IsWithin(*counter("hardCounter")));

  game.Kill();
  game.Start();
  enter();
  ASSERT_NE(Pointed(), nullptr);
  EXPECT_TRUE(Pointed()->node().IsWithin(*counter("softCounter")));
  tap("softCounter/tutorialArea");
  // The next step's scene is read first: a tap where the step points goes to the scene, over what it lifted.
  ASSERT_TRUE(game.Resolve<IStoryActivity>().IsPlaying());
  game.Run("tap hardCounter/tutorialArea");
  game.Run("wait 1");
  ASSERT_NE(Pointed(), nullptr);
  EXPECT_TRUE(Pointed()->node().IsWithin(*counter("hardCounter")));
  tap("hardCounter/tutorialArea");
  EXPECT_EQ(Pointed(), game.app().scenes().root().Find("milestonePanel/info")->Get<Button>());
  tap("milestonePanel/info");
  ASSERT_TRUE(game.Resolve<ScreenManager>().IsShown<EventRewardScreen>());
  EXPECT_EQ(Pointed(), &game.Resolve<ScreenManager>().GetScreen<EventRewardScreen>().GotItButton());
  tap("EventRewardScreen/gotIt");
  // The starter event shows its time left, and then a collector that is ready, if any.
  for (int step = 0; step < 2 && Pointed(2); ++step) {
    const Node& pointed = Pointed()->node();
    tap(Format("{0}/{1}", pointed.parent()->name(), pointed.name()));
  }
  EXPECT_EQ(Pointed(2), nullptr);
  EXPECT_FALSE(game.app().scenes().root().Find("skipTutorial")->isActive());
  game.Kill();
  game.Start();
  enter();
  EXPECT_EQ(Pointed(3), nullptr);
}

TEST_F(EventLessons, WithTheLessonSwitchedOffNoneComes) {
  Publish(false);
  game.Start();
  game.Run("play stage 2");
  ASSERT_TRUE(game.Resolve<OrvikPlayerEventsService>().HasStarterEventHappening());
  EXPECT_NE(Pointed(3), Balloon());
  EXPECT_FALSE(Done());
}

// The starter event's lesson may also be a record of the game's data: it is made as every kind is, points at the
// balloon, and counts its run as they do, leaving the local lesson's key alone.
TEST_F(EventLessons, AStarterLessonOfTheDataPointsAtTheBalloonAndCountsItsRun) {
  Publish(false);
  game.Start();
  game.Run("play stage 2");
  game.Quit();
  StartWithLessonOnCue<StarterEventTutorial>(game, std::make_shared<StarterEventTutorialData>());
  game.Run("wait 1");
  ASSERT_TRUE(game.Resolve<OrvikPlayerEventsService>().HasStarterEventHappening());
  auto& lessons = game.Resolve<ITutorialManager>();
  ASSERT_NE(lessons.GetTutorial("on_cue"), nullptr) << "made from its record";
  EXPECT_EQ(lessons.GetTutorial("on_cue")->kind(), "StarterEventTutorial");
  game.app().signalBus().Fire(Cue{});
  ASSERT_NE(Balloon(), nullptr);
  EXPECT_EQ(Pointed(), Balloon());
  // Its scene is read first.
  const auto& story = game.Resolve<IStoryActivity>();
  for (int taps = 0; taps < 20 && (story.IsPlaying() || story.HasQueuedSequences()); ++taps) {
    if (story.IsPlaying()) game.Run("tap continueStory");
    game.Run("wait 0.5");
  }
  game.Run("tap eventBalloon_event_local");
  game.Run("wait 1");
  EXPECT_TRUE(game.Resolve<ScreenManager>().IsShown<EventRewardScreen>());
  EXPECT_EQ(lessons.GetTutorial("on_cue")->amount(), 1);
  EXPECT_FALSE(lessons.HasActiveTutorial());
  EXPECT_FALSE(game.Resolve<PrefsManager>().Has(kDone));
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace qf::game
