/*
 * Runs a started game and checks what a purchase in its store charges, grants, records and
 * reports. The fixture starts the game before each test and gives short ways to the store, the
 * local shop and the balances. Tests that pay in game currency look at the result as soon as the
 * call returns, because the callback has answered by then. Tests that pay in real money go through
 * the shop and the back end, so they wait on frames, and meanwhile follow the purchase through
 * three places that have to agree: the store's pending purchases, the shop's open transactions and
 * the balance.
 */
#include "game/store/store_manager.h"

#include <gmock/gmock.h>

#include <set>

#include "base/random.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/shared_from.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/hud/bottom_notifications.h"
#include "game/model/game_host.h"
#include "game/services/analytics/signals.h"
#include "game/services/i18n.h"
#include "game/services/prefs_manager.h"
#include "game/store/store_data.h"
#include "game/store/store_goals.h"
#include "game/store/store_requirements.h"
#include "game/store/store_rewards.h"
#include "game/store/store_signals.h"
#include "game/store/subscription_product.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "server/server.h"
#include "support/test_game.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using vendors::LocalPurchasingStore;

// Holds one game per test, so balances, saved draws and injected server faults of one test do not
// reach the next. Some tests kill or reload that game halfway and go on with the same fixture.
class StoreManagerTest : public testing::Test {
 protected:
  // The half second after the start gives the shop frames to answer in; the first test relies on
  // it when it expects the subscriptions to be loaded without waiting any further.
  void SetUp() override {
    game.Start();
    Settle();
  }

  // These helpers resolve their object at every call instead of keeping it, so a test can go on
  // using them after Reload, or after Kill and Start, with no reference left over from before.
  StoreManager& store() { return game.Resolve<StoreManager>(); }
  LocalPurchasingStore& shop() { return game.app().container().Resolve<LocalPurchasingStore>(); }
  cranwork::CurrencyManager& currencies() { return game.Resolve<cranwork::CurrencyManager>(); }
  double Amount(std::string_view id) { return currencies().GetCurrencyAmount(id); }
  bool ProcessingShown() { return game.Resolve<ScreenManager>().IsShown<ProcessingScreen>(); }
  bool DialogShown() { return game.Resolve<ScreenManager>().IsShown<GenericScreen>(); }
  /// The shop answers on frames, and the back end in real time.
  void Settle(double seconds = 0.5) { game.Run(Format("wait {0}", seconds)); }
  // Checks first and then steps 0.1 seconds at a time, at most 100 times, so it gives up after
  // about ten seconds of waiting. The condition is evaluated once more for the assertion and
  // therefore must not change anything. A failed ASSERT returns from this helper alone: the
  // calling test carries on.
  void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100 && !done(); ++i) Settle(0.1);
    ASSERT_TRUE(done());
  }
  // Searches the dump of the node tree for the translated text of a key. It is a substring search,
  // so it also finds the text inside a longer one and does not tell which node holds it.
  bool Shows(std::string_view key) {
    return game.Run("nodes").Dump().find(game.Resolve<I18N>().Get(key)) != std::string::npos;
  }
  std::vector<std::string> ItemIds() {
    std::vector<std::string> ids;
    for (const auto& item : store().StoreItems()) ids.push_back(item->Id());
    return ids;
  }

  TestGame game;
};

TEST_F(StoreManagerTest, TheCatalogueListsTheStagesStoreInItsOrder) {
  EXPECT_THAT(ItemIds(),
              ElementsAre("store_pack_soft_1", "store_pack_soft_2", "store_pack_soft_3", "hc_pearls_1", "hc_pearls_2",
                          "hc_pearls_3", "time_skip_short", "time_skip_medium", "time_skip_long", "card_0", "card_1",
                          "card_2", "reward_store_trunk_silver", "reward_store_high", "timed_trunk", "offer_welcome",
                          "promo_offer_season_04", "offer_second_chance", "offer_harbour"));
  // Read in the same order as the ids, so the two lists can be compared place by place: the
  // fifteenth entry is timed_trunk and TIMED_GACHA in both.
  std::vector<StoreItemCategory> categories;
  for (const auto& item : store().StoreItems()) categories.push_back(item->Category());
  using enum StoreItemCategory;
  EXPECT_THAT(categories,
              ElementsAre(SOFT_CURRENCY_BUNDLE, SOFT_CURRENCY_BUNDLE, SOFT_CURRENCY_BUNDLE, HARD_CURRENCY_BUNDLE,
                          HARD_CURRENCY_BUNDLE, HARD_CURRENCY_BUNDLE, TIME_SKIP, TIME_SKIP, TIME_SKIP, CARD, CARD, CARD,
                          GACHA, GACHA, TIMED_GACHA, SPECIAL_OFFER, SPECIAL_OFFER, SPECIAL_OFFER, SPECIAL_OFFER));
  EXPECT_EQ(store().ActiveStore()->staticDataId(), "store_001");
  ASSERT_NE(store().TimedReward(), nullptr);
  // The store's tab learns of the timed trunk and of the piggy bank, which waits for a later stage.
  auto& notices = game.Resolve<IStoreNotices>();
  // Compares addresses: the notices have to point at the very trunk that the store holds, not at
  // an equal one.
  EXPECT_EQ(notices.timerTrunk(), store().TimedReward().get());
  ASSERT_TRUE(notices.piggyBankState());
  EXPECT_FALSE(notices.piggyBankState()->isFull);
  EXPECT_EQ(game.Resolve<ISoftCurrencyBundles>().FirstSoftBundleResource(), "store_pack_soft_1");
  EXPECT_EQ(store().subscriptionProductsLoadStatus(), SubscriptionProductsLoadStatus::Loaded);
  // The subscriptions, the club and its gold, are known by the shop's ids, and found by the game's too.
  ASSERT_EQ(store().subscriptionProducts().size(), 2u);
  // GetProduct takes either id of a subscription and returns the same object, while HasProduct
  // below accepts the shop's id and refuses the game's.
  EXPECT_EQ(store().GetProduct("lantern_club"), store().subscriptionProducts()[0]);
  EXPECT_EQ(store().GetProduct("hc_subscription_1999"), store().subscriptionProducts()[0]);
  EXPECT_FALSE(store().HasProduct("lantern_club"));
  EXPECT_TRUE(store().HasProduct("hc_subscription_1999"));
  EXPECT_FALSE(store().HasProduct("nothing"));
  EXPECT_EQ(store().GetProduct("nothing"), nullptr);
  // Starts as the opposite of the expected answer, so the check proves that the callback ran, and
  // ran before BuyProduct returned. Other tests here set up their flags in the same way.
  bool answered = true;
  store().BuyProduct("nothing", [&](bool bought) { answered = bought; });
  EXPECT_FALSE(answered);
  // The first draw happened when the store was built: the three children's cards, which the player holds.
  const StoreSavedData& saved = store().ActiveStore()->storeSavedData();
  EXPECT_EQ(saved.cards().size(), 3u);
  // The bound is ten seconds short of an hour in milliseconds, which leaves room for the time that
  // has passed since the draw.
  EXPECT_GT(store().ActiveStore()->RemainingTimeToRefreshCards(), 3'590'000);
}

TEST_F(StoreManagerTest, ACurrencyPriceIsPaidWhenTheBalanceCoversItAndWaivedOnceWhenFree) {
  // No purchase can cost -1, so the value still being there after a refusal shows that no signal
  // was sent.
  double cost = -1;
  Subscription watch = game.app().signalBus().Subscribe<OnStoreItemCurrencyBoughtSignal>(
      [&](const OnStoreItemCurrencyBoughtSignal& bought) { cost = bought.cost; });
  // One less than the price of 10, the nearest balance that must still be refused.
  currencies().SetCurrencyAmount("hard_currency", 9);
  const auto pack = store().GetProduct("store_pack_soft_1");
  bool bought = true;
  store().BuyProduct(pack, [&](bool result) { bought = result; });
  EXPECT_FALSE(bought);
  EXPECT_EQ(Amount("hard_currency"), 9);
  EXPECT_EQ(Amount("soft_currency"), 0);
  EXPECT_EQ(cost, -1);

  currencies().SetCurrencyAmount("hard_currency", 10);
  store().BuyProduct(pack, [&](bool result) { bought = result; });
  EXPECT_TRUE(bought);
  EXPECT_EQ(Amount("hard_currency"), 0);
  EXPECT_EQ(Amount("soft_currency"), 100);
  EXPECT_EQ(cost, 10);

  // The balance is 0 from here on, so the second 100 acorns can come from the waiver alone. It
  // covers one purchase: the signal reports a cost of 0, the displayed price returns to 10, and
  // the next attempt is refused.
  pack->Requirement().SetFree();
  EXPECT_EQ(pack->Requirement().GetDisplayablePrice(), game.Resolve<I18N>().Get("store.cost_free"));
  store().BuyProduct(pack);
  EXPECT_EQ(Amount("soft_currency"), 200);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(pack->Requirement().GetDisplayablePrice(), "10");
  store().BuyProduct(pack, [&](bool result) { bought = result; });
  EXPECT_FALSE(bought);
}

TEST_F(StoreManagerTest, ACardSlotCostsMoreForEachCardBoughtFromItUntilTheNextDraw) {
  currencies().SetCurrencyAmount("soft_currency", 1000);
  const auto slot = store().GetProduct("card_0");
  // The cast is unchecked, so it holds only for a product whose requirement really is of this
  // type, as it is for the card slots.
  auto& requirement = static_cast<StoreItemCardRequirement&>(slot->Requirement());
  // Which card lies in the slot is decided by the draw, so the test reads it from the saved data
  // instead of naming it.
  const std::string card = store().ActiveStore()->storeSavedData().GetCardIdByIndex(0);
  ASSERT_FALSE(card.empty());
  EXPECT_EQ(requirement.GetRarityResource(), "rare_card");
  const double cards = Amount(card);
  // Rare cards cost 25, and 5 more for each one bought.
  EXPECT_EQ(requirement.CurrentPrice(), 25);
  store().BuyProduct(slot);
  EXPECT_EQ(requirement.CurrentPrice(), 30);
  store().BuyProduct(slot);
  EXPECT_EQ(Amount("soft_currency"), 1000 - 25 - 30);
  EXPECT_EQ(Amount(card), cards + 2);
  EXPECT_EQ(store().ActiveStore()->storeSavedData().GetCardBoughtCount(0), 2);

  // A draw made with false leaves the time of the last refresh and the count of extra draws as
  // they were. It does clear the slot's purchases: after two of them the next card would have cost
  // 25 + 2 * 5 = 35, and now it costs 25 again.
  const Millis drawn = store().ActiveStore()->storeSavedData().LastTimeSinceRefresh();
  const int extraDraws = store().ActiveStore()->storeSavedData().RefreshUnitAmount();
  store().ActiveStore()->RefreshCards(false);
  EXPECT_EQ(store().ActiveStore()->storeSavedData().LastTimeSinceRefresh(), drawn);
  EXPECT_EQ(store().ActiveStore()->storeSavedData().RefreshUnitAmount(), extraDraws);
  EXPECT_EQ(requirement.CurrentPrice(), 25);

  store().ActiveStore()->IsToForceResetRemainingTime(true);
  Settle(1);
  EXPECT_LT(store().ActiveStore()->RemainingTimeToRefreshCards(), 0);
  EXPECT_GT(store().ActiveStore()->RemainingTimeToRefreshCards(), 0);
}

// A charge and its grant land together: a trunk that cannot be granted is not charged, and a throw after a card
// was counted as bought puts the count back with the price.
TEST_F(StoreManagerTest, NothingIsChargedForWhatIsNotGranted) {
  currencies().SetCurrencyAmount("hard_currency", 100);
  auto& container = game.app().scenes().container();
  // Built by hand because the catalogue has no item with an unknown trunk. The balance of 100
  // covers the price of 40, so the refusal has to come from the missing trunk and not from the
  // money.
  StoreItem noTrunk("gacha_nowhere", StoreItemCategory::GACHA,
                    std::make_unique<StoreItemGachaRequirement>(container, "hard_currency", 40, "no_such_trunk"),
                    std::make_unique<StoreItemGachaReward>(container, "no_such_trunk", false));
  bool bought = true;
  noTrunk.Consume([&](bool result) { bought = result; });
  EXPECT_FALSE(bought);
  EXPECT_EQ(Amount("hard_currency"), 100);

  currencies().SetCurrencyAmount("soft_currency", 1000);
  const auto slot = store().GetProduct("card_0");
  auto& saved = store().ActiveStore()->storeSavedData();
  const std::string card = saved.GetCardIdByIndex(0);
  const double cards = Amount(card);
  const double count = saved.GetCardBoughtCount(0);
  // Collects the amounts reported as spent, to tell a spend that was kept from one that was taken
  // back.
  std::vector<double> spent;
  const Subscription sinks = game.app().signalBus().Subscribe<OnAnalyticsSinkSignal>(
      [&](const OnAnalyticsSinkSignal& flow) { spent.push_back(flow.amount); });
  // The callback throws while Consume is still running, when price, card and count have already
  // been changed. The error has to reach the caller, and all three have to read as they did
  // before.
  EXPECT_THROW(slot->Consume([](bool) { throw Error("The screen failed"); }), Error);
  EXPECT_EQ(Amount("soft_currency"), 1000);
  EXPECT_EQ(Amount(card), cards);
  EXPECT_EQ(saved.GetCardBoughtCount(0), count);
  EXPECT_THAT(spent, testing::IsEmpty()) << "a spend that was undone is not reported";
  // An empty callback is allowed. This purchase goes through, and it must report one spend, equal
  // to the drop in the balance from 1000, with nothing left over from the failed attempt.
  slot->Consume(nullptr);
  EXPECT_THAT(spent, testing::ElementsAre(1000 - Amount("soft_currency")));
}

TEST_F(StoreManagerTest, ADrawSellsTheFixedCardsAndShufflesInTheOthersThatThePlayerCanStillUse) {
  // Owning one of each makes these cards eligible for a draw; a card that the player has not
  // obtained is passed over.
  for (const char* card : {"generator_card_01", "generator_card_02", "generator_card_03"}) {
    currencies().AddCurrencyAmount(card, 1);
  }
  auto data = std::make_shared<StoreData>();
  data->_id = "store_of_a_test";
  for (const char* card : {"character_card_e1", "generator_card_01", "generator_card_02", "character_card_e4",
                           "hard_currency", "generator_card_03", "character_card_e2"}) {
    // The second value marks a card as fixed. Here that is generator_card_03 alone, which must be
    // on sale after every draw.
    data->_cards.push_back({card, std::string_view(card) == "generator_card_03"});
  }
  Store drawn(data, game.Resolve<cranwork::DependencyContainer>());
  std::set<std::string> sold;
  // The argument alternates between true and false, so both kinds of refresh are held to the same
  // rules.
  for (int draw = 0; draw < 30; ++draw) {
    drawn.RefreshCards(draw % 2 == 0);
    const auto& cards = drawn.storeSavedData().cards();
    // The card not yet obtained and the currency that is no card are never drawn.
    ASSERT_EQ(cards.size(), 5u);
    std::set<std::string> slots;
    // The first three places are the slots on sale, and the rest of the five drawn cards lie
    // behind them. With the fixed card in one slot, the other four cards compete for two.
    for (int slot = 0; slot < 3; ++slot) slots.insert(cards[slot].CardId);
    EXPECT_TRUE(slots.contains("generator_card_03"));
    for (const auto& card : cards) EXPECT_EQ(card.BoughtCount, 0);
    sold.insert(slots.begin(), slots.end());
  }
  // One draw sells three cards, so a fourth in the set proves that the choice changed between
  // draws. Four cards give six possible pairs for the two free slots, and thirty equal draws in a
  // row would be next to impossible with a fair shuffle.
  EXPECT_GT(sold.size(), 3u);
}

TEST_F(StoreManagerTest, ADrawTakesTheApplicationsChanceSoThatASeedDrawsTheSameCards) {
  for (const char* card : {"generator_card_01", "generator_card_02", "generator_card_03"}) {
    currencies().AddCurrencyAmount(card, 1);
  }
  auto data = std::make_shared<StoreData>();
  data->_id = "store_of_a_test";
  // No card is fixed this time, so the whole order is left to chance.
  for (const char* card : {"character_card_e1", "generator_card_01", "generator_card_02", "generator_card_03"}) {
    data->_cards.push_back({card, false});
  }
  Store drawn(data, game.Resolve<cranwork::DependencyContainer>());
  // Sets the application's generator back to the same seed and then lists the cards of ten draws
  // in order, so a difference in order counts as well as one in choice.
  const auto draws = [&] {
    game.app().random() = Random(7);
    std::vector<std::string> cards;
    for (int draw = 0; draw < 10; ++draw) {
      drawn.RefreshCards(false);
      for (const auto& card : drawn.storeSavedData().cards()) cards.push_back(card.CardId);
    }
    return cards;
  };
  // The second run starts from the cards that the first one left behind. The lists can match only
  // if a draw takes its chance from the application's generator alone and does not depend on the
  // draw before it.
  EXPECT_EQ(draws(), draws());
}

TEST_F(StoreManagerTest, ATimeSkipMovesTheProductionOfTheBoughtGeneratorsAtOnce) {
  const auto& generators = game.Resolve<cranwork::Content>().currentStage()->generatorEntities();
  ASSERT_GE(generators.size(), 2u);
  // The first generator is bought and the second is not, which makes the second the control: its
  // start time must stay as it is.
  generators[0]->Buy();
  const Millis started = generators[0]->baseCollectorEntitySavedData().timeStarted();
  const Millis unbought = generators[1]->baseCollectorEntitySavedData().timeStarted();
  currencies().SetCurrencyAmount("hard_currency", 20);
  bool bought = false;
  store().BuyProduct("time_skip_short", [&](bool result) { bought = result; });
  EXPECT_TRUE(bought);
  // Moving the start one hour back, 3,600,000 milliseconds, makes the generator count as having
  // run for that hour already.
  EXPECT_EQ(generators[0]->baseCollectorEntitySavedData().timeStarted(), started - 3'600'000);
  EXPECT_EQ(generators[1]->baseCollectorEntitySavedData().timeStarted(), unbought);
  // The skip is used up as it is bought, so none is left in the balance.
  EXPECT_EQ(Amount("time_skip_1"), 0);
  EXPECT_EQ(Amount("hard_currency"), 0);
}

TEST_F(StoreManagerTest, AStoreTrunkIsRolledGrantedAndShownAsTheStoreGoalsCountIt) {
  std::vector<std::string> opened;
  Subscription watch =
      game.app().signalBus().Subscribe<OnStoreItemGachaBoughtSignal>([&](const OnStoreItemGachaBoughtSignal& bought) {
        opened.push_back(bought.gachaType);
        EXPECT_FALSE(bought.rewards.empty());
      });
  // The weights tell the cases apart with one number: a single event for a first trunk gives 1,
  // two of them would give 2, and any other trunk would add 10.
  int counted = 0;
  Subscription count = game.Resolve<cranwork::IEventManager>().Subscribe<GrantStoreGachaRewardPlayerEvent>(
      [&](const GrantStoreGachaRewardPlayerEvent& event) { counted += event.IsFirstTrunk() ? 1 : 10; });
  currencies().SetCurrencyAmount("hard_currency", 40);
  const double acorns = Amount("soft_currency");
  bool bought = false;
  store().BuyProduct("reward_store_trunk_silver", [&](bool result) { bought = result; });
  EXPECT_TRUE(bought);
  EXPECT_EQ(Amount("hard_currency"), 0);
  // What the trunk holds is rolled, so the test asks for more acorns than before and not for an
  // exact amount.
  EXPECT_GT(Amount("soft_currency"), acorns);
  EXPECT_THAT(opened, ElementsAre("silver"));
  EXPECT_EQ(counted, 1);
  game.Run("until screen UIGachaScreen");
}

TEST_F(StoreManagerTest, TheTimedTrunkCostsAPearlForEachMinuteBegunAndOpensEarlyForThem) {
  auto& trunk = static_cast<StoreItemTimerTrunkRequirement&>(store().GetProduct("timed_trunk")->Requirement());
  // The first wait is five minutes.
  EXPECT_EQ(trunk.GetSpeedUpPrice(), 5);
  EXPECT_FALSE(trunk.IsEnableButton());
  // After 180 of the 300 seconds about 120 are left, which is two minutes. After 30 more about 90
  // are left, and the minute that has begun counts in full, so the price is still 2.
  game.Run("away 180");
  EXPECT_EQ(trunk.GetSpeedUpPrice(), 2);
  game.Run("away 30");
  EXPECT_EQ(trunk.GetSpeedUpPrice(), 2);

  // One pearl short of the price: the claim is refused and the pearl is kept.
  currencies().SetCurrencyAmount("hard_currency", 1);
  bool claimed = true;
  trunk.ForceClaim([&](bool result) { claimed = result; });
  EXPECT_FALSE(claimed);
  EXPECT_EQ(Amount("hard_currency"), 1);
  currencies().SetCurrencyAmount("hard_currency", 2);
  trunk.ForceClaim([&](bool result) { claimed = result; });
  EXPECT_TRUE(claimed);
  EXPECT_EQ(Amount("hard_currency"), 0);
  // The claim starts the next wait, which is longer than the first: over 2,000,000 milliseconds,
  // about 33 minutes, against five.
  EXPECT_GT(trunk.TimeRemaining(), 2'000'000);
  game.Run("until screen UIGachaScreen");

  // A trunk that keeps to its timer, or one gone with its scene, stays shut, and then costs nothing.
  currencies().SetCurrencyAmount("hard_currency", 1000);
  const auto& data = trunk.TimedReward()->timedRewardData();
  // A second trunk made from the same data but kept apart from the store's own, so it has its own
  // timer, and it is still running when the claim is tried.
  auto strict = std::make_shared<cranwork::TimerTrunk>(cranwork::SharedFrom(&data),
                                                       game.Resolve<cranwork::DependencyContainer>());
  strict->Initialize();
  StoreItemTimerTrunkRequirement keepsTime(game.app().scenes().container(), strict);
  // The price is above zero and the 1000 pearls cover it, so neither a free trunk nor a lack of
  // money can explain the refusal that follows.
  ASSERT_GT(keepsTime.GetSpeedUpPrice(), 0);
  keepsTime.ForceClaim([&](bool result) { claimed = result; });
  EXPECT_FALSE(claimed);
  EXPECT_EQ(Amount("hard_currency"), 1000);
  EXPECT_GT(strict->durationRemaining(), 0);
}

TEST_F(StoreManagerTest, TheStoresBalloonShowsATimedTrunkThatCanBeOpenedAndLeadsToIt) {
  auto& balloon = game.Resolve<BottomNotificationsHelper>().NotificationBaloon();
  EXPECT_FALSE(balloon.node().activeSelf());
  // One second more than the first wait of 300 seconds, so the trunk has become ready.
  game.Run("away 301");
  Settle();
  ASSERT_TRUE(balloon.node().activeSelf());
  EXPECT_EQ(balloon.CurrentCategory(), StoreItemCategory::TIMED_GACHA);

  game.Run("tap storeBalloon");
  game.Run("until screen UIStoreScreen");
  auto& trunk = static_cast<StoreItemTimerTrunkRequirement&>(store().GetProduct("timed_trunk")->Requirement());
  bool claimed = false;
  trunk.ForceClaim([&](bool result) { claimed = result; });
  ASSERT_TRUE(claimed);
  game.Run("until screen UIGachaScreen");
  Settle();
  // The claim has set the trunk waiting again, so the balloon has nothing to announce and hides.
  EXPECT_FALSE(balloon.node().activeSelf());
}

TEST_F(StoreManagerTest, ARealMoneyBundleIsRecordedBeforeTheShopAndGrantedOnceTheBackEndHasTheReceipt) {
  std::vector<std::int32_t> dollars;
  Subscription watch = game.app().signalBus().Subscribe<OnProductPurchaseSuccessSignal>(
      [&](const OnProductPurchaseSuccessSignal& success) { dollars.push_back(success.dollarCost); });
  const double pearls = Amount("hard_currency");
  // Counts the callbacks as well as keeping their result, because a second answer for the same
  // purchase would not show in the flag.
  int answers = 0;
  bool bought = false;
  store().BuyProduct(
      "hc_pearls_1",
      [&](bool result) {
        ++answers;
        bought = result;
      },
      true);
  // Checked before any frame has run: the record exists as soon as BuyProduct returns, and has no
  // order yet because the shop has not given one.
  ASSERT_EQ(store().pendingPurchases().size(), 1u);
  EXPECT_EQ(store().pendingPurchases()[0].ItemID, "hc_pearls_1");
  EXPECT_FALSE(store().pendingPurchases()[0].OrderID);
  EXPECT_EQ(game.Resolve<PrefsManager>().Get<std::string>("purchase_in_process", ""), "hc_pearls_1");
  EXPECT_TRUE(ProcessingShown());

  game.Run("until node PurchaseSheet");
  game.Run("wait 0.1");
  game.Run("tap PurchaseSheet/buy");
  // Waits for an answer of either kind, so a refused purchase fails at the next line instead of
  // running out the whole wait.
  WaitFor([&] { return answers > 0; });
  EXPECT_TRUE(bought);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(Amount("hard_currency"), pearls + 110);
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
  EXPECT_EQ(game.Resolve<PrefsManager>().Get<std::string>("purchase_in_process", "?"), "");
  EXPECT_THAT(shop().openTransactions(), IsEmpty());
  EXPECT_THAT(dollars, ElementsAre(1));
  EXPECT_FALSE(ProcessingShown());

  // A kill now changes nothing: the reward and the end of its record were written together.
  game.Kill();
  game.Start();
  Settle();
  // Still 110 above the start: neither the loss of the reward nor a second grant after the restart
  // would pass.
  EXPECT_EQ(Amount("hard_currency"), pearls + 110);
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
}

TEST_F(StoreManagerTest, WithTheShopDownNothingWaitsForAnAnswer) {
  // The shop had already started in SetUp, so the failure takes effect through the reload that
  // follows.
  shop().SetInitializationFailure(vendors::InitializationFailureReason::PurchasingUnavailable);
  game.Resolve<IGameHost>().Reload();
  game.Run("start");
  Settle();
  EXPECT_EQ(store().subscriptionProductsLoadStatus(), SubscriptionProductsLoadStatus::Failed);
  // So the welcome-back report and the VIP collector stop waiting for the subscriptions.
  EXPECT_FALSE(game.app().container().Resolve<IVipSubscription>().IsCatalogueLoading());
  bool bought = true;
  store().BuyProduct(
      "hc_pearls_1", [&](bool result) { bought = result; }, true);
  // No frame runs between the call and this check, so the refusal is immediate, and it leaves no
  // processing screen, pending record or stored id behind.
  EXPECT_FALSE(bought);
  EXPECT_FALSE(ProcessingShown());
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
  EXPECT_EQ(game.Resolve<PrefsManager>().Get<std::string>("purchase_in_process", ""), "");
}

TEST_F(StoreManagerTest, AReceiptFindsItsRecordByOrderThenByProductNotByTheLastPurchaseStarted) {
  const double pearls = Amount("hard_currency");
  // A deferred purchase is neither paid nor refused yet: the processing screen goes, a dialog
  // tells the player, and the record stays pending.
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Defer});
  bool deferredBought = false;
  store().BuyProduct(
      "hc_pearls_2", [&](bool result) { deferredBought = result; }, true);
  Settle();
  EXPECT_FALSE(ProcessingShown());
  EXPECT_TRUE(DialogShown());
  // Clears the dialog before the next purchase begins.
  game.Resolve<ScreenManager>().GetScreen<GenericScreen>().HideImmediate();

  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  bool bought = false;
  store().BuyProduct(
      "hc_pearls_1", [&](bool result) { bought = result; }, true);
  WaitFor([&] { return bought; });
  EXPECT_EQ(Amount("hard_currency"), pearls + 110);
  // Two records were open when the receipt for hc_pearls_1 came. It has to close its own and leave
  // the older one for hc_pearls_2.
  ASSERT_EQ(store().pendingPurchases().size(), 1u);
  EXPECT_EQ(store().pendingPurchases()[0].ItemID, "hc_pearls_2");

  // The deferred purchase arrives with no purchase in process, and is matched by its product.
  shop().ApproveDeferred();
  WaitFor([&] { return deferredBought; });
  // The 110 from before and 330 for the deferred bundle. Its callback from the first BuyProduct is
  // still answered, although another purchase was completed in between.
  EXPECT_EQ(Amount("hard_currency"), pearls + 440);
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
  EXPECT_THAT(shop().openTransactions(), IsEmpty());
}

TEST_F(StoreManagerTest, AReceiptTheBackEndRefusesIsRetriedThriceAndThenClosedWithoutAReward) {
  game.server().Inject({.route = "POST /api/purchases", .kind = server::Fault::Kind::Refuse, .message = "Nope"});
  const double pearls = Amount("hard_currency");
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  store().BuyProduct("hc_pearls_1", {}, true);
  // The first send and three retries make four refusals. The first three each open a dialog that
  // offers a retry, and confirming it sends the receipt again; the fourth opens the one that leads
  // to support.
  for (int retry = 0; retry < 3; ++retry) {
    WaitFor([&] { return DialogShown(); });
    Settle();
    EXPECT_TRUE(Shows("loading.retry_screen.retry")) << retry;
    game.Run("tap confirm");
  }
  WaitFor([&] { return DialogShown(); });
  Settle();
  EXPECT_TRUE(Shows("button.support"));
  EXPECT_FALSE(ProcessingShown());
  game.Run("tap confirm");
  Settle();
  EXPECT_EQ(Amount("hard_currency"), pearls);
  // A final refusal closes the purchase on both sides, in the store's records and at the shop,
  // though nothing was granted.
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
  EXPECT_THAT(shop().openTransactions(), IsEmpty());
  EXPECT_THAT(game.server().TakeRequestLog(), testing::Contains("POST /api/purchases"));
}

TEST_F(StoreManagerTest, AReceiptThatNeverReachedTheBackEndStaysPendingUntilTheShopDeliversItAgain) {
  // The request is dropped rather than refused, so the game cannot know whether the back end would
  // accept the receipt. That is why the purchase must stay open here, unlike after a refusal.
  game.server().Inject({.route = "POST /api/purchases", .kind = server::Fault::Kind::Drop});
  const double pearls = Amount("hard_currency");
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  store().BuyProduct("hc_pearls_1", {}, true);
  // Four rounds again, the first send and its three retries, with the last confirm closing the
  // final dialog.
  for (int send = 0; send < 4; ++send) {
    WaitFor([&] { return DialogShown(); });
    Settle();
    game.Run("tap confirm");
  }
  Settle();
  EXPECT_EQ(Amount("hard_currency"), pearls);
  EXPECT_THAT(store().pendingPurchases(), testing::SizeIs(1));
  EXPECT_THAT(shop().openTransactions(), testing::SizeIs(1));

  // The fault would otherwise go on dropping requests, and the receipt delivered after the reload
  // would fail as well.
  game.server().ClearFaults();
  game.Resolve<IGameHost>().Reload();
  game.Run("until scene Loading");
  game.Run("start");
  WaitFor([&] { return DialogShown(); });
  Settle();
  // After the reload the open transaction is delivered without a new BuyProduct, and the reward,
  // the record and the transaction are then settled together.
  EXPECT_GT(Amount("hard_currency"), pearls);
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
  EXPECT_THAT(shop().openTransactions(), IsEmpty());
}

TEST_F(StoreManagerTest, OnlyAPlayerWhoBoughtTheSubscriptionCountsAsSubscribed) {
  const IVipSubscription& vip = game.app().container().Resolve<IVipSubscription>();
  // The subscriptions have to be loaded before the answer about the player is worth comparing.
  WaitFor([&] { return !vip.IsCatalogueLoading(); });
  EXPECT_EQ(vip.IsSubscribed("hc_subscription_1999"), false);
  bool bought = false;
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  // Bought under the game's id and asked for under the shop's, since both name the same product.
  store().BuyProduct("lantern_club", [&](bool result) { bought = result; });
  WaitFor([&] { return bought; });
  EXPECT_EQ(vip.IsSubscribed("hc_subscription_1999"), true);
}

TEST_F(StoreManagerTest, AReceiptTheBackEndHoldsForAnotherPlayerGoesToSupportAtOnce) {
  // The setup differs from the retried refusal only in the message, and it is the message that
  // makes the game skip the retries.
  game.server().Inject(
      {.route = "POST /api/purchases", .kind = server::Fault::Kind::Refuse, .message = "Payload duplicated"});
  const double pearls = Amount("hard_currency");
  shop().SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Buy});
  store().BuyProduct("hc_pearls_1", {}, true);
  // The first dialog to appear is already the one for support, with no retry confirmed before it.
  WaitFor([&] { return DialogShown(); });
  Settle();
  EXPECT_TRUE(Shows("button.support"));
  game.Run("tap confirm");
  Settle();
  EXPECT_EQ(Amount("hard_currency"), pearls);
  EXPECT_THAT(store().pendingPurchases(), IsEmpty());
  EXPECT_THAT(shop().openTransactions(), IsEmpty());
}

}  // namespace
}  // namespace qf::game
