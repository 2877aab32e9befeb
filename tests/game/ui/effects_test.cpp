/*
 * Runs the town's celebrations, flying icons and floating texts against game time. Explosions
 * report through callbacks that append to one string, an icon's index for each landing and a dot
 * for the end, so the string shows order and count together. The waits are chosen to fall just
 * before and just after a change, which makes the durations of the effects part of what is tested.
 */
#include <gtest/gtest.h>

#include "cranwork/economy/currency_manager.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/render/text.h"
#include "game/services/device_prefs.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/widgets/link_buttons.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

struct Effects : TestTown {
  void SetUp() override { game.Start(); }

  // The first callback marks the end of the whole explosion, the second the landing of one icon.
  // Three icons therefore read "012.".
  ExplosionCallbacks Noted() {
    return {[this] { calls += "."; }, [this](int index) { calls += ToText(index); }};
  }
  // Joins all floating texts now in the scene, so an empty string means that none is shown and two
  // at once would both appear.
  std::string Floating() {
    std::string shown;
    for (const Text* text : At("floatingTexts").FindAllInChildren<Text>()) shown += text->text();
    return shown;
  }

  std::string calls;
};

// The first feedback does not finish by itself, so the others queue behind it and only "a" is
// noted at first.
TEST_F(Effects, FeedbacksRunOneAtATimeAndOutliveAFailure) {
  auto& feedback = game.Resolve<FeedbackManager>();
  feedback.DoFeedback([this] { calls += "a"; });
  feedback.DoFeedback([] { throw Error("broken"); });
  feedback.DoFeedback(nullptr);
  feedback.DoFeedback([&] {
    calls += "b";
    feedback.FinishedFeedback();
  });
  feedback.DoFeedback([this] { calls += "c"; });
  EXPECT_EQ(calls, "a");
  // One finish carries the queue through the throwing and the null feedback, which are logged and
  // passed over, and through "b", which finishes itself from within its own callback. It stops at
  // "c", which is then playing.
  feedback.Finisher()();
  EXPECT_EQ(calls, "abc");
  EXPECT_TRUE(feedback.IsPlaying());
  feedback.FinishedFeedback();
  EXPECT_FALSE(feedback.IsPlaying());
  // Two errors, one for the throw and one for the null callback. The exchange also empties the
  // log.
  EXPECT_EQ(std::exchange(game.log.errors, {}).size(), 2u);

  game.Resolve<DevicePrefsUtility>().SetFeedbackSpeed(4);
  // The stored speed of 4 has no effect until the override is switched on as well.
  EXPECT_EQ(feedback.GetSpeedMultiplier(), 1);
  game.Resolve<DevicePrefsUtility>().SetOverrideFeedbackSpeed(true);
  EXPECT_EQ(feedback.GetSpeedMultiplier(), 4);
}

TEST_F(Effects, ACounterWaitsForTheFirstIconAndThePunchEndsTheExplosion) {
  const auto& explosions = game.Resolve<ExplosionManager>();
  const Text& counter = *At("hardCounter/amount").Get<Text>();
  currencies().SetCurrencyAmount("hard_currency", 5);
  Wait(1);
  // The balance is 255 from here on, but the counter must go on showing 5 until the icons reach
  // it.
  currencies().AddCurrencyAmount("hard_currency", 250);
  game.Resolve<UIExplosionService>().DoCurrencyExplosion("hard_currency", At("homeTab"), 250, Noted());
  Wait(1.1);
  EXPECT_EQ(counter.text(), "5");
  EXPECT_TRUE(explosions.IsExploding());
  Wait(0.1);
  // At 1.2 seconds nine icons have reported and the explosion is over, yet the punch still runs.
  // Icon 0 and the closing dot are reported by the time the punch has ended.
  EXPECT_EQ(calls, "123456789");
  EXPECT_FALSE(explosions.IsExploding());
  EXPECT_TRUE(explosions.IsPunchAnimationRunning());
  Wait(1);
  EXPECT_EQ(calls, "1234567890.");
  EXPECT_FALSE(explosions.IsPunchAnimationRunning());
  EXPECT_EQ(counter.text(), "255");
  EXPECT_EQ(game.app().scenes().root().Find("explosion"), nullptr);
}

TEST_F(Effects, AnExplosionAlwaysFinishesExactlyOnce) {
  // Returns the notes of one explosion and clears them, so each line below is judged by itself.
  const auto explode = [this](double amount, Node& target, const char* wait = "wait 2") {
    game.Resolve<UIExplosionService>().DoCurrencyExplosion("soft_currency", Vec2{}, amount, Noted(), &target);
    game.Run(wait);
    return std::exchange(calls, {});
  };
  // The number of icons follows the amount: 0 flies none and still ends, 0.4 flies one, and 3.7
  // flies three.
  EXPECT_EQ(explode(0, At("homeTab")), ".");
  EXPECT_EQ(explode(0.4, At("homeTab")), "0.");
  EXPECT_EQ(explode(3.7, At("camera")), "012.");

  // The target is already being turned by another tween that outlasts the explosion, which must
  // report its end all the same.
  TweenRotation(At("homeTab"), 5, 10);
  EXPECT_EQ(explode(2, At("homeTab")), "01.");

  // The target is destroyed at two different moments, before anything has been reported. The icon
  // and the end must each still be reported once.
  for (const char* wait : {"wait 0.6", "wait 1.25"}) {
    Node& doomed = At("topBar").AddChild("doomed");
    EXPECT_EQ(explode(1, doomed, wait), "");
    doomed.Destroy();
    Wait(1);
    EXPECT_EQ(std::exchange(calls, {}), "0.");
  }
  // A punch left counted as running would show here, as the targets were destroyed in the middle
  // of the effect.
  EXPECT_FALSE(game.Resolve<ExplosionManager>().IsPunchAnimationRunning());
}

TEST_F(Effects, AMilestoneExplosionFliesAnIconForEachWholeUnitToItsTarget) {
  const auto icons = [this] {
    const Node* layer = game.app().scenes().root().Find("explosion");
    // The layer exists only while an explosion needs it, so a missing one counts as no icons.
    return layer ? static_cast<long>(layer->Find("icons")->children().size()) : 0L;
  };
  // Whole units count, up to a limit: 3.7 gives 3 icons, while 250 gives 10.
  for (const auto& [amount, count] : std::vector<std::pair<double, long>>{{3.7, 3}, {250, 10}}) {
    int finished = 0;
    game.Resolve<UIExplosionService>().DoEventMilestoneCurrencyExplosion("hard_currency", At("homeTab"), At("topBar"),
                                                                         amount, [&] { ++finished; });
    Wait(0.1);
    EXPECT_EQ(icons(), count) << amount;
    Wait(3);
    EXPECT_EQ(finished, 1);
  }
  // Less than one unit flies nothing, and still finishes.
  int finished = 0;
  game.Resolve<UIExplosionService>().DoEventMilestoneCurrencyExplosion("hard_currency", At("homeTab"), At("topBar"),
                                                                       0.4, [&] { ++finished; });
  EXPECT_EQ(icons(), 0);
  // There is no wait before this check: with nothing to fly, the callback runs within the call.
  EXPECT_EQ(finished, 1);
}

TEST_F(Effects, ASeriesOfTextsWaitsAWholeClipForEach) {
  auto& texts = game.Resolve<FloatingTextService>();
  texts.DoFloatingFeedback({.text = "quick", .speed = 2}, 0.5f);
  texts.DoFloatingFeedback({.currencyId = "soft_currency", .amount = 2.2, .isToExplode = true}, 60);
  // Each wait adds to the one before, so the looks fall at 0.4, 0.7, 1.7 and 2.3 seconds: nothing,
  // the first text, a gap, then the second. Its amount of 2.2 shows rounded up as 3.
  const std::pair<const char*, const char*> steps[] = {{"0.4", ""}, {"0.3", "quick"}, {"1", ""}, {"0.6", "3"}};
  for (const auto& [seconds, shown] : steps) {
    game.Run(std::string("wait ") + seconds);
    EXPECT_EQ(Floating(), shown);
  }
  EXPECT_TRUE(game.Resolve<ExplosionManager>().IsExploding());
  Wait(2);
  // A text can also be asked for by a signal; with nothing queued it is shown before Fire()
  // returns.
  game.app().signalBus().Fire(FloatingTextRequest{"asked"});
  EXPECT_EQ(Floating(), "asked");
}

}  // namespace
}  // namespace qf::game
