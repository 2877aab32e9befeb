/*
 * Runs the real town and checks where its camera ends up after drags, flights, new bounds and
 * changes of the window's size. Pull drags and leaves the finger down, and Release lifts it and
 * measures the glide, so the two are used as a pair and share the finger's last position. Expected
 * distances are in town units and follow from the camera's orthographic size, which is half the
 * height it shows.
 */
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
    // Tall enough that neither the pulls nor the flight of 220 ends at an edge.
    camera().SetCameraBounds(Rect::Around({}, {10, 1000}));
  }

  PardelCamera& camera() { return game.Resolve<PardelCamera>(); }
  float y() { return camera().node().position().y; }

  /// A quarter of the screen downwards, in steps. The finger stays down.
  void Pull(Vec2 from) {
    Input& input = game.app().input();
    input.PointerDown(0, from);
    for (int step = 0; step <= 10; ++step) {
      // Step 0 rests at the start and step 10 is 10/40 of the height below it. A frame after each
      // step lets the camera follow a movement instead of a jump.
      finger = from - Vec2{0, game.app().renderer().screenSize().y / 40 * static_cast<float>(step)};
      input.PointerMove(0, finger);
      game.driver().WaitFrames(1);
    }
  }

  /// How far the town goes on by itself.
  float Release() {
    const float before = y();
    // Lifted exactly where Pull stopped, so that the lift adds no movement of its own.
    game.app().input().PointerUp(0, finger);
    game.Run("wait 3");
    return y() - before;
  }

  // Set by Pull and read by Release.
  Vec2 finger;
};

TEST_F(TownCamera, FollowsTheFingerWithoutPressingAndGlidesOn) {
  const float start = y();
  // Begins on the unlock button, to show that a drag does not press it. The screen shows 2 × 9.6 =
  // 19.2 units, a quarter is 4.8, and nine of the ten steps count: 4.32.
  Pull(ScreenRect(Part("unlock")).center());
  // The step that crosses the drag threshold moves nothing.
  EXPECT_NEAR(y() - start, 19.2f / 4 * 0.9f, 0.001f);
  EXPECT_GT(Release(), 1);
  EXPECT_FALSE(generator().IsBought());
}

TEST_F(TownCamera, DoesNotGlideAfterARestOrIntoACelebration) {
  Pull({100, 500});
  // The finger rests but stays down; the speed it had before must be forgotten by the time it
  // lifts.
  game.Run("wait 0.5");
  EXPECT_EQ(Release(), 0);

  Pull({100, 500});
  game.Resolve<FeedbackManager>().DoFeedback([] {});
  EXPECT_EQ(Release(), 0);
  const float held = y();
  // The celebration outlasts the three seconds in Release, so a fresh drag has to leave the camera
  // exactly where it was.
  Pull({100, 500});
  EXPECT_EQ(y(), held);
}

TEST_F(TownCamera, AFlightIsTimedByItsLengthAndTheLastOneHoldsTheLock) {
  // The figures fit distance / 22 seconds, at least 0.35, divided by the speed, and at most 1.2
  // after that. 220 at speed 2 would take 5 seconds and is cut to 1.2; 1 at speed 2 takes 0.35 / 2
  // = 0.175.
  const struct {
    float distance, speed, seconds;
  } flights[] = {{1, 1, 0.35f}, {1, 2, 0.175f}, {11, 1, 0.5f}, {220, 10, 1}, {220, 2, 1.2f}};
  const float start = y();
  for (const auto& [distance, speed, seconds] : flights) {
    camera().MoveToObject(camera().node(), distance, speed);
    EXPECT_NEAR(camera().LastAnimationDuration(), seconds, 0.001f) << distance << " at " << speed;
  }
  // No frame ran between the flights, so all began at `start` and the last one, of 1.2 seconds,
  // counts. At 1.1 the flight of one second would be over, yet the lock must still hold.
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
  // Declared after `files`, so the mount is given up before the folder object goes.
  const Subscription mount = game.app().assets().Mount(std::make_shared<FolderSource>(files.path()));
  const Node& pair = Template::Load(game.app(), "copy.template")->Instantiate(game.app().scenes().scene());
  game.driver().WaitFrames(2);
  EXPECT_EQ(pair.Find("copy")->Get<Camera>()->orthographicSize(), 4);
}

TEST_F(TownCamera, KeepsTheTownsSizeDownTo9By21AndStaysInsideItsBounds) {
  // Down to 9:21 the size stays 9.6. Narrower screens keep the half width of 9.6 × 9 / 21 = 4.114,
  // so 360x1080 needs 4.114 × 3 = 12.343. The reach is what is missing from the half width at
  // 9:16, which is 5.4: 5.4 - 4.8 = 0.6 at 540x1080, and never below 0.
  const struct {
    int width, height;
    float size, reach;
  } screens[] = {
      {768, 1024, 9.6f, 0}, {540, 960, 9.6f, 0}, {540, 1080, 9.6f, 0.6f}, {360, 1080, 12.342857f, 1.2857143f}};
  for (const auto& [width, height, size, reach] : screens) {
    game.app().renderer().SetWindowSize(width, height);
    EXPECT_FLOAT_EQ(camera().camera().orthographicSize(), size) << width << "x" << height;
    EXPECT_NEAR(camera().SidewaysReach(), reach, 1e-4f) << width << "x" << height;
  }

  camera().SetCameraBounds({{0, 50}, {0, 150}});
  game.driver().WaitFrames(1);
  EXPECT_FLOAT_EQ(y(), 50 + 12.342857f);
  // Bounds 5 units high cannot hold a view of almost 25. The upper edge wins, and the view hangs
  // over the lower one.
  camera().SetCameraBounds({{0, 200}, {0, 205}});
  game.driver().WaitFrames(1);
  EXPECT_FLOAT_EQ(y(), 205 - 12.342857f);
}

TEST_F(TownCamera, OnANarrowScreenADragMovesItSidewaysAsFarAsTheTownReachesAndAStripStaysWhole) {
  BuyTheFirstBuilding();
  // Set again because the purchase restarts the game.
  camera().SetCameraBounds(Rect::Around({}, {10, 1000}));
  const auto dragSideways = [&](float pixels) {
    Input& input = game.app().input();
    // Drags to the left begin near the right edge and the others near the left, which keeps even
    // 320 pixels inside a window 412 wide.
    const Vec2 from{pixels < 0 ? 380.0f : 60.0f, 500};
    input.PointerDown(0, from);
    for (int step = 0; step <= 10; ++step) {
      input.PointerMove(0, from + Vec2{pixels / 10 * static_cast<float>(step), 0});
      game.driver().WaitFrames(1);
    }
    input.PointerUp(0, from + Vec2{pixels, 0});
    // Not longer: the hint that points at a button after a while flies the town to it.
    game.driver().WaitFrames(2);
    return camera().node().position().x;
  };
  EXPECT_EQ(dragSideways(-200), 0) << "the reference screen shows the town's whole width";

  const float buttonHeight = ScreenRect(Part("addUnits")).size().y;
  // 412:960 is still a little wider than 9:21, so the size stays 9.6 and a unit takes 960 / 19.2 =
  // 50 pixels.
  game.app().renderer().SetWindowSize(412, 960);
  game.driver().WaitFrames(2);
  EXPECT_FLOAT_EQ(ScreenRect(Part("addUnits")).size().y, buttonHeight) << "the town keeps its size on screen";
  const auto expectWhole = [&] {
    game.driver().WaitFrames(2);
    const Rect strip = ScreenRect(Part("strip"));
    EXPECT_GE(strip.min.x, 0) << "at " << camera().node().position().x;
    EXPECT_LE(strip.max.x, 412) << "at " << camera().node().position().x;
  };
  expectWhole();
  // Less the steps up to the drag threshold, which move nothing; 50 pixels a unit.
  const float followed = dragSideways(-50);
  // Each step is 5 pixels or 0.1 units, so at most two of the ten may be lost to the threshold.
  EXPECT_GT(followed, 0.75f);
  EXPECT_LE(followed, 1.0f);
  // 300 pixels would be 6 units, but the reach is only 5.4 - 4.12 = 1.28, so the camera stops
  // there.
  EXPECT_NEAR(dragSideways(-300), camera().SidewaysReach(), 1e-4f);
  expectWhole();
  EXPECT_NEAR(dragSideways(320), -camera().SidewaysReach(), 1e-4f);
  expectWhole();
}

}  // namespace
}  // namespace qf::game
