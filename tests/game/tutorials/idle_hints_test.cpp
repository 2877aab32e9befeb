#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen_space.h"
#include "engine/scene/scenes.h"
#include "game/tutorials/notification_arrows.h"
#include "game/tutorials/soft_tutorial_manager.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/world/camera/pardel_camera.h"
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

// A hint that the town has been moved off, by a drag or a lesson that shows another building, is brought back into
// sight once the player stays idle, or a newcomer who follows the hand would be left with nothing to tap. It comes
// back only just inside the band, so that what the town was moved to stays in sight beside it.
TEST_F(IdleHints, BringTheTownBackToAHintThatWasMovedOutOfSight) {
  Start();
  TakeFirstLessons();
  Wait(8);
  ASSERT_TRUE(hints().isActive());
  const auto heightOfHint = [&] { return ScreenRect(At("dumpling_stall/collect")).center().y / 960; };
  ASSERT_GT(heightOfHint(), 0.24);
  ASSERT_LT(heightOfHint(), 0.8);

  for (int i = 0; i < 3; ++i) game.Run("drag 270 250 270 700");
  Wait(1);
  ASSERT_TRUE(heightOfHint() < 0.24 || heightOfHint() > 0.8) << heightOfHint();
  Wait(8);
  EXPECT_TRUE(hints().isActive());
  EXPECT_GT(heightOfHint(), 0.24);
  EXPECT_LT(heightOfHint(), 0.4);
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

// The edge arrows swing by the lower arrow's height in the world that the town's camera shows, and the strength beyond
// it: the upper one up first, the lower one down.
TEST_F(IdleHints, TheEdgeArrowsSwingByTheLowerOnesHeightAndTheStrength) {
  game.Start();
  game.Run("play stage 2");
  // The arrows swing from the first time that one shows, by the lower one's height in the world then, frame by frame
  // as the town comes into view.
  game.Quit();
  game.Launch();
  const float strength = 8;  // the town's
  const auto manager = [&] { return game.Find<NotificationArrowManager>(); };
  const auto height = [&] {
    auto* town = game.app().scenes().container().TryResolve<PardelCamera>();
    Node* down = game.app().scenes().root().Find("edgeArrowDown");
    return town && down ? town->camera().ScreenToWorld(ScreenPoint(*down)).y : 0.0f;
  };
  float before = 0;
  float at = 0;
  for (int frame = 0; frame < 1200 && !(manager() && manager()->punchAmount() != 0); ++frame) {
    game.Run("wait 0.0166");
    before = std::exchange(at, height());
  }
  ASSERT_TRUE(manager() && manager()->punchAmount() != 0);
  const float swing = manager()->punchAmount();
  EXPECT_GE(swing, std::min(before, at) + strength - 0.01f);
  EXPECT_LE(swing, std::max(before, at) + strength + 0.01f);
  game.Run("start");
  ASSERT_GT(std::abs(swing - strength), 2) << "a height that tells";

  // The upper one swings up first, the lower one down, as far as that and back.
  const auto picture = [&](std::string_view arrow) -> Node& { return *At(arrow).children().back(); };
  float up = 0;
  float low = 0;
  for (int frame = 0; frame < 90; ++frame) {
    game.Run("wait 0.0166");
    const float upAt = picture("edgeArrowUp").position().y;
    const float lowAt = picture("edgeArrowDown").position().y;
    if (std::abs(upAt) > std::abs(up)) up = upAt;
    if (std::abs(lowAt) > std::abs(low)) low = lowAt;
  }
  EXPECT_NEAR(up, swing, swing * 0.05) << "its farthest";
  EXPECT_NEAR(low, -swing, swing * 0.05);
}

}  // namespace
}  // namespace qf::game
