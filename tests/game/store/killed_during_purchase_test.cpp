/*
 * Kills the game at each step of a real-money purchase and checks, after a restart, that what was
 * charged and what was granted agree. KillDuringPurchase drives the purchase to a step and kills
 * the game there; the test then clears the server's faults, starts again and waits for the
 * recovery. The store's history gives the number of charges, 0 or 1, and the expected pearls,
 * membership or offer state follow from that number. The same six steps are run for pearls, a
 * subscription, an upgrade and a special offer.
 */
#include <gmock/gmock.h>

#include <map>

#include "base/format.h"
#include "base/json.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/services/prefs_manager.h"
#include "game/store/special_offer.h"
#include "game/store/store_manager.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/vip_collector.h"
#include "support/test_game.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

using vendors::LocalPurchasingStore;

constexpr const char* kItem = "hc_pearls_2";
constexpr double kPearls = 330;

/// Where a purchase of pearls for real money is when the game is killed.
enum class Step {
  /// The store's sheet is up: the purchase is recorded in the save, and nothing is charged.
  SheetShown,
  /// Bought, and the receipt on its way.
  Bought,
  /// The back end has not answered yet.
  ReceiptUnanswered,
  /// The back end recorded it, and its answers were lost: the game offers to send it again.
  AnswerLost,
  /// Granted, and the store not yet told.
  GrantedNotConfirmed,
  // Granted and then left running for another second, so that the store can be told before the
  // kill.
  Settled,
};

double Pearls(TestGame& game) { return game.State()["currencies"]["hard_currency"].AsDouble(); }
// A currency that the state does not list as a number counts as 0, as with a card the player has
// never held.
double Amount(TestGame& game, const std::string& currency) {
  const Json amount = game.State()["currencies"][currency];
  return !amount.isNumber() ? 0 : amount.AsDouble();
}
LocalPurchasingStore& Store(TestGame& game) { return game.app().container().Resolve<LocalPurchasingStore>(); }

/// Kills the game at the step of the purchase that `buy` starts. `granted` says that its reward has been given, by
/// default that the pearls have grown.
void KillDuringPurchase(TestGame& game, Step step, const std::function<void()>& buy,
                        std::function<bool()> granted = {}) {
  // Whatever `buy` does, it must end with the store's sheet on the screen.
  buy();
  game.Run("until node PurchaseSheet");
  game.Run("wait 0.1");
  if (step == Step::SheetShown) return game.Kill();

  // Measured with the sheet up and nothing bought yet, so any growth after the tap is the grant.
  const double before = Pearls(game);
  if (!granted) granted = [&] { return Pearls(game) > before; };
  // The faults must be in place before the tap, which is what sends the receipt on its way.
  if (step == Step::ReceiptUnanswered)
    game.server().Inject({.route = "POST /api/purchases", .kind = server::Fault::Kind::Stall});
  if (step == Step::AnswerLost)
    game.server().Inject({.route = "POST /api/purchases", .kind = server::Fault::Kind::LoseAnswer});
  game.Run("tap PurchaseSheet/buy");
  switch (step) {
    case Step::Bought: return game.Kill();
    case Step::ReceiptUnanswered: game.Run("wait 1"); return game.Kill();
    case Step::AnswerLost: game.Run("until screen GenericScreen"); return game.Kill();
    case Step::GrantedNotConfirmed:
      // Stops waiting as soon as the grant is seen. The check for an open transaction proves that
      // the kill falls between the grant and the store's confirmation; without it this step could
      // quietly turn into Settled.
      game.driver().WaitUntil("granted", granted);
      ASSERT_FALSE(Store(game).openTransactions().empty());
      return game.Kill();
    default:
      game.driver().WaitUntil("granted", granted);
      game.Run("wait 1");
      return game.Kill();
  }
}

TEST(KilledDuringPurchaseTest, APurchaseIsGrantedOnceOrNotCharged) {
  for (const Step step : {Step::SheetShown, Step::Bought, Step::ReceiptUnanswered, Step::AnswerLost,
                          Step::GrantedNotConfirmed, Step::Settled}) {
    // The trace shows the step as its index in the enum, so 3 is AnswerLost.
    SCOPED_TRACE(static_cast<int>(step));
    TestGame game;
    game.Start();
    const double start = Pearls(game);
    KillDuringPurchase(game, step, [&] { game.Resolve<IStoreManager>().BuyProduct(kItem, {}, true); });
    // The back end answers again from here on, so the restarted game can finish what the kill cut
    // short.
    game.server().ClearFaults();
    game.Start();
    game.Run("wait 2");

    // Only SheetShown ends uncharged. The pearls are tied to this number: start + 0 or start +
    // 330, and never a charge without its grant.
    const auto charged = static_cast<double>(Store(game).history().size());
    EXPECT_EQ(charged, step == Step::SheetShown ? 0 : 1);
    EXPECT_EQ(Pearls(game), start + kPearls * charged);
    EXPECT_TRUE(Store(game).openTransactions().empty());
    if (charged > 0) EXPECT_TRUE(game.Resolve<StoreManager>().pendingPurchases().empty());
    // A purchase killed at the sheet was recorded but never charged, so its record may still be
    // there. It is counted here to show that the next purchase neither adds to it nor removes it.
    const auto stale = game.Resolve<StoreManager>().pendingPurchases().size();

    // And the next purchase goes through as usual.
    Store(game).SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
    // Stays empty until the callback runs, which tells a purchase still under way from one that
    // failed.
    std::optional<bool> bought;
    game.Resolve<IStoreManager>().BuyProduct(
        kItem, [&](bool succeeded) { bought = succeeded; }, true);
    game.driver().WaitUntil("bought", [&] { return bought.has_value(); });
    EXPECT_EQ(bought, true);
    game.Run("wait 0.5");
    // The new purchase adds one more grant: 330 above the start after SheetShown, 660 after the
    // other steps.
    EXPECT_EQ(Pearls(game), start + kPearls * (charged + 1));
    EXPECT_EQ(game.Resolve<StoreManager>().pendingPurchases().size(), stale);
  }
}

TEST(KilledDuringPurchaseTest, ASubscriptionIsChargedOnceAndItsFirstTimeRewardGrantedOnce) {
  constexpr const char* kClub = "hc_subscription_1999";
  constexpr double kFirstTimePearls = 300;
  for (const Step step : {Step::SheetShown, Step::Bought, Step::ReceiptUnanswered, Step::AnswerLost,
                          Step::GrantedNotConfirmed, Step::Settled}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestGame game;
    // Both settings are needed before the start: the stage from which subscriptions are offered,
    // and the reward for the first one.
    game.server().Publish("remote_settings.json", R"({"subscription_min_stage": 1,
      "first_time_hc_subscription_1999_reward": "reward_pearls_club_welcome"})");
    game.Start();
    auto& vip = game.app().container().Resolve<IVipSubscription>();
    // The subscription can be bought only from a loaded catalogue, so the purchase waits for it.
    game.driver().WaitUntil("the catalogue", [&] { return !vip.IsCatalogueLoading(); });
    const double start = Pearls(game);
    // As the player does: the VIP collector's screen, and its subscribe button.
    KillDuringPurchase(game, step, [&] {
      vip.ShowSubscriptionScreen(*game.Resolve<GeneratorPanelManager>().CollectorPanels["collector_vip"]);
      game.Run("until node SubscriptionScreen/confirm");
      game.Run("tap SubscriptionScreen/confirm");
    });
    game.server().ClearFaults();
    game.Start();
    game.Run("wait 2");

    const auto charged = static_cast<double>(Store(game).history().size());
    EXPECT_EQ(charged, step == Step::SheetShown ? 0 : 1);
    EXPECT_EQ(Pearls(game), start + kFirstTimePearls * charged);
    // The preference under the product's own id is 1 after a charged subscription and 0 otherwise.
    EXPECT_EQ(game.Resolve<PrefsManager>().Get<int>(kClub, 0), charged);
    // Resolved again, since `vip` belonged to the game that was killed. No answer yet counts as
    // not subscribed.
    EXPECT_EQ(game.app().container().Resolve<IVipSubscription>().IsSubscribed(kClub).value_or(false), charged > 0);
    EXPECT_TRUE(Store(game).openTransactions().empty());
    if (charged > 0) EXPECT_TRUE(game.Resolve<StoreManager>().pendingPurchases().empty());
  }
}

TEST(KilledDuringPurchaseTest, AnUpgradedSubscriptionIsChargedOnceAndHeldAfterwards) {
  constexpr const char* kClub = "hc_subscription_1999";
  constexpr const char* kGold = "hc_subscription_2999";
  // The doubled braces are how Format writes single ones; {0} alone is filled in, with the product
  // on offer.
  const auto settings = [](std::string_view offered) {
    return Format(R"({{"subscription_min_stage": 1, "subscription_product_id": "{0}",
      "first_time_hc_subscription_1999_reward": "reward_pearls_club_welcome"}})",
                  offered);
  };
  for (const Step step : {Step::SheetShown, Step::Bought, Step::ReceiptUnanswered, Step::AnswerLost,
                          Step::GrantedNotConfirmed, Step::Settled}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestGame game;
    game.server().Publish("remote_settings.json", settings(kClub));
    game.Start();
    auto& vip = game.app().container().Resolve<IVipSubscription>();
    game.driver().WaitUntil("the catalogue", [&] { return !vip.IsCatalogueLoading(); });
    Store(game).SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
    game.Resolve<IStoreManager>().OfferSubscription(kClub);
    // IsSubscribed may have no answer yet, and comparing with true keeps the wait going until it
    // is a clear yes.
    game.driver().WaitUntil("a member", [&] { return vip.IsSubscribed(kClub) == true; });
    game.Run("wait 1");
    // An orderly quit, so that the first membership is settled and only the upgrade is put at
    // risk.
    game.Quit();

    // The settings now offer gold, to which the member upgrades.
    game.server().Publish("remote_settings.json", settings(kGold));
    game.Start();
    auto& member = game.app().container().Resolve<IVipSubscription>();
    game.driver().WaitUntil("the catalogue", [&] { return !member.IsCatalogueLoading(); });
    // Read after the first club's welcome reward was paid, which keeps that reward out of the
    // comparison.
    const double start = Pearls(game);
    // An upgrade grants no pearls, so the default test for growth would never be met. An empty
    // list of pending purchases stands for the grant instead.
    KillDuringPurchase(
        game, step, [&] { game.Resolve<IStoreManager>().UpgradeSubscription(); },
        [&] { return game.Resolve<StoreManager>().pendingPurchases().empty(); });
    game.server().ClearFaults();
    game.Start();
    game.Run("wait 2");

    // The history also holds the first club's purchase, which is taken off: two entries mean that
    // the upgrade was charged once.
    const auto charged = static_cast<double>(Store(game).history().size()) - 1;
    EXPECT_EQ(charged, step == Step::SheetShown ? 0 : 1);
    auto& held = game.app().container().Resolve<IVipSubscription>();
    game.driver().WaitUntil("the catalogue", [&] { return !held.IsCatalogueLoading(); });
    EXPECT_EQ(held.IsSubscribed(kGold).value_or(false), charged > 0);
    // A member whose upgrade was not charged must still hold the first club, not lose both.
    EXPECT_EQ(held.HeldProductId(), charged > 0 ? kGold : kClub);
    // The first-time reward was the first club's.
    EXPECT_EQ(Pearls(game), start);
    EXPECT_TRUE(Store(game).openTransactions().empty());
    if (charged > 0) EXPECT_TRUE(game.Resolve<StoreManager>().pendingPurchases().empty());
  }
}

TEST(KilledDuringPurchaseTest, AnOfferBoughtFromItsButtonIsChargedOnceAndGrantedOnce) {
  constexpr const char* kOffer = "promo_offer_season_04";
  constexpr double kOfferPearls = 680;
  for (const Step step : {Step::SheetShown, Step::Bought, Step::ReceiptUnanswered, Step::AnswerLost,
                          Step::GrantedNotConfirmed, Step::Settled}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestGame game;
    game.Start();
    const auto offer = std::dynamic_pointer_cast<SpecialOffer>(game.Resolve<IStoreManager>().Offers().WithID(kOffer));
    ASSERT_TRUE(offer);
    // Started by hand at the timer service's present time, so the offer's button appears without
    // its usual conditions.
    offer->StartSpecialOffer(game.Resolve<cranwork::ITimerService>().timestamp(), /*isLocalTriggered=*/true);
    game.Run("wait 0.5");
    const double start = Pearls(game);
    // The trunk's acorns and cards that its screen shows, and what the player holds of each before.
    std::map<std::string, double> shown;
    // Pearls are left out because they are checked apart, against kOfferPearls. Amounts are added
    // up, as an id may come more than once among the rewards.
    for (const auto& [id, amount] : offer->RolledRewards())
      if (id != "hard_currency") shown[id] += amount;
    // Guards the loop over `shown` further down, which would pass without checking anything if the
    // map were empty.
    ASSERT_TRUE(shown.contains("soft_currency"));
    ASSERT_GE(shown.size(), 2u) << "acorns and cards";
    std::map<std::string, double> before;
    for (const auto& [id, amount] : shown) before[id] = Amount(game, id);
    KillDuringPurchase(game, step, [&] {
      game.Run("until node offer_promo_offer_season_04");
      game.Run("tap offer_promo_offer_season_04");
      game.Run("until node SpecialOfferContainerScreen/buy");
      game.Run("tap SpecialOfferContainerScreen/buy");
    });
    game.server().ClearFaults();
    game.Start();
    game.Run("wait 2");

    const auto charged = static_cast<double>(Store(game).history().size());
    EXPECT_EQ(charged, step == Step::SheetShown ? 0 : 1);
    EXPECT_EQ(Pearls(game), start + kOfferPearls * charged);
    // With no charge the amounts are multiplied by 0, so every balance must be just what it was;
    // with one, each grows by what the screen showed.
    for (const auto& [id, amount] : shown) EXPECT_EQ(Amount(game, id), before[id] + amount * charged) << id;
    // Looked up in the restarted game: `offer` still points at the object from before the kill.
    const auto restored =
        std::dynamic_pointer_cast<SpecialOffer>(game.Resolve<IStoreManager>().Offers().WithID(kOffer));
    EXPECT_EQ(restored->specialOfferSavedData().isClaimed(), charged > 0);
    // An offer that was not paid for stays open to be bought, and a claimed one is over.
    EXPECT_EQ(restored->isActive(), charged == 0);
    EXPECT_TRUE(Store(game).openTransactions().empty());
    if (charged > 0) EXPECT_TRUE(game.Resolve<StoreManager>().pendingPurchases().empty());
  }
}

}  // namespace
}  // namespace qf::game
