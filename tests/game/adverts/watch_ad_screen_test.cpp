/*
 * Checks the screen that lengthens a boost by adverts or sells a stronger one for pearls, by
 * tapping through a running game. The fixture publishes the price, starts with fake adverts and
 * sets the pearls; the tests then compare the time left on each boost, the button labels and the
 * number of adverts shown.
 */
#include "game/adverts/watch_ad_screen.h"

#include "cranwork/economy/boost.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/scroll_view.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/world/world_signals.h"
#include "support/fake_adverts.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

class WatchAd : public TestTown {
 protected:
  void SetUp() override {
    // The price is published before the start. With 50 pearls in hand one purchase succeeds and
    // leaves 10, too few for a second.
    PublishSettings(R"({"watch_ad_screen_extra_reward_cost": 40})");
    StartWith([this](Container& scene) { scene.BindInstance(adverts).As<IAdvertiseManager>(); });
    currencies().SetCurrencyAmount("hard_currency", 50);
  }

  std::shared_ptr<cranwork::TimedBoost> Boost(const std::string& id) {
    return game.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::TimedBoost, cranwork::TimedBoostData>(id);
  }
  void Open() {
    Tap("boost");
    ASSERT_TRUE(screens().IsShown<WatchAdScreen>());
  }
  Millis Left(const std::string& id) { return Boost(id)->timeRemaining(); }

  FakeAdverts adverts;
};

TEST_F(WatchAd, EachAdvertAddsTheBoostsDurationUpToItsMaximum) {
  const auto& data = Boost("boost_advert")->timedBoostData();
  Open();
  EXPECT_EQ(TextAt("WatchAdScreen/watch/label"), "Watch");
  Tap("WatchAdScreen/watch");
  // The boost already runs down while the taps are handled, so its time is compared within a
  // second.
  EXPECT_NEAR(Left("boost_advert"), data._duration, 1000);
  EXPECT_EQ(TextAt("WatchAdScreen/add/label"), "Add 4 HOURS");
  Tap("WatchAdScreen/add");
  Tap("WatchAdScreen/add");
  EXPECT_NEAR(Left("boost_advert"), data._maxDuration, 5000);
  EXPECT_EQ(TextAt("WatchAdScreen/add/label"), "Lovely");
  EXPECT_EQ(adverts.shown, 3);
  Tap("WatchAdScreen/add");
  EXPECT_FALSE(screens().IsShown<WatchAdScreen>()) << "a full boost only closes";
  EXPECT_EQ(adverts.shown, 3);
}

TEST_F(WatchAd, OnlyALostConnectionWithholdsTheBoost) {
  adverts.errorCode = IAdvertiseManager::kNoInternetError;
  Open();
  Tap("WatchAdScreen/watch");
  EXPECT_TRUE(Says("No connection"));
  Tap("GenericScreen/confirm");
  EXPECT_EQ(Left("boost_advert"), 0);

  adverts.errorCode = 1023;
  // The screen stayed open behind the message, so the same button can be tapped again. This other
  // error still grants the boost.
  Tap("WatchAdScreen/watch");
  Tap("GenericScreen/confirm");
  EXPECT_GT(Left("boost_advert"), 0);

  // A subscriber gets it without an advert.
  adverts.errorCode.reset();
  adverts.canSkip = true;
  // The screen is closed and opened anew, so that its label is drawn with canSkip set.
  game.Run("back");
  Wait();
  Open();
  EXPECT_EQ(TextAt("WatchAdScreen/add/label"), "Claim");
  // The boost is already running from the step before, so only a gain over this value proves the
  // claim.
  const Millis before = Left("boost_advert");
  Tap("WatchAdScreen/add");
  EXPECT_GT(Left("boost_advert"), before);
  // Both are the attempts that ended in an error; the claim adds none.
  EXPECT_EQ(adverts.shown, 2);
}

TEST_F(WatchAd, TheVipBoostIsBoughtWithPearlsAndTakesThePlaceOfTheOther) {
  Open();
  // Starts the ordinary boost first, so that the purchase has something to replace.
  Tap("WatchAdScreen/watch");
  EXPECT_TRUE(Shows("WatchAdScreen/buy"));
  Tap("WatchAdScreen/buy");
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(currencies().GetCurrencyAmount("hard_currency"), 10);
  EXPECT_EQ(Left("boost_advert"), 0);
  EXPECT_NEAR(Left("boost_vip"), Boost("boost_vip")->timedBoostData()._maxDuration, 5000);
  EXPECT_EQ(TextAt("WatchAdScreen/add/label"), "Lovely");
  EXPECT_FALSE(Shows("WatchAdScreen/buy")) << "a day is left, more than the 12 hours";

  // Too few pearls, and the store is still locked.
  Boost("boost_vip")->Deactivate();
  game.Run("back");
  Wait();
  Open();
  Tap("WatchAdScreen/buy");
  Tap("GenericRewardScreen/confirm");
  EXPECT_TRUE(Says("Not enough pearls"));
  EXPECT_EQ(Left("boost_vip"), 0);
}

TEST_F(WatchAd, WithoutPearlsAnOpenStoreShowsItsOwn) {
  PublishSettings(R"({"watch_ad_screen_extra_reward_cost": 40, "bottom_hud_store_min_stage": "1"})");
  game.Restart();
  currencies().SetCurrencyAmount("hard_currency", 0);
  Open();
  Tap("WatchAdScreen/buy");
  Tap("GenericRewardScreen/confirm");
  EXPECT_FALSE(screens().IsShown<WatchAdScreen>());
  ASSERT_TRUE(screens().IsShown<UIStoreScreen>());
  // The position falls as the list scrolls down, so a value near the top would mean that it never
  // moved.
  EXPECT_LT(screens().GetScreen<UIStoreScreen>().ScrollRect().verticalNormalizedPosition(), 0.9f)
      << "scrolled down to the pearls";
  EXPECT_EQ(Left("boost_vip"), 0);
}

TEST_F(WatchAd, WithoutAVipBoostOnlyTheAdvertIsOffered) {
  // Fired directly, since the town's own button would bring the second boost along; here it is
  // null.
  game.app().signalBus().Fire(OpenWatchAdScreenSignal{Boost("boost_advert"), nullptr});
  Wait();
  Tap("WatchAdScreen/watch");
  EXPECT_FALSE(Shows("WatchAdScreen/buy"));
  EXPECT_EQ(TextAt("WatchAdScreen/add/label"), "Add 4 HOURS");
  Tap("WatchAdScreen/add");
  EXPECT_EQ(adverts.shown, 2);
}

}  // namespace
}  // namespace qf::game
