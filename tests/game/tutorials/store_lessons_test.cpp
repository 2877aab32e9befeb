#include <gmock/gmock.h>

#include "engine/render/screen_space.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/store/ui_store_screen.h"
#include "game/tutorials/store_tutorials.h"
#include "game/tutorials/tutorial_data.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/screens/screen_manager.h"
#include "support/lesson_on_cue.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// Where the lessons' hand points in the store, and when it shows.
class StoreLessons : public TestTown {
 protected:
  [[nodiscard]] bool HandShows() { return Shows("handCanvas/hand"); }
  /// The hand stands at the left edge of its target, half way up.
  void ExpectHandAt(const Button& target) {
    const Rect rect = ScreenRect(target.node());
    const Vec2 hand = ScreenPoint(At("handCanvas/hand"));
    EXPECT_NEAR(hand.x, rect.min.x, 1);
    EXPECT_NEAR(hand.y, rect.center().y, 1);
  }
};

// The idle hint points at a button of the town; behind the store's tab the button is out of sight, and so is the hand,
// which is back on it once the town is.
TEST_F(StoreLessons, AnIdleHintsHandHidesBehindATabAndComesBackWithTheTown) {
  game.Start();
  Tap("dumpling_stall/unlock");
  auto& pointer = game.Resolve<TutorialPointer>();
  game.driver().WaitUntil("an idle hint", [this] { return Shows("tutorialPointer/hand"); });
  Wait(1);
  ASSERT_TRUE(HandShows());
  ASSERT_FALSE(pointer.isRunning());
  const Vec2 pointed = ScreenPoint(At("handCanvas/hand"));
  Tap("storeTab");
  EXPECT_FALSE(HandShows()) << "it would stand over the store";
  game.Run("drag 270 700 270 300");
  Wait();
  EXPECT_FALSE(HandShows());
  Tap("homeTab");
  Wait(1);
  EXPECT_TRUE(HandShows());
  const Vec2 back = ScreenPoint(At("handCanvas/hand"));
  EXPECT_NEAR(back.x, pointed.x, 8);
  EXPECT_NEAR(back.y, pointed.y, 8);
}

// A step in the store points at its button wherever the list has brought it, and hides while it lies beyond the list's
// view, under the tabs say.
TEST_F(StoreLessons, AStepsHandFollowsItsButtonAsTheListScrollsAndHidesOutOfItsView) {
  const auto lesson = std::make_shared<ClickOnTrunkTutorialData>();
  lesson->_isFirstTrunk = true;
  StartWithLessonOnCue<ClickOnTrunkTutorial>(game, lesson);
  Wait(2);
  game.app().signalBus().Fire(Cue{});
  Wait(1);
  auto& pointer = game.Resolve<TutorialPointer>();
  ASSERT_EQ(pointer.target(), game.Resolve<UIMenuButtons>().ShopButton());
  game.Run("tap " + pointer.target()->node().Path());
  Wait(2);
  const Button* buy = pointer.target();
  ASSERT_TRUE(buy && buy->node().IsWithin(At("UIStoreScreen")));
  EXPECT_TRUE(HandShows());
  ExpectHandAt(*buy);

  ScrollView& list = game.Resolve<ScreenManager>().GetScreen<UIStoreScreen>().ScrollRect();
  const float centred = list.verticalNormalizedPosition();
  const Rect view = ScreenRect(list.viewport());
  for (const float position : {0.0f, 1.0f, centred}) {
    list.SetVerticalNormalizedPosition(position);
    Wait(0.1);
    const bool inView = view.Contains(ScreenRect(buy->node()).center());
    EXPECT_EQ(HandShows(), inView) << position;
    if (inView) ExpectHandAt(*buy);
  }
  EXPECT_TRUE(HandShows());
}

}  // namespace
}  // namespace qf::game
