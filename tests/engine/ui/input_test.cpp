/*
 * Feeds pointer presses, moves and releases into the input system and checks which node receives
 * them and whether they end as a click. The fixture spawns a canvas with a disabled scroll view, a
 * control inside it that records its events, and an inactive cover that can hide it. Calls on the
 * input take effect when frames are stepped, so tests queue them, step, and then read the record.
 * Later tests do the same with buttons and with a sprite in the world.
 */
#include "engine/ui/input.h"

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "support/test_app.h"

namespace qf {
namespace {

// Writes a word for each callback, so that both the number and the order of events can be compared
// as one string.
class Recorder final : public Component, public IPointerHandler {
 public:
  std::string events;

  void OnPointerDown(const Pointer&) override { events += "down "; }
  void OnPointerUp(const Pointer&) override { events += "up "; }
  void OnPointerClick(const Pointer&) override { events += "click "; }
};

class InputTest : public testing::Test, public TestApp {
 protected:
  InputTest() { StepFrames(); }

  // Empties the record as it returns it, so each check sees only what happened since the last one.
  std::string Events() { return std::exchange(recorder.events, ""); }

  // The cover is the last child, so it lies above the list once it is switched on. The members
  // below look into this tree and must be declared after it.
  Node& canvas = Spawn(R"(<canvas><CanvasGroup/>
    <scrollView id="list" size="900" content="#content" enabled="false">
      <node id="content" anchor="fill-top" height="3000">
        <node id="control" anchor="top" size="600"><image anchor="fill"/></node>
      </node>
    </scrollView>
    <image id="cover" anchor="fill" active="false"/></canvas>)");
  Node& control = *canvas.Find("control");
  Recorder& recorder = control.Add<Recorder>();
  Input& input = app.input();
};

TEST_F(InputTest, ATapBubblesFromTheTopmostHit) {
  const Vec2 point = ScreenRect(control).center();
  // The picture fills the control from a child node; the control is found by going up to the node
  // that handles pointers.
  EXPECT_EQ(input.TargetAt(point).control, &control);
  Tap(point);
  EXPECT_EQ(Events(), "down up click ");
  ASSERT_EQ(input.pointers().size(), 1u);
  // A press and release within one frame leave both flags set; the pointer is dropped from the
  // list with the next frames.
  EXPECT_TRUE(input.pointers()[0].pressed && input.pointers()[0].released);

  canvas.Find("cover")->SetActive(true);
  Tap(point);
  // The cover handles nothing itself, yet it stops the tap from reaching the control below.
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(input.TargetAt(point).hit, canvas.Find("cover"));
  StepFrames();
  EXPECT_TRUE(input.pointers().empty());
}

TEST_F(InputTest, ADragCancelsTheClickButATremorDoesNot) {
  const Vec2 point = ScreenRect(control).center();
  // One unit short of the threshold still counts as a tap.
  Drag(point, point + Vec2{0, input.dragThreshold() - 1});
  EXPECT_EQ(Events(), "down up click ");

  // With scrolling on, the list takes over the drag and the control gets its up at once; with
  // scrolling off, the up waits for the release. Neither ends in a click, even though the pointer
  // returns to where it started.
  for (const bool scrolls : {false, true}) {
    canvas.Find("list")->components().front()->SetEnabled(scrolls);
    input.PointerDown(0, point);
    input.PointerMove(0, point + Vec2{0, 20});
    input.PointerMove(0, point + Vec2{0, 50});
    StepFrames();
    // Moves within a frame add up: 20 and then 30 more give 50.
    EXPECT_EQ(input.pointers()[0].delta, (Vec2{0, 50}));
    // Reads the record without emptying it, because the check after the release wants the whole
    // sequence.
    EXPECT_EQ(recorder.events, scrolls ? "down up " : "down ");
    input.PointerUp(0, point);
    StepFrames();
    EXPECT_EQ(Events(), "down up ");
  }
}

TEST_F(InputTest, AnInterruptedPressEndsWithoutAClick) {
  const Vec2 point = ScreenRect(control).center();
  // The cover comes last because it stays on and would block the presses of a later round.
  const std::function<void()> interruptions[] = {
      [&] { input.CancelPress(0); },
      [&] { input.LiftPointers(); },
      [&] { input.SetEnabled(false); },
      [&] { canvas.Find("cover")->SetActive(true); },
  };
  for (const auto& interrupt : interruptions) {
    // One of the interruptions switches the input off, so each round switches it on again.
    input.SetEnabled(true);
    input.PointerDown(0, point);
    StepFrames();
    interrupt();
    // The press has already ended, so this release must not add a second up.
    input.PointerUp(0, point);
    StepFrames();
    EXPECT_EQ(Events(), "down up ");
  }
}

TEST_F(InputTest, AButtonCallsItsListenersInOrderAndMayBeDestroyedByThem) {
  Button& button = control.Add<Button>();
  std::string calls;
  lifetime += button.onClick().Subscribe([&] { calls += 'a'; });
  canvas.Get<CanvasGroup>()->SetInteractable(false);
  Tap(control);
  EXPECT_EQ(calls, "");

  canvas.Get<CanvasGroup>()->SetInteractable(true);
  // The button goes away in the middle of its own click, and the listener after this one must
  // still be called.
  lifetime += button.onClick().Subscribe([&] { canvas.Destroy(); });
  lifetime += button.onClick().Subscribe([&] { calls += 'b'; });
  // Just inside the corner, so that the shrinking of the pressed button leaves the point outside;
  // the release there must still click.
  const Vec2 nearEdge = ScreenRect(control).min + Vec2{1, 1};
  input.PointerDown(0, nearEdge);
  input.PointerDown(1, nearEdge);
  StepSeconds(0.2);
  EXPECT_FALSE(ScreenRect(control).Contains(nearEdge)) << "it is squashed";
  input.PointerUp(0, nearEdge);
  StepFrames();
  // The second finger lets go after the button was destroyed and must not cause another click.
  input.PointerUp(1, nearEdge);
  StepSeconds(0.5);
  EXPECT_EQ(calls, "ab");
}

// A button with colours tints its picture by its state: normal, under the resting mouse, held, selected once let go,
// and disabled; each colour is times the multiplier, and the change fades in.
TEST_F(InputTest, AButtonTintsItsPictureByItsState) {
  Image& picture = *control.FindInChildren<Image>();
  Button& button = picture.node().Add<Button>();
  // With the multiplier of 2, normal 0.5 shows as 1 and highlighted 0.45 as 0.9; alpha is
  // multiplied too, so disabled 0.25 shows as 0.5.
  button.SetColors({.normal = {0.5f, 0.5f, 0.5f},
                    .highlighted = {0.45f, 0.45f, 0.45f},
                    .pressed = {0.25f, 0.25f, 0.25f},
                    .selected = {0.4f, 0.4f, 0.4f},
                    .disabled = {0.2f, 0.2f, 0.2f, 0.25f},
                    .multiplier = 2,
                    .fadeSeconds = 0.1f});
  const auto shows = [&](ButtonState state, Color color) {
    // Longer than the fade of 0.1 seconds, so the final colour can be compared exactly.
    StepSeconds(0.2);
    EXPECT_EQ(button.state(), state);
    EXPECT_EQ(picture.color(), color);
  };
  shows(ButtonState::Normal, {1, 1, 1});
  const Vec2 point = ScreenRect(picture.node()).center();
  input.PointerMove(Pointer::kMouse, point);
  shows(ButtonState::Highlighted, {0.9f, 0.9f, 0.9f});
  input.PointerDown(Pointer::kMouse, point);
  StepFrames(2);
  EXPECT_NE(picture.color(), Color(0.5f, 0.5f, 0.5f)) << "it fades";
  shows(ButtonState::Pressed, {0.5f, 0.5f, 0.5f});
  input.PointerUp(Pointer::kMouse, point);
  shows(ButtonState::Selected, {0.8f, 0.8f, 0.8f});
  const Vec2 elsewhere = ScreenRect(canvas).min + Vec2{2, 2};
  // The press on an empty spot takes the selection away, and moving the mouse there ends the
  // highlight; both are needed to return to normal.
  input.PointerDown(0, elsewhere);
  input.PointerUp(0, elsewhere);
  input.PointerMove(Pointer::kMouse, elsewhere);
  shows(ButtonState::Normal, {1, 1, 1});
  button.SetInteractable(false);
  shows(ButtonState::Disabled, {0.4f, 0.4f, 0.4f, 0.5f});
}

TEST_F(InputTest, ASpriteInTheWorldTakesTaps) {
  canvas.SetActive(false);
  MountContent();
  Node& sprite = Spawn(R"(<spriteRenderer sprite="currencies/glow" position="2 3" raycastTarget="true"/>)");
  const Recorder& taps = sprite.Add<Recorder>();
  // The root of the scene is away from the sprite at 2 3, so this tap must miss.
  Tap(ScreenPoint(scene()));
  EXPECT_EQ(taps.events, "");
  Tap(ScreenPoint(sprite));
  EXPECT_EQ(taps.events, "down up click ");
}

}  // namespace
}  // namespace qf
