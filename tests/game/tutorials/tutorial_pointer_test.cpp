/*
 * Plays the tutorial lessons in a test town, and also aims the pointer by hand at buttons added
 * for the purpose. The fixture collects the id of each lesson as its signal fires, so a test can
 * compare what the pointer targets with which lessons have ended and in what order. Tests that aim
 * the pointer themselves start the game first and then dispose of the step already running,
 * because a second step would only queue behind it. Waits stand between the taps, as steps,
 * celebrations and the patience shown to a hidden button all run on game time.
 */
#include "game/tutorials/tutorial_pointer.h"

#include "engine/application.h"
#include "engine/drive/driver.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/goals/goal_item.h"
#include "game/services/tutorials.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/widgets/state_buttons.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Members are destroyed in reverse order, so `lifetime` ends the subscription before `finished`,
// the vector that its callback writes to, goes away. Keep the two declared in this order.
class Lessons : public TestTown {
 protected:
  // The order counts: the flag is set before the launch, and the subscription is made between
  // Launch() and Start(), so that no lesson can end unrecorded once play begins.
  void Start() {
    game.lessons = true;
    game.Launch();
    lifetime += game.app().signalBus().Subscribe<OnTutorialStepSignal>(
        [this](const OnTutorialStepSignal& step) { finished.push_back(step.currentTutorialId); });
    game.Start();
    Wait(1);
  }

  // Resolved anew on each call rather than kept, so that it also serves after game.Restart().
  TutorialPointer& pointer() { return game.Resolve<TutorialPointer>(); }
  bool Blocks() { return pointer().isBlocking(); }
  // Reads the balance from the dumped game state, so the tests compare what the game reports and
  // not a service's own figure.
  double Glow() { return game.State()["currencies"]["idle_currency"].AsDouble(); }
  bool Pending(const std::string& id) {
    return game.Resolve<ITutorialManager>().IsActive(id) && game.Resolve<ITutorialManager>().GetTutorial(id);
  }

  /// A button on the HUD's top bar, for driving the pointer by hand.
  Button& AddButton(std::string name, bool ownCanvas = false) {
    Node& node = At("topBar").AddChild(std::move(name));
    node.SetSize({200, 100});
    // The order of 7 is there to be recognised: a test later checks that the canvas has it back
    // after the pointer has let go of the button.
    if (ownCanvas) {
      auto& canvas = node.Add<Canvas>();
      canvas.SetSortingOrder(7);
    }
    node.Add<Image>();
    return node.Add<Button>();
  }

  std::vector<std::string> finished;
  Lifetime lifetime;
};

// Follows three lessons in a row, checking at each stop the target, the balance and whether the
// back key may hide a screen.
TEST_F(Lessons, LeadANewPlayerFromBuyingToClaimingAndCollecting) {
  Start();
  ASSERT_NE(pointer().target(), nullptr);
  EXPECT_EQ(pointer().target()->node().parent()->name(), "unlockArea");
  EXPECT_FALSE(screens().AllowHideUsingEscape());

  // Only the button that the hand points at answers.
  game.Run("tap settingsButton");
  // The tap on the settings has to be swallowed: no screen opens and the 5 in hand stay unspent.
  // Those 5 are just what the unlock then costs, which brings the balance to 0.
  Wait();
  EXPECT_THAT(game.State()["screens"].AsArray(), IsEmpty());
  EXPECT_EQ(Glow(), 5);

  Tap("dumpling_stall/unlock");
  EXPECT_EQ(Glow(), 0);
  // The lesson counts as finished at the tap itself, before any further waiting.
  EXPECT_THAT(finished, ElementsAre("tutorial_buy_first_generator"));
  // The next lesson is under way before it points: the back key still hides nothing.
  Wait(0.4);
  EXPECT_TRUE(game.Resolve<ITutorialManager>().HasActiveTutorial());
  EXPECT_FALSE(screens().AllowHideUsingEscape());

  // The goal that the purchase completed comes first, once the celebration is over.
  Wait(5);
  // An assertion that stops the test, since the next line dereferences the target, which is null
  // while nothing is pointed at.
  ASSERT_NE(pointer().target(), nullptr);
  EXPECT_EQ(pointer().target()->node().name(), "claim");
  Tap("goal0/claim");
  Wait(2);
  ASSERT_NE(pointer().target(), nullptr);
  EXPECT_EQ(pointer().target()->node().name(), "collect");
  Tap("dumpling_stall/collect");
  EXPECT_GT(Glow(), 0);
  // ElementsAre wants exactly these ids in this order, so a lesson that is skipped, repeated or
  // finished early fails here.
  EXPECT_THAT(finished, ElementsAre("tutorial_buy_first_generator", "tutorial_claim_first_goal",
                                    "tutorial_collect_first_generator"));
  Wait();
  EXPECT_FALSE(Blocks());
  EXPECT_TRUE(screens().AllowHideUsingEscape());
}

// By ten collections a goal is done as the lesson of adding units begins: its claim, which no tap reaches meanwhile,
// waits grey and still, and lights up once the lesson lets go. The claim that a lesson points at stays bright.
TEST_F(Lessons, AClaimThatALessonHoldsWaitsGreyUntilItCanBeTapped) {
  Start();
  // Looks the item up on each call, so no reference is held across the taps and waits that may
  // redraw the goals.
  const auto claimOf = [this](std::string_view goal) -> GoalItem& { return *At(goal).Get<GoalItem>(); };
  const auto grey = [](const GoalItem& item) {
    return item.GoalItemClaimRewardContainer().node().Get<Image>()->grey();
  };
  Tap("dumpling_stall/unlock");
  // Runs until the claim node exists instead of for a guessed time, as the celebration of the
  // purchase comes first.
  game.Run("until node goal0/claim");
  Wait(1);
  EXPECT_FALSE(claimOf("goal0").IsClaimHeld()) << "the lesson's own";
  EXPECT_FALSE(grey(claimOf("goal0")));
  Tap("goal0/claim");
  Wait(2);
  Tap("dumpling_stall/collect");
  // Collects until the second goal is done, giving up after 20 rounds of 2.5 seconds, 50 seconds
  // of waiting in all. The bound keeps a goal that never completes from hanging the test; the
  // assertion after the loop then reports it.
  for (int i = 0; i < 20 && !claimOf("goal1").IsCompleted(); ++i) {
    Wait(2.5);
    game.Run("tap dumpling_stall/collect");
  }
  Wait(2);
  ASSERT_TRUE(claimOf("goal1").IsCompleted());
  ASSERT_NE(pointer().target(), nullptr);
  ASSERT_EQ(pointer().target()->node().name(), "addUnits");
  EXPECT_TRUE(claimOf("goal1").IsClaimHeld());
  EXPECT_TRUE(grey(claimOf("goal1")));

  // Taps the target by its own path, so the test needs no knowledge of where the town puts that
  // button.
  game.Run("tap " + pointer().target()->node().Path());
  Wait(1);
  EXPECT_FALSE(claimOf("goal1").IsClaimHeld());
  EXPECT_FALSE(grey(claimOf("goal1")));
  Tap("goal1/claim");
  EXPECT_FALSE(claimOf("goal1").IsCompleted()) << "it answers";
}

// Pointing at a button lifts it to the tutorial layer by way of a canvas. One button here has a
// canvas of its own, whose settings must come back; the other has none and must end up without
// one.
TEST_F(Lessons, ALiftedButtonGetsBackWhatItHad) {
  Start();
  pointer().CleanUpAndDispose();
  Wait();

  Button& own = AddButton("own", true);
  Button& bare = AddButton("bare");
  int taps = 0;
  // Both steps share one counter, so 1 after the first tap and 2 after the second show that each
  // callback ran once and none ran early.
  pointer().SetObjButton(own, [&] { ++taps; });
  pointer().SetObjButton(bare, [&] { ++taps; });  // waits for its turn
  EXPECT_EQ(pointer().target(), &own);
  EXPECT_EQ(own.node().Get<Canvas>()->sortingLayer(), TutorialPointer::kTutorialLayer);

  Wait(0.1);
  game.Run("tap own");
  EXPECT_EQ(taps, 1);
  const Canvas& ownCanvas = *own.node().Get<Canvas>();
  // Not only the order of 7 returns: the override is off again and the canvas has no layer of its
  // own, as before the lift.
  EXPECT_FALSE(ownCanvas.overrideSorting());
  EXPECT_EQ(ownCanvas.ownLayer(), std::nullopt);
  EXPECT_EQ(ownCanvas.sortingOrder(), 7);
  // The queued step takes over within the same tap, with no wait in between, so the screen never
  // stops being blocked between the two.
  EXPECT_EQ(pointer().target(), &bare);
  EXPECT_TRUE(Blocks());

  game.Run("tap bare");
  EXPECT_EQ(taps, 2);
  Wait(0.1);
  EXPECT_EQ(bare.node().Get<Canvas>(), nullptr);
  EXPECT_FALSE(Blocks());
}

TEST_F(Lessons, ACelebrationThatWaitsForATapIsNotHeldUpByTheStepItHides) {
  Start();
  ASSERT_NE(pointer().target(), nullptr);
  Button& splendid = AddButton("splendid");
  auto& feedback = game.Resolve<FeedbackManager>();
  // Declared outside the feedback's callback because the subscription must outlive it: it has to
  // be alive when the button is clicked later.
  Subscription waiting;
  feedback.DoFeedback([&] { waiting = splendid.onClick().Subscribe(feedback.Finisher()); });
  Wait(0.1);
  // The step points elsewhere, yet this tap must get through: while a celebration plays, its own
  // button answers, otherwise neither the celebration nor the step could go on.
  game.Run("tap splendid");
  EXPECT_FALSE(feedback.IsPlaying());

  // Then the step holds the screen again.
  Wait(0.1);
  game.Run("tap settingsButton");
  Wait();
  EXPECT_THAT(game.State()["screens"].AsArray(), IsEmpty());
  EXPECT_NE(pointer().target(), nullptr);
}

// A new building's celebration hides the building's automation while it plays: a step that points there meanwhile
// waits for it, however long it plays, and is taken once it is over.
TEST_F(Lessons, AStepWhoseButtonACelebrationHidesWaitsForItsEnd) {
  Start();
  pointer().CleanUpAndDispose();
  Wait();
  Button& hidden = AddButton("hidden");
  hidden.node().SetActive(false);
  auto& feedback = game.Resolve<FeedbackManager>();
  // An empty feedback never reports its end, so it counts as playing until FinishedFeedback() is
  // called below.
  feedback.DoFeedback([] {});
  int taken = 0;
  int ended = 0;
  // The first callback runs when the step is taken by a tap, the last one when the step is given
  // up because its button stays hidden. The counters tell the two outcomes apart.
  pointer().SetObjButton(
      hidden, [&] { ++taken; }, nullptr, true, nullptr, [&] { ++ended; });
  // Three seconds is well beyond the time after which a hidden button's step is otherwise given
  // up, which lies between 0.5 and 1.5 seconds in the restart test below.
  Wait(3);
  EXPECT_EQ(ended, 0);
  ASSERT_EQ(pointer().target(), &hidden);

  feedback.FinishedFeedback();
  hidden.node().SetActive(true);
  // Again long enough for the step to be given up, had the button's return not been noticed.
  Wait(1.5);
  game.Run("tap hidden");
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(ended, 0);
}

TEST_F(Lessons, AStepOutlivesARedrawOfItsButton) {
  Start();
  auto* multiColor = pointer().target()->node().Get<MultiColorButton>();
  ASSERT_NE(multiColor, nullptr);
  int bought = 0;
  // Sets the button's listener after the step has begun, as a redraw would. The tap must then
  // reach both: the new listener once, and the step, which finishes its lesson.
  multiColor->SetListener([&] { ++bought; });
  Tap("dumpling_stall/unlock");
  EXPECT_EQ(bought, 1);
  EXPECT_THAT(finished, ElementsAre("tutorial_buy_first_generator"));
}

TEST_F(Lessons, AnIdleHintNeitherDarkensNorBlocksAndLeavesAStepItsHand) {
  Start();
  pointer().CleanUpAndDispose();
  Wait();
  Button& hinted = AddButton("hinted");
  Button& stepped = AddButton("stepped");
  int hints = 0;
  // A soft hint shows the hand alone: no overlay, no blocking. A step set later takes the hand
  // over while the hint's own callback stays in place.
  pointer().SetSoftTutorial(hinted, [&] { ++hints; });
  Wait(0.1);
  EXPECT_TRUE(Shows("tutorialPointer/hand"));
  EXPECT_FALSE(Blocks());
  EXPECT_FALSE(Shows("tutorialPointer/overlay"));

  // A hint tapped while a step runs leaves the hand to the step.
  pointer().SetObjButton(stepped, [] {});
  game.Run("tap hinted");
  EXPECT_EQ(hints, 0);  // blocked like any other button
  pointer().CleanUpAndDispose();
  pointer().SetSoftTutorial(hinted, [&] { ++hints; });
  pointer().SetObjButton(stepped, [] {});
  // Click() acts on the button directly and so passes the block that stopped the tap above. The
  // hint ends, but the hand belongs to the step by now and has to stay until that is tapped.
  hinted.Click();
  EXPECT_EQ(hints, 1);
  EXPECT_TRUE(Shows("tutorialPointer/hand"));
  game.Run("tap stepped");
  EXPECT_FALSE(Shows("tutorialPointer/hand"));
}

TEST_F(Lessons, AStepWhoseButtonIsHiddenEndsAndCountsAcrossARestart) {
  Start();
  // Hides the button through its parent. The step is still blocking after 0.5 seconds and has let
  // go after 1.5, and the lesson counts as finished although nothing was tapped.
  pointer().target()->node().parent()->SetActive(false);
  Wait(0.5);
  EXPECT_TRUE(Blocks());
  Wait(1);
  EXPECT_FALSE(Blocks());
  EXPECT_THAT(finished, ElementsAre("tutorial_buy_first_generator"));

  game.Restart();
  Wait(1);
  EXPECT_EQ(pointer().target(), nullptr);
  EXPECT_FALSE(Blocks());
  // An amount of 1 after the restart shows that the ending was saved and that the lesson was not
  // run a second time.
  EXPECT_EQ(game.Resolve<ITutorialManager>().GetTutorial("tutorial_buy_first_generator")->amount(), 1);

  // A step of several ends the lesson, rather than going on to the next step.
  Button& hidden = AddButton("hidden");
  hidden.node().SetActive(false);
  int next = 0;
  int ended = 0;
  pointer().SetObjButton(
      hidden, [&] { ++next; }, nullptr, true, nullptr, [&] { ++ended; });
  Wait(1.5);
  EXPECT_EQ(next, 0);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Blocks());
}

TEST_F(Lessons, ThePlayerIsShownEachButtonOfTheFirstStagesInTurn) {
  Start();
  std::set<std::string> shown;
  // Looks at the target on each advance of the driver, since a button may be pointed at only
  // briefly during the long run. The subscription must be held in a variable to last until the run
  // is over.
  const Subscription watching = game.driver().advancing().Subscribe([&](double) {
    // The container is fetched each time and only tried, because scenes change during the run and
    // one may have no pointer.
    const auto* shownPointer = game.app().scenes().container().TryResolve<TutorialPointer>();
    const Button* target = shownPointer ? shownPointer->target() : nullptr;
    if (target && target->node().isActive()) shown.insert(target->node().name());
  });
  game.Run("play stage 3");
  // A superset is enough: further buttons may be shown, but none of these may be left out.
  EXPECT_THAT(shown, testing::IsSupersetOf(
                         {"unlock", "claim", "collect", "ascend", "confirm", "buyMax", "addUnits", "automate"}));
  EXPECT_THAT(finished,
              testing::IsSupersetOf({"tutorial_first_boss_fight", "tutorial_first_automation", "tutorial_max_button"}));
}

}  // namespace
}  // namespace qf::game
