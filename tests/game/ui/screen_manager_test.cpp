/*
 * Opens small screens from in-memory templates and checks how the screen manager stacks, shows,
 * hides and remakes them, how the back key closes them or offers to quit, and how the overlay
 * fades. Hooks append to a string on the screen and callbacks to a log of the fixture, so one
 * string comparison checks both order and number of calls. Animated screens need time to settle
 * between steps, while the unanimated ones change state within the call.
 */
#include <gmock/gmock.h>

#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/overlay_controller.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_database.h"
#include "game/ui/screens/screen_signals.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

class LoggingScreen : public UIScreen {
 public:
  // The hooks run so far, in order. Only the first word lacks a leading space, so after a clear()
  // the expected text begins with one.
  std::string hooks;

 private:
  void OnInit() override { hooks += "init"; }
  void OnBeforeShow() override { hooks += " show"; }
  void OnAfterShow() override { hooks += " shown"; }
  void OnRefresh() override { hooks += " refresh"; }
  void OnBeforeHide() override { hooks += " hide"; }
  void OnAfterHide() override { hooks += " hidden"; }
};

class SlowScreen : public LoggingScreen {};
// The one menu screen here, which matters to the back key: closing it delays the offer to quit.
class QuickScreen : public LoggingScreen, public IMenuScreen {};
class PlainScreen : public UIScreen {};
class SpentScreen : public LoggingScreen {};
// Fails in its first hook, so opening it exercises the error path.
class BrokenScreen : public UIScreen {
  void OnInit() override { throw Error("no"); }
};

struct ScreenManagerTest : TestScreens {
  ScreenManagerTest() {
    app.componentTypes().Add<SlowScreen, QuickScreen, PlainScreen, SpentScreen, BrokenScreen>();
    // The asset names must follow the class names as the screen database derives them: SlowScreen
    // is looked for as screens/slow_screen. SlowScreen keeps its dialog animation, which the tests
    // of half-finished shows and hides depend on.
    AddAssets({{"templates/screens/slow_screen.template", R"(
                  <use template="ui/dialog_screen"><SlowScreen/>
                    <canvas id="sparks"><UIScreenAutoOrder m_order="3"/></canvas></use>)"},
               {"templates/screens/quick_screen.template",
                R"(<use template="ui/screen" animated="false"><QuickScreen/></use>)"},
               {"templates/screens/plain_screen.template",
                R"(<use template="ui/screen" animated="false"><PlainScreen/></use>)"},
               {"templates/screens/spent_screen.template", R"(
                  <use template="ui/screen" animated="false">
                    <SpentScreen m_destroyAfterHide="true" m_allowHideUsingEscape="false"/></use>)"},
               {"templates/screens/broken_screen.template", R"(<use template="ui/screen"><BrokenScreen/></use>)"}});
  }
};

TEST_F(ScreenManagerTest, StacksScreensTenOrdersApart) {
  auto& bottom = screens().Open<QuickScreen>();
  auto& middle = screens().Open<SpentScreen>();
  auto& top = screens().Open<SlowScreen>();
  Settle();
  EXPECT_EQ(middle.canvas().sortingOrder(), 11);
  // The canvas adds its m_order to that of its screen: the third screen stands at 21, and 21 + 3 =
  // 24.
  EXPECT_EQ(At("sparks").Get<Canvas>()->sortingOrder(), 24);
  EXPECT_EQ(screens().GetPreviousShownScreen(top), &middle);
  EXPECT_EQ(screens().GetPreviousShownScreen(bottom), nullptr);
  // Asked by base class: no LoggingScreen itself is open, but screens derived from it are.
  EXPECT_TRUE(screens().IsShown<LoggingScreen>());

  bottom.Hide();
  bottom.Show();
  // The order comes from how many screens are still shown: two remain, so 2 * 10 + 1 = 21, which
  // the slow screen holds already.
  EXPECT_EQ(bottom.canvas().sortingOrder(), 21);
  EXPECT_EQ(screens().GetLastScreen(), &bottom);
  Press("SlowScreen/close");
  EXPECT_FALSE(top.isHiding()) << "of two screens with one order, the later is in front";

  screens().HideAllScreens();
  // A screen stops counting as shown when its hiding begins, though its animation still runs.
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_TRUE(top.isHiding());
  Settle();
  top.Show();
  Settle();
  // With the stack empty the numbering starts over: 1 + 3 = 4.
  EXPECT_EQ(At("sparks").Get<Canvas>()->sortingOrder(), 4);
}

TEST_F(ScreenManagerTest, RunsHooksAndCallbacksOnceEach) {
  auto& screen = screens().Open<SlowScreen>({Note("shown"), Note("hidden")});
  StepFrames(5);
  Tap(At("SlowScreen/close"));
  EXPECT_EQ(screen.hooks, "init show") << "it takes no taps while it animates";
  Press("SlowScreen/close");
  EXPECT_EQ(TakeCalls(), "shown");

  screen.Hide();
  // Shown while still hiding, the screen refreshes but goes on to hide. The new hidden callback
  // joins the one waiting, and the shown callback is kept until the screen is next really shown.
  screen.Show({Note("late"), Note("hiddenToo")});
  Settle();
  EXPECT_EQ(screen.hooks, "init show shown hide refresh hidden");
  EXPECT_EQ(TakeCalls(), "hidden hiddenToo");

  screen.hooks.clear();
  screen.Show();
  Settle();
  screen.Hide();
  // Finishes the hide under way, without running the hide hook a second time.
  screen.HideImmediate();
  EXPECT_EQ(screen.hooks, " show shown hide hidden");
  EXPECT_EQ(TakeCalls(), "late");
}

TEST_F(ScreenManagerTest, MakesAScreenAgainAfterItWasSpentOrFailed) {
  const Handle<SpentScreen> first = screens().Open<SpentScreen>();
  first->Hide();
  // The spent screen's log would hold more than "init", so this is a new instance, made before a
  // frame has passed.
  EXPECT_EQ(screens().GetScreen<SpentScreen>().hooks, "init");
  StepFrames();
  EXPECT_FALSE(first);

  EXPECT_EQ(screens().TryGetScreen<BrokenScreen>(), nullptr);
  EXPECT_THROW(screens().Open<BrokenScreen>(), Error);
  const auto logged = testing::StartsWith("Initialization error on BrokenScreen.");
  // Two errors for two requests: a screen that failed is not kept, and its initialization is tried
  // again.
  EXPECT_THAT(std::exchange(log.errors, {}), testing::ElementsAre(logged, logged));
}

TEST_F(ScreenManagerTest, BackHidesOnlyATopScreenThatAllowsIt) {
  screens().Open<QuickScreen>();
  auto& stubborn = screens().Open<SpentScreen>();
  Back();
  EXPECT_EQ(screens().ScreenStackCount(), 2);
  stubborn.Hide();
  screens().SetAllowHideUsingEscape(false);
  Back();
  EXPECT_EQ(screens().ScreenStackCount(), 1);

  screens().SetAllowHideUsingEscape(true);
  // The first press closes the menu screen and the nine after it open nothing; the next one,
  // below, brings the offer.
  for (int frame = 0; frame < 10; ++frame) Back();
  EXPECT_FALSE(screens().AnyScreenShown()) << "closing a menu screen holds the offer to quit back";
  Back();
  EXPECT_TRUE(screens().IsShown<GenericScreen>());
}

TEST_F(ScreenManagerTest, BackOffersToQuitWhenNothingElseWantsIt) {
  struct Story : IStoryActivity {
    bool playing = true;
    bool IsPlaying() const override { return playing; }
  } story;
  // While a story plays, the back key opens no offer to quit.
  app.scenes().container().BindInstance<IStoryActivity>(story);
  Back();
  EXPECT_FALSE(screens().AnyScreenShown());

  story.playing = false;
  Back();
  Settle();
  // With the offer open, back closes it and does not count as a yes.
  Back();
  Settle();
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_FALSE(app.isQuitRequested());
  Back();
  Press("GenericScreen/confirm");
  EXPECT_TRUE(app.isQuitRequested());
}

TEST_F(ScreenManagerTest, ThePressThatClosesAScreenAtOnceDoesNotOfferToQuit) {
  // Neither animated nor a menu screen, so it is gone within the press itself, and that same press
  // must not go on to find an empty stack and offer to quit.
  screens().Open<PlainScreen>();
  Settle();
  Back();
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST(ScreenDatabase, NamesATemplateAfterItsClass) {
  // A run of capitals stays one word: UIStore becomes ui_store, not u_i_store.
  EXPECT_EQ(UIScreenDatabase().GetScreenPath("UIStoreScreen"), "screens/ui_store_screen");
  EXPECT_EQ(UIScreenDatabase().GetScreenPath("RateTheAppScreen"), "screens/rate_the_app_screen");
}

TEST_F(ScreenManagerTest, AFadeTakesTheRemainingShareAndCompletesItsOpposite) {
  auto& overlay = Resolve<OverlayController>();
  auto& group = *overlay.node().Get<CanvasGroup>();
  // From 0.25 a fade in has 0.75 of its way left, so a fade of one second takes 0.75 s: unfinished
  // at 0.7, done by 0.8.
  group.SetAlpha(0.25f);
  overlay.DoFadeIn(1, Note("in"));
  StepSeconds(0.7);
  EXPECT_EQ(calls, "");
  StepSeconds(0.1);
  EXPECT_EQ(TakeCalls(), "in");
  EXPECT_TRUE(group.blocksRaycasts());

  overlay.DoFadeOut(1, Note("out"));
  StepSeconds(0.2);
  // The opposite fade is finished on the spot: its callback runs and alpha drops to 0 before the
  // new fade starts, which blocks input from its beginning.
  overlay.DoFadeIn(1, Note("in"));
  EXPECT_EQ(TakeCalls(), "out");
  EXPECT_EQ(group.alpha(), 0);
  EXPECT_TRUE(group.blocksRaycasts());
}

TEST_F(ScreenManagerTest, ATransitionRunsItsActionUnseen) {
  auto& overlay = Resolve<OverlayController>();
  auto& group = *overlay.node().Get<CanvasGroup>();
  float cover = 0;
  overlay.DoTransition(
      2, [&] { cover = group.alpha(); }, Note("done"));
  // Asked for during another transition, this one runs both its callbacks at once and leaves the
  // first undisturbed.
  overlay.DoTransition(2, Note("intruder"), Note("gone"));
  EXPECT_EQ(TakeCalls(), "intruder gone");
  StepSeconds(1.9);
  // The action recorded the overlay's alpha as it ran: fully opaque, so the change it makes is
  // hidden.
  EXPECT_EQ(cover, 1);
  EXPECT_EQ(calls, "");
  StepSeconds(0.2);
  EXPECT_EQ(TakeCalls(), "done");

  overlay.DoTransition(2, Note("action"), Note("done"));
  // Stopping early still runs the action and then the completion, so callers waiting on either are
  // not left hanging, and input is let through again.
  overlay.StopTransition();
  EXPECT_EQ(TakeCalls(), "action done");
  EXPECT_FALSE(group.blocksRaycasts());
}

}  // namespace
}  // namespace qf::game
