/*
 * Feeds text commands to a driver that plays a test application, and reads its JSON answers. The
 * fixture spawns a bell with a label inside it and a hidden cover above it, so a tap's target
 * depends on hit testing and not just on the name given. The bell's counter and clock readings
 * show what reached the scene. Serve runs the same commands from a stream, one answer line for
 * each command.
 */
#include "engine/drive/driver.h"

#include <gmock/gmock.h>

#include "base/log.h"
#include "engine/drive/kept_time.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "support/test_app.h"

namespace qf {
namespace {

struct Bell : Component, IPointerHandler {
  void OnPointerClick(const Pointer&) override { ++rings; }
  // One handler serves both events; the difference of the two times is how long the application
  // was away.
  void OnPause(bool paused) override { (paused ? pausedAt : resumedAt) = app().clock().UtcNow(); }

  int rings = 0;
  Millis pausedAt = 0;
  Millis resumedAt = 0;
};

class DriverTest : public testing::Test {
 protected:
  DriverTest() {
    t.app.componentTypes().Add<Bell>();
    Node& canvas = t.Spawn(R"(<canvas id="ui">
        <image id="bell" anchor="top-left" size="200 100"><Bell/><text id="label" anchor="fill" text="Ring"/></image>
        <image id="cover" anchor="fill" active="false"/>
      </canvas>)");
    bell = canvas.FindInChildren<Bell>();
    cover = canvas.Find("cover");
    t.StepFrames();
  }

  bool Ok(std::string_view line) { return driver.Execute(line)["ok"].AsBool(); }

  // Must stay ahead of the driver, which is built from its app and clock.
  TestApp t;
  Driver driver{t.app, t.clock};
  Bell* bell = nullptr;
  Node* cover = nullptr;
};

TEST_F(DriverTest, TapsAreHitTestedLikeAFingers) {
  EXPECT_EQ(driver.Execute("nodes")["nodes"].AsArray().front().Dump(),
            R"({"path":"Scene/ui/bell","rect":[0,0,100,50],"text":"Ring","tappable":true})");
  // Ok tells that the gesture was made, not that it hit. The bell covers 100 by 50, so 90 60 falls
  // below it, and the drag is no click though it starts and ends inside. That leaves three rings,
  // the one on the label passing up to the bell.
  EXPECT_TRUE(Ok("tap ui/bell") && Ok("tap label") && Ok("tap 90 40") && Ok("tap 90 60") && Ok("drag 5 5 90 40"));
  EXPECT_EQ(bell->rings, 3);

  cover->SetActive(true);
  // A tap by name goes to the node's place on the screen, where the cover now takes it.
  EXPECT_TRUE(Ok("tap bell"));
  EXPECT_EQ(bell->rings, 3);
  EXPECT_EQ(driver.Execute("until node bell")["error"], Json("no node bell within 120 s"));
}

TEST_F(DriverTest, BadCommandsFailAndChangeNothing) {
  for (const char* line : {"dance", "tap", "tap ell", "tap 1", "wait", "wait -1", "away nan", "until", "until moon x",
                           "drag 1 2 3", "shot"}) {
    EXPECT_FALSE(Ok(line)) << line;
  }
  // The one frame is the fixture's own, so not even a malformed wait has moved the application on.
  EXPECT_EQ(t.app.time().frameCount(), 1);
}

TEST_F(DriverTest, ServesLinesUntilQuitAndReportsFailureInItsExitCode) {
  // This is the one error that the state command counts; the refused "hop" does not add to it.
  LogError("a lantern went out");
  // The comment and the blank line get no answer, and the state after quit is not read: four
  // answers in total.
  std::string script = "# comment\naway 60\n\nhop\nstate\nquit\nstate\n";
  char answers[256] = {};
  std::FILE* input = fmemopen(script.data(), script.size(), "r");
  std::FILE* output = fmemopen(answers, sizeof answers, "w");
  EXPECT_EQ(driver.Serve(input, output), 1);
  std::fclose(input);
  // Closing the stream flushes it into the buffer, so this has to come before the answers are
  // read.
  std::fclose(output);

  EXPECT_THAT(Split(answers, '\n'),
              testing::ElementsAre(R"({"ok":true})", R"({"ok":false,"error":"unknown command 'hop'"})",
                                   R"({"ok":true,"scene":"","errors":1})", R"({"ok":true})", ""));
  EXPECT_EQ(bell->resumedAt - bell->pausedAt, kMinute);
}

TEST(KeptTime, ARunThatWasKilledIsNotFollowedByAnEarlierOne) {
  const TempFolder folder;
  // The first object is gone at once, as if its run had been killed. A clock back at 0 must still
  // start at a day or later, while one already at two days is left as it is.
  KeptTime(folder.path()).Reserve(kDay);
  EXPECT_GE(KeptTime(folder.path()).StartFrom(0), kDay);
  EXPECT_EQ(KeptTime(folder.path()).StartFrom(2 * kDay), 2 * kDay);
}

}  // namespace
}  // namespace qf
