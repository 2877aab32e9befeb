#include <vector>

#include "engine/scene/scenes.h"
#include "game/tutorials/notification_arrows.h"
#include "game/tutorials/soft_tutorial_manager.h"
#include "game/tutorials/tutorial_pointer.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

class IdleHints : public TestTown {
 protected:
  void Start() {
    game.lessons = true;
    game.Launch();
    game.Start();
    Wait(1);
  }

  /// The first lessons hold the screen until their buttons are tapped.
  void TakeFirstLessons() {
    Tap("dumpling_stall/unlock");
    Tap("goal0/claim");
    Tap("dumpling_stall/collect");
  }

  SoftTutorialManager& hints() { return *game.app().scenes().root().FindInChildren<SoftTutorialManager>(); }
  bool HandShown() { return Shows("tutorialPointer/hand"); }
};

TEST_F(IdleHints, PointAtTheCollectionThatAGoalWantsOnceThePlayerIsIdle) {
  Start();
  // A lesson is queued: no hint however long the player waits.
  Wait(10);
  EXPECT_FALSE(hints().isActive());

  TakeFirstLessons();
  Wait(2);
  EXPECT_FALSE(hints().isActive());
  // Four seconds after the stall is ready, its collection serves the goal of ten.
  Wait(6);
  ASSERT_TRUE(hints().isActive());
  EXPECT_TRUE(HandShown());
  EXPECT_FALSE(game.Resolve<TutorialPointer>().isBlocking());

  // Nothing else is held: a screen opens and closes, which is activity, and the hint stays.
  game.Run("tap settingsButton");
  game.Run("until screen SettingsScreen");
  game.Run("back");
  Wait();
  EXPECT_TRUE(hints().isActive());

  game.Run("tap dumpling_stall/collect");
  Wait(0.1);
  EXPECT_FALSE(hints().isActive());
  EXPECT_FALSE(HandShown());
}

TEST_F(IdleHints, StayOffBeyondTheStagesThatTheSettingsName) {
  PublishSettings(R"({"soft_tutorial_max_stage": 0})");
  Start();
  TakeFirstLessons();
  Wait(12);
  EXPECT_FALSE(hints().isActive());
  EXPECT_FALSE(HandShown());
}

struct Target {
  int priority;
  double y;
};

TEST(EdgeArrows, PickTheNearestUnlessALaterOneOutranksAllBefore) {
  const Target far2{2, 1.9};
  const Target near1{1, 1.2};
  const Target a0{0, 1.5};
  const Target b0{0, 1.3};
  const Target c0{0, 1.3};
  const struct {
    std::vector<const Target*> targets;
    const Target* picked;
  } cases[] = {
      {{&a0, &b0}, &b0},        {{&b0, &c0}, &b0}, {{&far2, &near1}, &near1},
      {{&near1, &far2}, &far2}, {{&a0}, &a0},      {{}, nullptr},
  };
  for (const auto& [targets, picked] : cases) {
    const Target* found = NotificationArrowManager::Pick(
        targets, [](const Target& t) { return t.priority; }, [](const Target& t) { return t.y; });
    EXPECT_EQ(found, picked);
  }
}

}  // namespace
}  // namespace qf::game
