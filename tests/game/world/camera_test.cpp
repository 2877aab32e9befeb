#include "engine/render/camera.h"

#include "engine/assets/assets.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/ui/input.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/world/camera/camera_mover.h"
#include "game/world/camera/pardel_camera.h"
#include "town_fixture.h"

namespace qf::game {
namespace {

class TownCamera : public TownFixture {
 protected:
  void SetUp() override {
    game.Start();
    game.Run("wait 2");
    camera().SetCameraBounds(Rect::Around({}, {10, 1000}));
  }

  PardelCamera& camera() { return game.Resolve<PardelCamera>(); }
  float y() { return camera().node().position().y; }

  /// A quarter of the screen downwards, in steps. The finger stays down.
  void Pull(Vec2 from) {
    Input& input = game.app().input();
    input.PointerDown(0, from);
    for (int step = 0; step <= 10; ++step) {
      finger = from - Vec2{0, game.app().renderer().screenSize().y / 40 * static_cast<float>(step)};
      input.PointerMove(0, finger);
      game.driver().WaitFrames(1);
    }
  }

  /// How far the town goes on by itself.
  float Release() {
    const float before = y();
    game.app().input().PointerUp(0, finger);
    game.Run("wait 3");
    return y() - before;
  }

  Vec2 finger;
};

TEST_F(TownCamera, FollowsTheFingerWithoutPressingAndGlidesOn) {
  const float start = y();
  Pull(ScreenRect(Part("unlock")).center());
  // The step that crosses the drag threshold moves nothing.
  EXPECT_NEAR(y() - start, 19.2f / 4 * 0.9f, 0.001f);
  EXPECT_GT(Release(), 1);
  EXPECT_FALSE(generator().IsBought());
}

TEST_F(TownCamera, DoesNotGlideAfterARestOrIntoACelebration) {
  Pull({100, 500});
  game.Run("wait 0.5");
  EXPECT_EQ(Release(), 0);

  Pull({100, 500});
  game.Resolve<FeedbackManager>().DoFeedback([] {});
  EXPECT_EQ(Release(), 0);
  const float held = y();
  Pull({100, 500});
  EXPECT_EQ(y(), held);
}

TEST_F(TownCamera, AFlightIsTimedByItsLengthAndTheLastOneHoldsTheLock) {
  const struct {
    float distance, speed, seconds;
  } flights[] = {{1, 1, 0.35f}, {1, 2, 0.175f}, {11, 1, 0.5f}, {220, 10, 1}, {220, 2, 1.2f}};
  const float start = y();
  for (const auto& [distance, speed, seconds] : flights) {
    camera().MoveToObject(camera().node(), distance, speed);
    EXPECT_NEAR(camera().LastAnimationDuration(), seconds, 0.001f) << distance << " at " << speed;
  }
  game.Run("wait 1.1");
  EXPECT_TRUE(game.Resolve<CameraMover>().IgnoreDragEnd());
  game.Run("wait 0.2");
  EXPECT_FALSE(game.Resolve<CameraMover>().IgnoreDragEnd());
  EXPECT_FLOAT_EQ(y(), start + 220);
}

TEST_F(TownCamera, ACopyTakesTheZoom) {
  const TempFolder files;
  WriteFileAtomically(files.path() / "copy.template", R"(<node><camera id="world" main="false" orthographicSize="4"/>
      <camera id="copy" main="false"><PardelCopyCamera m_worldCamera="#world"/></camera></node>)");
  const Subscription mount = game.app().assets().Mount(std::make_shared<FolderSource>(files.path()));
  const Node& pair = Template::Load(game.app(), "copy.template")->Instantiate(game.app().scenes().scene());
  game.driver().WaitFrames(2);
  EXPECT_EQ(pair.Find("copy")->Get<Camera>()->orthographicSize(), 4);
}

TEST_F(TownCamera, KeepsTheTownsWidthInViewAndStaysInsideItsBounds) {
  game.app().renderer().SetWindowSize(768, 1024);
  EXPECT_FLOAT_EQ(camera().camera().orthographicSize(), 9.6f);
  game.app().renderer().SetWindowSize(540, 1080);
  EXPECT_FLOAT_EQ(camera().camera().orthographicSize(), 10.8f);

  camera().SetCameraBounds({{0, 50}, {0, 150}});
  game.driver().WaitFrames(1);
  EXPECT_FLOAT_EQ(y(), 50 + 10.8f);
  camera().SetCameraBounds({{0, 200}, {0, 205}});
  game.driver().WaitFrames(1);
  EXPECT_FLOAT_EQ(y(), 205 - 10.8f);
}

}  // namespace
}  // namespace qf::game
