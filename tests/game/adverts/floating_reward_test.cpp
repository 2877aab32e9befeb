/*
 * Follows a parcel that floats over the town: its flight, the catch, the draw of its reward, and
 * the offer to multiply it for an advert or for pearls. Start fills the chances and the price into
 * the settings, and Catch waits for a parcel that can be tapped and taps it. Tests then compare
 * balances with those held before the catch, and some kill the game to see what the save kept. The
 * fixed wait of 30 seconds between parcels lets a test catch a second one by calling Catch again.
 */
#include "game/adverts/floating_reward.h"

#include "base/format.h"
#include "engine/assets/zip_archive.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "game/adverts/multiply_reward_screen.h"
#include "game/live_events/event_fair_fixture.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/tutorials/notification_arrows.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/world/layout/world_generator.h"
#include "support/fake_adverts.h"
#include "support/live_event_entry.h"
#include "support/save_checks.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// A parcel of 5 acorns, floating at once and then every half minute.
constexpr const char* kSettings = R"({{
  "hoverboard_reward_unlock_stage": 1,
  "hoverboard_reward_min_time": 30,
  "hoverboard_reward_max_time": 30,
  "hoverboard_reward_ad_chance": {0},
  "hoverboard_paid_reward_chance": {1},
  "hoverboard_paid_reward_cost": {2},
  "hoverboard_reward_soft_currency_id": "reward_acorns_few",
  "hoverboard_reward_soft_currency_chance": {3},
  "hoverboard_reward_soft_currency_multiplier": 3,
  "hoverboard_paid_reward_soft_currency_chance": 1,
  "hoverboard_paid_reward_soft_currency_multiplier": 4,
  "main_game_hoverboard_video_ad_reward_amount": 1
}})";
// The base that the multipliers work on: an advert makes it 5 x 3 = 15, and the paid offer 5 x 4 =
// 20.
constexpr double kParcel = 5;

// The values for placeholders {0} to {3} of kSettings, in the order of the fields. Left at their
// defaults, the parcel pays plainly, with no offer to multiply it.
struct Offer {
  int adChance = 0;
  int paidChance = 0;
  int paidCost = 0;
  int weight = 1;
};

class FloatingReward : public TestTown {
 protected:
  // With the fake, an advert is answered by what the test set in adverts beforehand. Without it
  // the house advert plays, which the kill test needs so that it can stop the game in the middle.
  void Start(Offer offer, bool fakeAdverts = false) {
    PublishSettings(Format(kSettings, offer.adChance, offer.paidChance, offer.paidCost, offer.weight));
    if (!fakeAdverts) return game.Start();
    StartWith([this](Container& scene) { scene.BindInstance(adverts).As<IAdvertiseManager>(); });
  }
  double Acorns() { return currencies().GetCurrencyAmount("soft_currency"); }
  double Pearls() { return currencies().GetCurrencyAmount("hard_currency"); }
  FloatingRewardPointer& Pointer() { return *game.Find<FloatingRewardController>()->floatingRewardPointer(); }
  void Catch() {
    // Between flights there is nothing to tap, so this wait also spans the pause before the next
    // parcel. The short wait at the end lets the catch take effect before the balance is read.
    game.driver().WaitUntil("a parcel to catch", [this] { return Pointer().IsTappable(); });
    game.Run("until node floatingReward/catch");
    game.Run("tap floatingReward/catch");
    game.Run("wait 0.1");
  }
  // Zero when no wait has been drawn yet.
  Millis NextTime() { return game.Resolve<PrefsManager>().Get<Millis>("hoverboard_collect_next_time", 0); }

  FakeAdverts adverts;
};

TEST(FloatingRewardTable, ADrawPicksTheFirstRowWhoseRunningSumIsAboveItAndNoneAtTheTotal) {
  const std::vector<FloatingRewardData> table{{.weight = 0}, {.weight = 2}, {.weight = 0}, {.weight = 3}};
  EXPECT_EQ(TotalWeight(table), 5);
  // The running sums of the weights are 0, 2, 2 and 5. A draw of 0 passes over the first row,
  // whose sum is not above it, and takes the second. A draw of 2 is no longer below the second sum
  // and goes to the last row. Rows of weight 0 cannot be picked.
  EXPECT_EQ(PickFloatingReward(table, 0), &table[1]);
  EXPECT_EQ(PickFloatingReward(table, 1.99f), &table[1]);
  EXPECT_EQ(PickFloatingReward(table, 2), &table[3]);
  EXPECT_EQ(PickFloatingReward(table, 4.99f), &table[3]);
  // Which is why the tap draws below the total.
  EXPECT_EQ(PickFloatingReward(table, 5), nullptr);
  EXPECT_EQ(PickFloatingReward({{.weight = 0}, {.weight = 0}}, 0), nullptr);
  // The largest unit draw times the total rounds to the total in floats; the tap's draw stays below it.
  const double largest = std::nextafter(1.0, 0.0);
  EXPECT_LT(DrawBelowTotal(largest, 5), 5);
  EXPECT_EQ(PickFloatingReward(table, DrawBelowTotal(largest, 5)), &table[3]);
  EXPECT_EQ(PickFloatingReward(table, DrawBelowTotal(0, 5)), &table[1]);
}

TEST_F(FloatingReward, ATapWithoutTheAdvertOfferPaysAtOnceAndTheParcelLeaves) {
  Start({.adChance = 0});
  const double held = Acorns();
  Catch();
  EXPECT_EQ(Acorns(), held + kParcel);
  EXPECT_FALSE(screens().AnyScreenShown());
  // This tap lands while the caught parcel is still on its way out, and must not pay a second
  // time.
  game.Run("tap floatingReward/catch");
  EXPECT_EQ(Acorns(), held + kParcel) << "it leaves untappable";
  Wait(2);
  EXPECT_FALSE(Pointer().IsPlaying());
}

// As a stage opens, its first building waits with its unlock button on the line of the divisor below: the parcel
// flies clear of it, and of every other control of the town, all the way across.
TEST_F(FloatingReward, AParcelFliesClearOfTheTownsControls) {
  Start({.adChance = 0});
  game.driver().WaitUntil("a parcel", [this] { return Pointer().IsTappable(); });
  // The button's own node is measured, since that is the area that takes the taps, and not the
  // whole pointer with its trail.
  const Node& parcel = Pointer().node().FindInChildren<Button>()->node();
  std::vector<std::pair<std::string, Rect>> controls;
  for (const Button* button : game.Find<WorldGenerator>()->node().FindAllInChildren<Button>()) {
    controls.emplace_back(button->node().Path(), ScreenRect(button->node()));
  }
  // Makes sure that the list holds the unlock button. With an empty list the loop below would pass
  // without comparing anything.
  ASSERT_THAT(controls, testing::Contains(testing::Key(testing::HasSubstr("dumpling_stall/controls"))));
  // Samples the flight up to 12 times, 0.4 seconds apart, and stops early once the parcel can no
  // longer be tapped.
  for (int i = 0; i < 12 && Pointer().IsTappable(); ++i) {
    const Rect seen = ScreenRect(parcel);
    for (const auto& [path, rect] : controls) {
      const Rect shared = seen.Intersection(rect);
      // An overlap needs both width and height, so rectangles that merely touch along an edge are
      // allowed.
      EXPECT_FALSE(shared.size().x > 0 && shared.size().y > 0) << "the parcel covers " << path;
    }
    Wait(0.4);
  }
}

// Its trail stays in the town where a caught parcel left it, and dies out there; the next flight takes it again.
TEST_F(FloatingReward, ACaughtParcelLeavesItsTrailBehindAndTheNextFlightTakesItAgain) {
  Start({.adChance = 0});
  Catch();
  Wait(2);
  ASSERT_FALSE(Pointer().IsPlaying());
  Node* trail = Pointer().trail();
  ASSERT_NE(trail, nullptr);
  // The trail has been moved out from under the pointer, so it stays where it is when the parcel
  // goes.
  EXPECT_NE(trail->parent(), &Pointer().node());
  EXPECT_TRUE(trail->isActive());
  const auto* sparks = trail->Get<Particles>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_FALSE(sparks->isPlaying()) << "it emits no more where it was left";
  EXPECT_EQ(sparks->sortingLayer(), "UI/World") << "drawn over the town as before";

  game.driver().WaitUntil("the next parcel", [this] { return Pointer().IsTappable(); });
  // The same node is taken back rather than a new one made, which is why the pointers fetched
  // before this flight are still compared here.
  EXPECT_EQ(trail->parent(), &Pointer().node());
  EXPECT_TRUE(sparks->isPlaying());
}

// Inside an event a row pays the event's own reward, also where the main game's row names none.
TEST_F(FloatingReward, InsideAnEventARowOfTheEventsOwnPaysWhereTheMainGameNamesNone) {
  // The main game's row has neither a chance nor a reward here. The event_ keys supply both, and
  // the id parcel is matched by the reward event_fair_parcel added to the content below.
  PublishSettings(R"({"hoverboard_reward_unlock_stage": 1, "hoverboard_reward_min_time": 30,
                      "hoverboard_reward_max_time": 30, "event_hoverboard_reward_soft_currency_chance": 1,
                      "event_hoverboard_reward_soft_currency_id": "parcel"})");
  std::string content = fixture::kFairContent;
  // Puts text right behind the first occurrence of after, which must be present in the fixture.
  const auto insert = [&](std::string_view after, std::string_view text) {
    content.insert(content.find(after) + after.size(), text);
  };
  insert(R"("_topMapResource": "tmap_default")", R"(, "_floatingRewardEnabled": "true")");
  // Equal minimum and maximum make the reward exactly 7, so the balance can be checked to the
  // unit.
  insert(R"("IRewardData": [)", R"({"$type": "CurrencyRewardData", "_id": "event_fair_parcel",
                                     "_currencyId": "event_fair_idle_currency", "_min": 7, "_max": 7},)");
  // Published before the event is entered, so that the changed content is what gets loaded. The
  // stage is the fixture's own, unchanged.
  game.server().Publish("dev/1.0/game_data/event_fair.zip",
                        WriteZip({{"event_fair.json", content}, {"event_fair_stage.json", fixture::kFairStage}}));
  EnterEvent(game, "event_fair");
  ASSERT_EQ(game.State()["content"].AsString(), "event_fair");
  const double held = currencies().GetCurrencyAmount("event_fair_idle_currency");
  Catch();
  EXPECT_EQ(currencies().GetCurrencyAmount("event_fair_idle_currency"), held + 7);
  // Takes out the messages about missing texts that name this event. Other errors stay in the log.
  std::erase_if(game.log.errors, [](const std::string& error) {
    return error.starts_with("[I18N.Get]: No text for the key") && error.find("event_fair") != std::string::npos;
  });
}

TEST_F(FloatingReward, AnArrowAtTheEdgePointsAtAParcelThatTheTownHasScrolledAway) {
  Start({.adChance = 0});
  game.driver().WaitUntil("a parcel", [this] { return Pointer().IsTappable(); });
  // Three long drags push the parcel off the screen. It goes on flying and stays tappable there,
  // which is what the arrow needs to have something to point at.
  for (int drag = 0; drag < 3; ++drag) game.Run("drag 270 150 270 850");
  Wait(0.2);
  ASSERT_TRUE(Pointer().IsTappable());
  auto* arrows = game.Find<NotificationArrowManager>();
  ASSERT_NE(arrows, nullptr);
  const NotifierEntityData* parcel = Pointer().node().FindInChildren<NotifierEntityData>();
  ASSERT_NE(parcel, nullptr);
  // Which edge it lies beyond depends on where the parcel was, so either arrow will do, and the
  // tap below picks the one that holds it.
  ASSERT_TRUE(arrows->upEntity() == parcel || arrows->downEntity() == parcel);
  // Its arrow brings the town back to it; once caught, it is no longer pointed at.
  game.Run(arrows->upEntity() == parcel ? "tap edgeArrowUp" : "tap edgeArrowDown");
  Wait(1);
  Catch();
  Wait(0.2);
  EXPECT_NE(arrows->upEntity(), parcel);
  EXPECT_NE(arrows->downEntity(), parcel);
}

TEST_F(FloatingReward, WeightsThatAreAllZeroPayNothingAndTheParcelStillLeaves) {
  // The total weight is 0, so the draw finds no row, as the table test shows. Even with an advert
  // chance of 100 there is then nothing to offer, and the catch must still let the parcel go.
  Start({.adChance = 100, .weight = 0});
  const double held = Acorns();
  Catch();
  EXPECT_FALSE(screens().AnyScreenShown());
  Wait(2);
  EXPECT_FALSE(Pointer().IsPlaying()) << "not left paused over the town";
  EXPECT_EQ(Acorns(), held);
  Catch();
  EXPECT_EQ(Acorns(), held) << "and the next one flies";
}

TEST_F(FloatingReward, TheAdvertMultipliesTheParcelAndAPlainCollectDoesNot) {
  Start({.adChance = 100}, true);
  double held = Acorns();
  Catch();
  ASSERT_TRUE(screens().IsShown<MultiplyRewardScreen>());
  EXPECT_EQ(TextAt("MultiplyRewardScreen/multiply/label"), "Collect x3");
  Tap("MultiplyRewardScreen/multiply");
  // The multiplied catch adds 5 x 3 = 15 acorns, and the plain one further down adds 5.
  EXPECT_EQ(Acorns(), held + kParcel * 3);
  EXPECT_FALSE(screens().IsShown<MultiplyRewardScreen>());

  held = Acorns();
  Catch();
  Tap("MultiplyRewardScreen/collect");
  EXPECT_EQ(Acorns(), held + kParcel);
  // Still one after two catches: the plain collect asked for no advert.
  EXPECT_EQ(adverts.shown, 1);
}

TEST_F(FloatingReward, ASubscriberSeesOnlyTheMultipliedCollectAndIsPaidWithoutAnAdvert) {
  // The plain collect would pay less for the same tap, so a subscriber is not shown it. The
  // multiplied 15 is paid while the fake counts no advert.
  adverts.canSkip = true;
  Start({.adChance = 100}, true);
  const double held = Acorns();
  Catch();
  EXPECT_FALSE(Shows("MultiplyRewardScreen/collect"));
  Tap("MultiplyRewardScreen/multiply");
  EXPECT_EQ(Acorns(), held + kParcel * 3);
  EXPECT_EQ(adverts.shown, 0);
}

TEST_F(FloatingReward, ALostConnectionPaysNothingAndTheParcelFliesOnAnyOtherFailurePaysFromTheDialog) {
  adverts.errorCode = IAdvertiseManager::kNoInternetError;
  Start({.adChance = 100}, true);
  double held = Acorns();
  Catch();
  Tap("MultiplyRewardScreen/multiply");
  Tap("GenericScreen/confirm");
  EXPECT_EQ(Acorns(), held);
  // Gives the flight time to resume. The screen had paused it, and a parcel left paused could not
  // be caught again below.
  Wait(1);
  EXPECT_TRUE(Pointer().IsPlaying() && !Pointer().IsPaused()) << "the flight goes on, and can be caught again";

  adverts.errorCode = 1023;
  Catch();
  Tap("MultiplyRewardScreen/multiply");
  Tap("GenericScreen/confirm");
  // The sum is still reckoned from the first balance, because the lost connection added nothing: 5
  // x 3 once.
  EXPECT_EQ(Acorns(), held + kParcel * 3);
}

TEST_F(FloatingReward, ThePaidMultiplyChargesItsPearlsOnlyWhenTheyAreThere) {
  Start({.paidChance = 100, .paidCost = 10});
  // Enough for one price of 10 and not for two. The first multiply leaves 5 pearls, so the second
  // is refused and leaves both balances as they were.
  currencies().SetCurrencyAmount("hard_currency", 15);
  const double held = Acorns();
  Catch();
  // Beside its price, a reward of pearls.
  const SpriteRef icon = Handle<Image>(At("MultiplyRewardScreen/multiply/icon").Get<Image>())->sprite();
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(icon, game.Resolve<AssetService>().GetRewardIcon("hard_currency"));
  Tap("MultiplyRewardScreen/multiply");
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(Acorns(), held + kParcel * 4);
  EXPECT_EQ(Pearls(), 5);

  Catch();
  Tap("MultiplyRewardScreen/multiply");
  Tap("GenericRewardScreen/confirm");
  EXPECT_TRUE(Says("Not enough pearls"));
  // The refusal leaves the offer open, so the parcel is not lost and the player can still choose.
  EXPECT_TRUE(screens().IsShown<MultiplyRewardScreen>());
  EXPECT_EQ(Acorns(), held + kParcel * 4);
  EXPECT_EQ(Pearls(), 5);
}

// The multiplied parcel and its price are one write: the save never holds one without the other, wherever a kill
// strikes.
TEST_F(FloatingReward, APaidMultiplyIsSavedWithItsPrice) {
  Start({.paidChance = 100, .paidCost = 10});
  currencies().SetCurrencyAmount("hard_currency", 15);
  const double held = Acorns();
  Catch();
  Tap("MultiplyRewardScreen/multiply");
  // Reads the save itself and not the balance in memory. The acorns are stored there under
  // main_game_soft_currency, while the running game is asked for soft_currency.
  const auto saved = [this](const char* currency) {
    return Json::Parse(LocalSave(game).at(currency))["_amount"].AsDouble();
  };
  // As the grant is told, after the write that holds it.
  std::vector<std::pair<double, double>> writes;
  const Subscription told =
      game.app().signalBus().Subscribe<OnAnalyticsSourceSignal>([&](const OnAnalyticsSourceSignal&) {
        writes.emplace_back(saved("main_game_soft_currency"), saved("hard_currency"));
      });
  Tap("GenericRewardScreen/confirm");
  ASSERT_EQ(Pearls(), 5);
  // Without at least one signal the loop below would check nothing.
  ASSERT_FALSE(writes.empty());
  // Compares two truths: the acorns have been paid exactly when the pearls have been taken. Held
  // acorns with 15 pearls passes, and so does held + 20 with 5, but one change without the other
  // fails.
  for (const auto& [acorns, pearls] : writes) EXPECT_EQ(acorns == held + kParcel * 4, pearls == 5) << acorns;
}

/// Where the catch of a parcel multiplied by a house advert is when the game is killed.
enum class Step { Flying, Offered, AdvertShowing, AdvertRewarded, Settled };

// A kill at any step of a catch pays it once or not at all, and a parcel paid has drawn the next wait in the same
// write.
TEST_F(FloatingReward, AKillAtAnyStepOfAMultipliedCatchPaysItOnceOrNotAtAll) {
  // Walks through the kill points in order, and the >= tests repeat what leads up to the chosen
  // one. Up to AdvertShowing nothing is paid. From AdvertRewarded on, the save must hold 5 x 3 =
  // 15 more.
  for (const Step step : {Step::Flying, Step::Offered, Step::AdvertShowing, Step::AdvertRewarded, Step::Settled}) {
    SCOPED_TRACE(static_cast<int>(step));
    Start({.adChance = 100});
    // Taken again in each round, since the save goes on from one round to the next.
    const double held = Acorns();
    game.driver().WaitUntil("a parcel", [this] { return Pointer().IsTappable(); });
    if (step != Step::Flying) {
      Catch();
      ASSERT_TRUE(screens().IsShown<MultiplyRewardScreen>());
    }
    if (step >= Step::AdvertShowing) {
      Tap("MultiplyRewardScreen/multiply");
      game.Run("until node houseAdvert/close");
    }
    if (step >= Step::AdvertRewarded) {
      // The house advert pays before it is closed, so a rise in the balance marks the moment
      // between the reward and the close.
      game.driver().WaitUntil("rewarded", [&] { return Acorns() > held; });
    }
    if (step == Step::Settled) Tap("houseAdvert/close");
    const bool paid = step >= Step::AdvertRewarded;
    game.Kill();
    game.Start();
    EXPECT_EQ(Acorns(), held + (paid ? kParcel * 3 : 0));
    // An offer that was open at the kill does not come back, and its parcel is not paid.
    EXPECT_FALSE(screens().IsShown<MultiplyRewardScreen>());
    game.Kill();
  }
}

TEST_F(FloatingReward, AKillJustAfterAPlainCatchKeepsItAndItsNextWait) {
  Start({.adChance = 0});
  const double held = Acorns();
  Catch();
  game.Kill();
  game.Start();
  EXPECT_EQ(Acorns(), held + kParcel);
  // In milliseconds. The wait drawn at the catch is 30 seconds, so more than 25 must remain, which
  // leaves up to 5 for the catch and the restart. A time that was not saved would read as 0 and
  // fail here.
  EXPECT_GT(NextTime() - game.Resolve<ServerClock>().CurrentServerTime(), 25'000)
      << "no second parcel for the same wait";
}

}  // namespace
}  // namespace qf::game
