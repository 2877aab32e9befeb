/*
 * Shows the loading screen over progress groups and scene changes, and checks when it covers, when
 * it lets go and which signals it fires. A scene change goes through a fade in, the load with
 * input switched off, and a fade out that ends with a signal and the caller's callback. The tests
 * step through these stages by fractions of a second and also interrupt them.
 */
#include "game/ui/loading/loading_screen.h"

#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/ui/slider.h"
#include "game/ui/loading/loading_screen_popup.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

// Never done and fixed at one half, so the screen stays open and its slider has a known value at
// whatever frame it is read.
struct Halfway : ILoadingProgress {
  bool IsDone() const override { return false; }
  float Progress() const override { return 0.5f; }
  std::string DisplayMessage() const override { return "Waking the frogs"; }
};

struct LoadingScreenTest : TestScreens {
  LoadingScreenTest() {
    // A second scene to change to, made from the same bare template; the change is then seen by
    // the scene's name.
    app.scenes().Define("Next", "bare", InstallSceneServices);
    lifetime += app.signalBus().Subscribe<OnLoadingStartedSignal>(Note("started"));
    lifetime += app.signalBus().Subscribe<OnLoadingEndedSignal>(Note("ended"));
  }

  LoadingScreen& screen = Resolve<LoadingScreen>();
};

TEST_F(LoadingScreenTest, FollowsAGroupWithoutFading) {
  const auto group = std::make_shared<Halfway>();
  // The last argument skips the fade, so the screen is fully opaque within a few frames.
  screen.Show({.state = LoadingScreenStates::Event, .loadingOperation = group}, true);
  StepFrames();
  EXPECT_EQ(screen.node().Get<CanvasGroup>()->alpha(), 1);
  EXPECT_EQ(At("LoadingScreen/progress").Get<Slider>()->value(), 0.5f);
  EXPECT_EQ(TextAt("LoadingScreen/message"), "Waking the frogs");
  EXPECT_TRUE(At("LoadingScreen/initial").isActive()) << "there is no event's picture";
  EXPECT_TRUE(TextAt("LoadingScreen/version").starts_with("1.0.0 @ N/A-"));
}

TEST_F(LoadingScreenTest, CoversASceneChangeFromEndToEnd) {
  // The screen has not been shown yet, so there is nothing to hide and this callback must not run.
  screen.ProcessAsyncOperationAndHideScreen(std::make_shared<SceneLoad>(), Note("never"));
  screen.ShowScreenAndLoadScene(LoadingScreenStates::BetweenStages, "Next");
  // At 0.25 seconds the old scene is still current and input is off; at 0.5 the new one is there
  // and input is back.
  StepSeconds(0.25);
  EXPECT_EQ(app.scenes().currentName(), "Bare");
  EXPECT_FALSE(app.input().enabled());
  StepSeconds(0.25);
  EXPECT_EQ(app.scenes().currentName(), "Next");
  EXPECT_TRUE(app.input().enabled());

  screen.ProcessAsyncOperationAndHideScreen(app.scenes().LoadAsync("Bare"), Note("complete"));
  StepSeconds(0.45);
  EXPECT_EQ(calls, "");
  StepSeconds(0.2);
  // The signal comes before the caller's callback. By 0.45 seconds nothing has been noted, and by
  // 0.65 both have.
  EXPECT_EQ(TakeCalls(), "ended complete");
  EXPECT_FALSE(screen.IsShown());

  screen.ShowScreenAndLoadScene(LoadingScreenStates::Initial, "Next");
  // The initial load fires the start signal within the call. The load between stages did not, or
  // it would have been among the notes above.
  EXPECT_EQ(calls, "started");
}

TEST_F(LoadingScreenTest, ALoadDuringTheFadeOutStaysCovered) {
  screen.Show({});
  Settle();
  screen.ProcessAsyncOperationAndHideScreen(app.scenes().LoadAsync("Bare"));
  // Stops in the middle of the fade out. The new load must cancel that fade, since its end would
  // otherwise hide the screen over the scene being loaded.
  StepSeconds(0.3);
  screen.ShowScreenAndLoadScene(LoadingScreenStates::Initial, "Next");
  StepSeconds(1);
  EXPECT_TRUE(screen.IsShown());
  EXPECT_EQ(app.scenes().currentName(), "Next");
}

TEST_F(LoadingScreenTest, ThePopupsCallbackMayShowItAgain) {
  screen.Show({});
  auto& popup = *Spawn(R"(<use template="loading/popup"/>)").FindInChildren<LoadingScreenPopup>(Search::All);
  // The callback shows the popup again while the press is still being handled, and the closing of
  // the first must not undo the second. A message of blanks counts as none and hides the detail;
  // without a cancel callback there is no cancel button.
  popup.Show({.bottomMessage = "  ", .onConfirm = [&] {
                popup.Show({.bottomMessage = "2.50MB", .onConfirm = Note("retry"), .onCancel = Note("cancel")});
              }});
  EXPECT_FALSE(At("LoadingScreenPopup/detail").isActive());
  EXPECT_FALSE(At("LoadingScreenPopup/cancel").isActive());
  Press("LoadingScreenPopup/confirm");
  EXPECT_TRUE(At("LoadingScreenPopup/detail").isActive());
  Press("LoadingScreenPopup/cancel");
  // Only the second showing's callback ran, and cancelling has hidden the popup.
  EXPECT_EQ(calls, "cancel");
  EXPECT_FALSE(popup.IsShown());
}

}  // namespace
}  // namespace qf::game
