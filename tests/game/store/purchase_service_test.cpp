/*
 * Drives the purchase service of a running test game against the local store, with a recording
 * listener in place of the store manager. A purchase starts at the service, is answered by the
 * sheet or by an answer set on the store, and reaches the listener as a receipt, a failure or a
 * deferral. A receipt leaves the transaction open until the product is confirmed, and an open
 * transaction is handed over again at the next setup. The service belongs to the scene, so the
 * tests set it up again after a reload or restart; they also do so to see what changed in the
 * store. The last test needs no game and feeds receipt texts straight to the static parsers.
 */
#include "game/store/purchase_service.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/account/account_services.h"
#include "game/model/game_host.h"
#include "game/services/prefs_manager.h"
#include "game/store/store_manager.h"
#include "support/test_game.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::InitializationFailureReason;
using vendors::LocalPurchasingStore;
using vendors::PurchaseFailureReason;

// The ids by which the store knows the products. The listener's calls carry these, even when a
// purchase was started with the game's own id, such as hc_pearls_2.
constexpr const char* kPack = "com.quillfens.pearls_2";
constexpr const char* kSubscription = "hc_subscription_1999";

// Builds a catalogue record that pairs the game's id with the store's. The store id goes into the
// Google field alone, and an empty type stands for an ordinary pack.
std::shared_ptr<const IIAPProduct> Product(std::string id, std::string storeId, std::string type = "") {
  auto product = std::make_shared<IAPProductData>();
  product->_id = std::move(id);
  product->_googleId = std::move(storeId);
  product->_productType = std::move(type);
  return product;
}

/// Writes down what the service tells the store.
struct Listener : IPurchaseServiceListener {
  // One entry per callback, in order of arrival. The tests compare the whole list, so an extra,
  // missing or reordered call fails them.
  std::vector<std::string> calls;
  std::vector<std::string> receipts;

  void OnPurchaseServiceInitialized() override { calls.push_back("initialized"); }
  void OnPurchaseServiceInitializeFailed(InitializationFailureReason reason) override {
    calls.push_back(Format("initialize failed {0}", vendors::ToText(reason)));
  }
  void SendPurchaseReceipt(const vendors::Product& product, const std::string& receipt) override {
    // The entry is written with the store's id, so buying hc_pearls_2 gives "receipt
    // com.quillfens.pearls_2".
    calls.push_back("receipt " + product.definitionId);
    receipts.push_back(receipt);
  }
  void OnConfirmPendingPurchase(const std::string& productId) override { calls.push_back("confirmed " + productId); }
  void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) override {
    calls.push_back(Format("failed {0} {1}", productId, vendors::ToText(reason)));
  }
  void OnPurchaseDeferred(const vendors::Product& product) override {
    calls.push_back("deferred " + product.definitionId);
  }
};

/// The store manager sets the service up as the game starts; these tests then take its place as the listener.
class PurchaseServiceTest : public testing::Test {
 protected:
  // The reward setting is published before the start, so the game can find it as it starts. Its
  // key contains the store id of the subscription that the tests call club.
  void SetUp() override {
    game.server().Publish("remote_settings.json",
                          R"({"first_time_hc_subscription_1999_reward": "reward_pearls_some"})");
    game.Start();
  }

  // Resolved anew on each call, because a reload or a restart brings another service and a kept
  // reference would point at the old one.
  PurchaseService& service() { return game.Resolve<PurchaseService>(); }
  LocalPurchasingStore& store() { return game.app().container().Resolve<LocalPurchasingStore>(); }

  /// Sets the service up with the listener and waits for the store's answer. The store is initialised already, so
  /// the listener hears that at once, and again when the store answers.
  void SetUpService() {
    // Cleared before the setup and not after it, since Setup already calls the listener before it
    // returns.
    listener.calls.clear();
    service().Setup(products, listener);
    // Gives the store's answer time to arrive: the second "initialized", followed by the receipts
    // of open transactions.
    game.Run("wait 0.1");
  }
  // Only waits for the sheet. A purchase must have been started first, with no answer set on the
  // store, as a set answer settles the purchase without the sheet.
  void ShowSheet() { game.Run("until node PurchaseSheet"); }
  // Returns the calls and empties the list in one step, so each expectation sees just what came
  // since the one before.
  std::vector<std::string> TakeCalls() { return std::exchange(listener.calls, {}); }

  TestGame game;
  Listener listener;
  // The second record repeats the id of the first under another store id, to show that the first
  // one wins. The two subscriptions let one replace the other.
  std::vector<std::shared_ptr<const IIAPProduct>> products = {
      Product("hc_pearls_2", kPack), Product("hc_pearls_2", "shadowed_pack"),
      Product("club", kSubscription, "subscription"), Product("gold", "hc_subscription_2999", "subscription")};
};

TEST_F(PurchaseServiceTest, ThePlayerBuysOnTheSheetAndTheStoreKeepsWhatIsNotConfirmed) {
  SetUpService();
  EXPECT_THAT(TakeCalls(), ElementsAre("initialized", "initialized"));
  // The game's id and the store's both find the product; the second record of an id is never registered.
  ASSERT_NE(service().GetProduct("hc_pearls_2"), nullptr);
  EXPECT_EQ(service().GetProduct("hc_pearls_2"), service().GetProduct(kPack));
  EXPECT_EQ(service().GetProduct("shadowed_pack"), nullptr);
  EXPECT_EQ(service().GetBaseProductID(kPack), "hc_pearls_2");
  EXPECT_EQ(service().GetProductLocalizedPrice("hc_pearls_2"), "$4.99");
  // An unknown id gives a dash as its price, not an empty text.
  EXPECT_EQ(service().GetProductLocalizedPrice("nothing"), "-");

  service().InitiatePurchase("hc_pearls_2");
  ShowSheet();
  const Json nodes = game.Run("nodes")["nodes"];
  EXPECT_NE(nodes.Dump().find("no money is charged"), std::string::npos);
  game.Run("tap PurchaseSheet/cancel");
  game.Run("wait 0.1");
  EXPECT_THAT(TakeCalls(), ElementsAre("failed com.quillfens.pearls_2 UserCancelled"));
  service().InitiatePurchase("hc_pearls_2");
  ShowSheet();
  // The back key must end the purchase exactly as the cancel button does, with one UserCancelled
  // failure.
  game.Run("back");
  game.Run("wait 0.1");
  EXPECT_THAT(TakeCalls(), ElementsAre("failed com.quillfens.pearls_2 UserCancelled"));
  EXPECT_THAT(store().history(), IsEmpty());

  service().InitiatePurchase("hc_pearls_2");
  ShowSheet();
  game.Run("tap PurchaseSheet/buy");
  game.Run("wait 0.1");
  // The receipt comes without a "confirmed" entry: the service does not confirm by itself, and
  // whoever takes the receipt has to do it.
  EXPECT_THAT(TakeCalls(), ElementsAre("receipt com.quillfens.pearls_2"));
  // An assertion, as the next line reads the first entry and an empty history would have none.
  ASSERT_EQ(store().history().size(), 1u);
  const std::string orderId = store().history()[0].orderId;
  EXPECT_TRUE(orderId.starts_with("GPA.")) << orderId;
  EXPECT_EQ(service().GetProductOrderID(*service().GetProduct(kPack)), orderId);
  EXPECT_EQ(game.Run("nodes").Dump().find("PurchaseSheet"), std::string::npos);

  // Until it is confirmed, each initialisation hands it over again, and it cannot be bought a second time.
  SetUpService();
  EXPECT_THAT(TakeCalls(), ElementsAre("initialized", "initialized", "receipt com.quillfens.pearls_2"));
  service().InitiatePurchase("hc_pearls_2");
  game.Run("wait 0.1");
  // The refusal comes without a sheet, and it goes to the listener like any other failure.
  EXPECT_THAT(TakeCalls(), ElementsAre("failed com.quillfens.pearls_2 ExistingPurchasePending"));
  game.Kill();
  // Launched but not yet started, so the open transaction is seen as the store itself kept it over
  // the kill, before the game sets up its service.
  game.Launch();
  ASSERT_EQ(store().openTransactions().size(), 1u);
  EXPECT_EQ(store().openTransactions()[0].orderId, orderId);

  game.Start();
  SetUpService();
  // Drops the setup's own calls, among them the receipt handed over again, so that the
  // confirmation stands alone below.
  TakeCalls();
  service().ConfirmPendingPurchase(kPack);
  // The listener hears of the confirmation within the call; the receipt is checked only after a
  // short wait.
  EXPECT_THAT(TakeCalls(), ElementsAre("confirmed com.quillfens.pearls_2"));
  game.Run("wait 0.1");
  EXPECT_FALSE(service().GetProduct(kPack)->hasReceipt());
  SetUpService();
  EXPECT_THAT(TakeCalls(), ElementsAre("initialized", "initialized"));
  // Confirming closes the transaction but keeps its entry in the history, and the repeated
  // handovers have added none.
  EXPECT_EQ(store().history().size(), 1u);
}

TEST_F(PurchaseServiceTest, TheStoreFailsOrDefersAsATestTellsIt) {
  SetUpService();
  TakeCalls();
  // Walks the reasons by number, which needs them to run from 0 without gaps and Unknown to stay
  // the last. A reason added after Unknown would not be tested.
  for (int reason = 0; reason <= static_cast<int>(PurchaseFailureReason::Unknown); ++reason) {
    const auto failure = static_cast<PurchaseFailureReason>(reason);
    store().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Fail, .reason = failure});
    bool onFail = false;
    service().InitiatePurchase("hc_pearls_2", [&](bool) { onFail = true; });
    game.Run("wait 0.1");
    EXPECT_THAT(TakeCalls(), ElementsAre(Format("failed {0} {1}", kPack, vendors::ToText(failure))));
    // The callback stays silent when the store fails a purchase; that news goes through the
    // listener alone.
    EXPECT_FALSE(onFail);
  }
  // Only a product that the store does not sell calls back at once.
  bool onFail = false;
  // No frame runs before the check, so the callback must come inside the call, with false. The
  // listener is told nothing: the next list taken holds the deferral alone.
  service().InitiatePurchase("unknown", [&](bool succeeded) { onFail = !succeeded; });
  EXPECT_TRUE(onFail);

  store().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Defer});
  service().InitiatePurchase("hc_pearls_2");
  game.Run("wait 0.1");
  EXPECT_THAT(TakeCalls(), ElementsAre("deferred com.quillfens.pearls_2"));
  // A deferred purchase is not in the history yet; it turns into a receipt only on approval.
  EXPECT_THAT(store().history(), IsEmpty());
  store().ApproveDeferred();
  // Approval reaches the listener at once, with no wait, and the transaction then stays open like
  // that of a normal purchase.
  EXPECT_THAT(TakeCalls(), ElementsAre("receipt com.quillfens.pearls_2"));
  EXPECT_EQ(store().openTransactions().size(), 1u);
}

TEST_F(PurchaseServiceTest, AfterASceneChangeTheProductsAreRegisteredAgain) {
  SetUpService();
  game.Resolve<IGameHost>().Reload();
  game.Run("until scene Loading");
  game.Run("start");
  // A new scene, whose service finds the store initialised, and still registers every product with it.
  SetUpService();
  EXPECT_THAT(TakeCalls(), ElementsAre("initialized", "initialized"));
  const vendors::Product* product = service().GetProduct("hc_pearls_2");
  ASSERT_NE(product, nullptr);
  // Being found is not enough: the product must also be on sale in the store, which the purchase
  // below then proves.
  EXPECT_TRUE(product->availableToPurchase);
  store().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  service().InitiatePurchase("hc_pearls_2");
  game.Run("wait 0.1");
  EXPECT_THAT(TakeCalls(), ElementsAre("receipt com.quillfens.pearls_2"));
}

// Does without the fixture, whose setup starts the game at once: the failure has to be set between
// launch and start.
TEST(PurchaseServiceStartTest, AStoreThatCannotBeReachedIsReported) {
  TestGame game;
  game.Launch();
  auto& store = game.app().container().Resolve<LocalPurchasingStore>();
  store.SetInitializationFailure(InitializationFailureReason::PurchasingUnavailable);
  game.Start();
  // The store manager hears it, so that nothing waits for subscriptions that will not come.
  EXPECT_EQ(game.Resolve<IStoreManager>().subscriptionProductsLoadStatus(), SubscriptionProductsLoadStatus::Failed);
  EXPECT_FALSE(game.Resolve<PurchaseService>().isInitialized());
  bool answered = false;
  // With the store not initialised, the service does not call back here, while the restorer below
  // answers false at once. A caller that needs an answer has to ask the restorer.
  game.Resolve<PurchaseService>().RestorePurchases([&](bool, const std::string&) { answered = true; });
  EXPECT_FALSE(answered);
  // Empty until the callback runs, so that no answer and the answer false can be told apart.
  std::optional<bool> restored;
  game.Resolve<IPurchaseRestorer>().RestorePurchases([&](bool succeeded) { restored = succeeded; });
  EXPECT_EQ(restored, false);

  // Clearing the failure changes nothing for the scene that is running; the reload makes the game
  // set up its service against the store again.
  store.SetInitializationFailure(std::nullopt);
  game.Resolve<IGameHost>().Reload();
  game.Run("until scene Loading");
  game.Run("start");
  EXPECT_EQ(game.Resolve<IStoreManager>().subscriptionProductsLoadStatus(), SubscriptionProductsLoadStatus::Loaded);
  game.Resolve<IPurchaseRestorer>().RestorePurchases([&](bool succeeded) { restored = succeeded; });
  game.Run("wait 0.1");
  EXPECT_EQ(restored, true);
}

TEST_F(PurchaseServiceTest, ASubscriptionHoldsUntilItsCancelledPeriodEnds) {
  auto& prefs = game.Resolve<PrefsManager>();
  SetUpService();
  TakeCalls();
  EXPECT_FALSE(service().IsSubscribed("club"));
  EXPECT_TRUE(service().IsFirstTimeSubscriber());
  // With nothing held, this still names a subscription and not an empty id, so it cannot be used
  // to tell whether the player subscribes.
  EXPECT_EQ(service().GetCurrentSubscriptionId(), kSubscription);

  store().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  service().InitiatePurchase("club");
  game.Run("wait 0.1");
  service().ConfirmPendingPurchase(kSubscription);
  EXPECT_THAT(TakeCalls(), ElementsAre("receipt hc_subscription_1999", "confirmed hc_subscription_1999"));
  // Unlike the pack, which loses its receipt when confirmed, a subscription goes on counting after
  // its confirmation.
  EXPECT_TRUE(service().IsSubscribed("club"));
  const vendors::Product* held = nullptr;
  EXPECT_TRUE(service().HasSubscriptionSubscribed(&held));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->definitionId, kSubscription);
  const vendors::SubscriptionInfo* info = nullptr;
  ASSERT_TRUE(service().TryGetSubscriptionInfo("club", &info));
  EXPECT_EQ(info->isAutoRenewing, vendors::SubscriptionInfo::Answer::Yes);
  // A first subscription pays its reward; then the item counts the purchase, and the player is a subscriber for good.
  const auto pearls = [&] { return game.State()["currencies"]["hard_currency"].AsDouble(); };
  const double before = pearls();
  service().TryGiveFirstTimeSubscriberReward();
  EXPECT_GT(pearls(), before);
  // The test writes the count itself, under the store's id. From then on the player is no
  // first-time subscriber, and a second try at the reward leaves the pearls as they were.
  prefs.Set(kSubscription, 1);
  EXPECT_FALSE(service().IsFirstTimeSubscriber());
  const double after = pearls();
  service().TryGiveFirstTimeSubscriberReward();
  EXPECT_EQ(pearls(), after);

  // It renews by itself, until it is cancelled; then it runs to the end of the period that is paid.
  game.Run("away 2700000");
  SetUpService();
  EXPECT_TRUE(service().IsSubscribed("club"));
  store().CancelSubscription(kSubscription);
  SetUpService();
  TakeCalls();
  // IsSubscribed says no as soon as the subscription is cancelled, although its info can still be
  // read before the paid period has run out.
  EXPECT_FALSE(service().IsSubscribed("club"));
  EXPECT_EQ(service().GetSubscriptionInfo(kSubscription)->isCancelled, vendors::SubscriptionInfo::Answer::Yes);
  // Long enough to pass the end of the paid period: the same absence left the renewing
  // subscription held, but now the receipt is gone.
  game.Run("away 2700000");
  SetUpService();
  EXPECT_FALSE(service().GetProduct("club")->hasReceipt());
  // Without a receipt, the subscription that the save records still counts, as the store would say nothing.
  EXPECT_TRUE(service().IsSubscribed("club"));
}

TEST_F(PurchaseServiceTest, ANewSubscriptionReplacesTheOneHeld) {
  SetUpService();
  // Set once and used for both purchases, as the answer stays in force until another one is set.
  store().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  for (const char* id : {"club", "gold"}) {
    service().InitiatePurchase(id);
    game.Run("wait 0.1");
    // Confirms by the store's id, read from the product, since the loop holds the game's ids.
    service().ConfirmPendingPurchase(service().GetProduct(id)->definitionId);
    game.Run("wait 0.1");
  }
  SetUpService();
  EXPECT_TRUE(service().IsSubscribed("gold"));
  EXPECT_FALSE(service().IsSubscribed(kSubscription));
  // The id follows the newer purchase. This differs from the answer given when nothing is held, so
  // it cannot pass by default.
  EXPECT_EQ(service().GetCurrentSubscriptionId(), "hc_subscription_2999");
}

// The Apple stores restore on the phone and on the desktop alike, and of the Android stores Google Play alone; the
// others answer no at once, and only a platform without any store says so in the log. The back end hears of the
// phones' platforms only.
TEST_F(PurchaseServiceTest, PurchasesAreRestoredWhereTheStoreCanRestoreThem) {
  // The last three fields are expectations: the answer of the restore, whether the warning is
  // logged, and the name given to the back end, empty for a platform it does not hear of.
  struct Case {
    const char* platform;
    const char* store;
    bool restores;
    bool logged;
    const char* named;
  };
  for (const Case& c :
       {Case{"iphone", "AppleAppStore", true, false, "iphone"}, Case{"macos", "MacAppStore", true, false, ""},
        Case{"android", "GooglePlay", true, false, "android"}, Case{"android", "Amazon", false, false, "android"},
        Case{"linux", "Snap", false, true, ""}}) {
    SCOPED_TRACE(Format("{0} {1}", c.platform, c.store));
    store().StandFor(c.platform, c.store);
    // Emptied for each case, so that a warning from an earlier one is not counted.
    game.log.warnings.clear();
    std::optional<bool> answer;
    service().RestorePurchases([&](bool success, const std::string&) { answer = success; });
    game.Run("wait 0.1");
    // The answer starts empty, so a callback that never comes fails the case even where false is
    // expected.
    EXPECT_EQ(answer, c.restores);
    EXPECT_EQ(std::ranges::count(game.log.warnings, "RestorePurchases FAIL! Not supported on this platform"),
              c.logged ? 1 : 0);
    EXPECT_EQ(service().GetPlatform(), c.named);
  }
  store().StandFor("android", "GooglePlay");
}

TEST(PurchaseReceiptTest, OrderIdsAndReadableSubscriptionsAreFoundInTheText) {
  // Wraps a purchase as Google Play receipts are read here: JSON text inside the payload, which is
  // itself JSON text inside the receipt. Each level is dumped to a string, so a parser has to
  // parse three times to reach the order id.
  const auto google = [](const Json& purchase) {
    return Json(
               Json::Object{{"Store", "GooglePlay"}, {"Payload", Json(Json::Object{{"json", purchase.Dump()}}).Dump()}})
        .Dump();
  };
  const Json flags = Json::Object{{"is_free_trial", false}, {"has_introductory_price_trial", false}};
  const Json oneFlag = Json::Object{{"is_free_trial", false}};
  EXPECT_EQ(PurchaseService::GetOrderIDFromReceipt(google(Json::Object{{"orderId", "GPA.12-34"}})), "GPA.12-34");
  // An order id without the GPA. prefix counts as none and gives an empty text.
  EXPECT_EQ(PurchaseService::GetOrderIDFromReceipt(google(Json::Object{{"orderId", "12-34"}})), "");
  // The prefix is right, but the id lies at the top of the text and not within a payload, so it is
  // not found.
  EXPECT_EQ(PurchaseService::GetOrderIDFromReceipt("{\"orderId\": \"GPA.1\"}"), "");

  // A Google purchase without a developer payload is readable, but one that has it must hold JSON
  // with both trial flags. An Apple payload may be any text, yet it has to be there. Other stores
  // and text that is not JSON give false and do not throw.
  const struct {
    std::string receipt;
    bool readable;
  } cases[] = {
      {google(Json::Object{{"orderId", "GPA.1"}}), true},
      {google(Json::Object{{"developerPayload", flags.Dump()}}), true},
      {google(Json::Object{{"developerPayload", oneFlag.Dump()}}), false},
      {google(Json::Object{{"developerPayload", "not json"}}), false},
      {R"({"Store": "GooglePlay", "Payload": "{}"})", false},
      {R"({"Store": "AppleAppStore", "Payload": "x"})", true},
      {R"({"Store": "Amazon", "Payload": "x"})", false},
      {R"({"Store": "AppleAppStore"})", false},
      {"receipt", false},
  };
  for (const auto& [receipt, readable] : cases)
    EXPECT_EQ(PurchaseService::IsAvailableForSubscriptionManager(receipt), readable) << receipt;
}

}  // namespace
}  // namespace qf::game
