/*
 * Drives the club's subscription screen in a running test town, from the tap on the collector to
 * the store's answer, and reads the outcome from node texts, currency amounts and preferences.
 * Open publishes the settings, starts the town and waits for the catalogue, so it has to come
 * before anything that looks up a product. Purchases go through the local store, with an answer
 * set beforehand or with a tap on its sheet. Reloads are counted by a host bound in place of the
 * real one, which leaves the town running for the checks that follow.
 */
#include "game/store/subscription_screen.h"

#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/button.h"
#include "game/model/game_host.h"
#include "game/services/prefs_manager.h"
#include "game/store/purchase_service.h"
#include "game/store/store_manager.h"
#include "game/store/subscription_listener.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"
#include "support/test_town.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

using testing::HasSubstr;
using testing::Not;
using vendors::LocalPurchasingStore;

constexpr const char* kClub = "hc_subscription_1999";
// The JSON object is left open here. Open appends the offered product's id and the closing brace,
// so this text can't be published by itself.
constexpr const char* kSettings = R"({"subscription_min_stage": 1,
  "first_time_hc_subscription_1999_reward": "reward_pearls_club_welcome",
  "subscription_hc_subscription_1999_ad_skips": true)";

// Reload just counts, so a migration doesn't end the town in the middle of a test.
struct CountingHost final : IGameHost {
  int reloads = 0;
  void Reload() override { ++reloads; }
  void StopSaving() override {}
  void LoadGameContentData(const std::string&) override {}
};

class SubscriptionScreenTest : public TestTown {
 protected:
  // Fires the success signal straight on the bus, without a purchase in the shop. The product is
  // dereferenced unchecked, so the catalogue must already hold it.
  void Migrate() {
    game.app().signalBus().Fire(OnProductPurchaseSuccessSignal{*game.Resolve<PurchaseService>().GetProduct(kClub)});
    Wait();
  }

  // The settings are published before the start, and the host is bound while the scene is being
  // set up. A test may call this again after Quit to offer another product to the same player.
  void Open(std::string_view offered = kClub) {
    PublishSettings(Format(R"({0}, "subscription_product_id": "{1}"})", kSettings, offered));
    StartWith([&](Container& scene) { scene.BindInstance<IGameHost>(host); });
    game.driver().WaitUntil("the catalogue", [&] { return !vip().IsCatalogueLoading(); });
    Wait();
  }
  IVipSubscription& vip() { return game.app().container().Resolve<IVipSubscription>(); }
  CollectorPanel& clam() { return *game.Resolve<GeneratorPanelManager>().CollectorPanels["collector_vip"]; }
  LocalPurchasingStore& shop() { return game.app().container().Resolve<LocalPurchasingStore>(); }
  double Pearls() { return currencies().GetCurrencyAmount("hard_currency"); }
  bool Shown() { return screens().IsShown<SubscriptionScreen>(); }

  CountingHost host;
  void TapClam() {
    clam().ViewButton().Click();
    Wait();
  }
};

TEST_F(SubscriptionScreenTest, TheVipCollectorOpensItAndAFirstSubscriptionIsRewardedOnce) {
  Open();
  TapClam();
  ASSERT_TRUE(Shown());
  const std::string offer = TextAt("SubscriptionScreen/description");
  // Each line of what the club gives is ticked, never marked with a hyphen that reads as a loss.
  EXPECT_THAT(offer, HasSubstr("<sprite=ui/icons/icon_tick> 60 Pearls every 24 hours"));
  EXPECT_THAT(offer, Not(HasSubstr("-60")));
  EXPECT_FALSE(Shows("SubscriptionScreen/perks"));
  EXPECT_THAT(offer, HasSubstr("No adverts"));
  EXPECT_THAT(offer, HasSubstr("1 month"));
  EXPECT_THAT(offer, HasSubstr("welcome gift"));
  EXPECT_TRUE(Shows("SubscriptionScreen/first_time"));
  EXPECT_EQ(TextAt("SubscriptionScreen/confirm/label"), "Join for $19.99 a month");
  EXPECT_FALSE(Shows("SubscriptionScreen/upgrade"));

  // Subscribing closes the screen at once; the shop's sheet follows.
  const double pearls = Pearls();
  // The answer is in place before the tap that starts the purchase, so no sheet has to be tapped
  // here.
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  Tap("SubscriptionScreen/confirm");
  EXPECT_FALSE(Shown());
  game.driver().WaitUntil("subscribed", [&] { return vip().IsSubscribed(kClub) == true; });
  Wait(1);
  // An exact sum: any other pearls paid between the two readings would fail it as well.
  EXPECT_EQ(Pearls(), pearls + 300);
  // The preference under the product's own id is 1 once the welcome gift has been given. It is
  // read again at the end to show that a second visit leaves it alone.
  EXPECT_EQ(game.Resolve<PrefsManager>().Get<int>(kClub, 0), 1);

  // A member sees the clam's time, and no way to buy what is held. The first-time gift is not offered again.
  TapClam();
  if (!Shown()) TapClam();  // the first tap collected the clam's pearls
  ASSERT_TRUE(Shown());
  EXPECT_EQ(TextAt("SubscriptionScreen/title"), "Lantern Club member");
  EXPECT_THAT(TextAt("SubscriptionScreen/description"), HasSubstr("opens again in"));
  // Beside the clam, what membership brings, and below, the clam's cycle.
  ASSERT_TRUE(Shows("SubscriptionScreen/perks"));
  EXPECT_THAT(TextAt("SubscriptionScreen/perks/lines"), HasSubstr("60 Pearls every 24 hours"));
  EXPECT_THAT(TextAt("SubscriptionScreen/perks/lines"), HasSubstr("No adverts"));
  EXPECT_TRUE(Shows("SubscriptionScreen/cycle"));
  EXPECT_FALSE(Shows("SubscriptionScreen/confirm"));
  EXPECT_FALSE(Shows("SubscriptionScreen/first_time"));
  EXPECT_FALSE(Shows("SubscriptionScreen/upgrade"));
  // Read after the clam was tapped, so pearls collected by that tap are already included and the
  // later comparison covers just the closing of the screen.
  const double granted = Pearls();
  Tap("SubscriptionScreen/close");
  EXPECT_FALSE(Shown());
  Wait(2);
  EXPECT_EQ(Pearls(), granted);
  EXPECT_EQ(game.Resolve<PrefsManager>().Get<int>(kClub, 0), 1);
}

TEST_F(SubscriptionScreenTest, AMemberIsOfferedTheClubOnOfferAsAnUpgrade) {
  Open();
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  // Bought through the store manager, without the screen, since this test is about what an
  // existing member sees.
  game.Resolve<IStoreManager>().BuyProduct(kClub, {}, true);
  game.driver().WaitUntil("subscribed", [&] { return vip().IsSubscribed(kClub) == true; });
  // The offered product comes from the settings, so the town is started again with another one.
  // The membership has to survive the restart.
  game.Quit();

  Open("hc_subscription_2999");
  TapClam();
  if (!Shown()) TapClam();
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(Shows("SubscriptionScreen/upgrade"));
  Tap("SubscriptionScreen/upgrade");
  ASSERT_TRUE(screens().IsShown<GenericRewardScreen>());
  Tap("GenericRewardScreen/cancel");
  EXPECT_FALSE(screens().IsShown<GenericRewardScreen>());
  EXPECT_TRUE(Shown());

  // Confirmed, it closes; the game reloads once the store has moved the member to the club on offer.
  Tap("SubscriptionScreen/upgrade");
  Tap("GenericRewardScreen/confirm");
  EXPECT_FALSE(Shown());
  // Confirming the dialog isn't enough: the count must still be 0 until the store's sheet is
  // answered.
  EXPECT_EQ(host.reloads, 0);
  Tap("PurchaseSheet/buy");
  game.driver().WaitUntil("the reload", [&] { return host.reloads > 0; });
  EXPECT_EQ(host.reloads, 1);
  EXPECT_EQ(vip().HeldProductId(), "hc_subscription_2999");
}

TEST_F(SubscriptionScreenTest, AMigrationReloadsTheGameOnceAtTheNextPurchase) {
  Open();
  // The same signal is fired three times. Before WatchMigration it does nothing, the first one
  // after it reloads, and the next finds the watch used up, so the count goes 0, 1, 1.
  auto& listener = game.Resolve<SubscriptionPurchaseListener>();
  Migrate();
  EXPECT_EQ(host.reloads, 0);
  listener.WatchMigration();
  Migrate();
  EXPECT_EQ(host.reloads, 1);
  Migrate();
  EXPECT_EQ(host.reloads, 1);
}

TEST(SubscriptionScreenInterval, IsInHoursFromOneHourAndInMinutesBelow) {
  constexpr Millis kMinute = 60'000;
  constexpr Millis kHour = 60 * kMinute;
  struct Case {
    Millis interval;
    double shown;
  };
  // The unit changes at one hour: 59 minutes stay 59, while 90 minutes are 90 / 60 = 1.5 hours.
  // Fractions of an hour are kept, not rounded.
  for (const auto& [interval, shown] : {Case{30 * kMinute, 30}, Case{4 * kHour, 4}, Case{24 * kHour, 24},
                                        Case{90 * kMinute, 1.5}, Case{59 * kMinute, 59}}) {
    EXPECT_EQ(SubscriptionScreen::PayoutInterval(interval), shown) << interval;
  }
}

}  // namespace
}  // namespace qf::game
