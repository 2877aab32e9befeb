/*
 * Exercises the store in a running test town: its shelves, each kind of item with its
 * confirmation, the piggy bank, the card draws paid by adverts, the banners and the prompt for
 * notifications. Tests act through taps on node paths and read back texts, currency amounts and
 * the scroll position. Several groups bind fakes for adverts, permissions, tutorials or the store
 * manager while the scene is set up, so that the screens are given them from the start. What a
 * widget shows is often settled when the store is shown, so a test that changes the state behind
 * it leaves the store and opens it again before looking.
 */
#include "game/store/ui_store_screen.h"

#include "base/format.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/reward.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/scene/template.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/rewards/gacha_odds.h"
#include "game/rewards/ui_gacha_screen.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/notification_permission.h"
#include "game/services/tutorials.h"
#include "game/store/confirm_purchase_screens.h"
#include "game/store/piggy_bank.h"
#include "game/store/purchase_service.h"
#include "game/store/store_banners.h"
#include "game/store/store_data.h"
#include "game/store/store_item.h"
#include "game/store/store_items.h"
#include "game/store/store_manager.h"
#include "game/store/store_rewards.h"
#include "game/store/store_signals.h"
#include "game/store/store_trunk_items.h"
#include "game/store/ui_gacha_probabilities_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "support/fake_adverts.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using enum StoreItemCategory;

// Starts each test with the store already open. Helpers that change the town leave the store open
// as well, so tests can chain them.
struct StoreScreen : TestTown {
  void SetUp() override {
    game.Start();
    OpenStore();
  }

  UIStoreScreen& store() { return screens().GetScreen<UIStoreScreen>(); }
  void OpenStore() {
    Tap("storeTab");
    ASSERT_TRUE(screens().IsShown<UIStoreScreen>());
  }
  void Leave() { Tap("homeTab"); }
  double Held(std::string_view id) { return currencies().GetCurrencyAmount(id); }
  // Sets the amount outright instead of adding to it, which lets a test name the exact sum a
  // purchase starts from.
  void Hold(std::string_view id, double amount) { currencies().SetCurrencyAmount(id, amount); }
  /// Brings the item into view and taps one of its controls.
  void Press(const std::string& itemId, const std::string& control = "buy") {
    const auto* item = game.Resolve<IStoreManager>().GetProduct(itemId).get();
    ASSERT_TRUE(item) << itemId;
    store().ScrollToCategory(item->Category(), 0);
    Wait(0.1);
    Tap("UIStoreScreen/" + itemId + "/" + control);
  }
  /// So that a nap brings glow; the store sees it when it is shown again.
  void BuyABuilding() {
    cranwork::GeneratorEntity& first =
        *game.Resolve<GeneratorPanelManager>().GeneratorPanels.begin()->second->GeneratorEntity();
    Hold(first.generatorBalanceData()._buyCurrencyId, first.costToBuy());
    first.Buy();
    Leave();
    OpenStore();
  }
  /// So that a nap brings glow however long the store is open.
  void AutomateABuilding() {
    cranwork::GeneratorEntity& first =
        *game.Resolve<GeneratorPanelManager>().GeneratorPanels.begin()->second->GeneratorEntity();
    Hold(first.generatorBalanceData()._buyCurrencyId, first.costToBuy());
    first.Buy();
    const auto& balance = first.generatorBalanceData();
    for (const auto& needed : balance._upgradeableCurrencyAutomationRequirements) {
      currencies().AddCurrencyAmount(needed._upgradeableCurrencyId, 1);
    }
    // Set after Buy, because Hold overwrites the amount: if both prices were in one currency,
    // setting this one first would lose it.
    Hold(balance._automateCurrencyId, balance._costToAutomate);
    first.Automate();
    ASSERT_TRUE(first.IsAutomated());
    // Again, without the celebrations.
    game.Launch();
    game.Start();
    OpenStore();
  }
  float ScrollPosition() { return store().ScrollRect().verticalNormalizedPosition(); }
  // The position that centres a shelf can lie beyond either end of the content, where the view
  // can't go, so it is held between 0 and 1 like the real scroll position.
  float PositionOf(StoreItemCategory category) {
    return std::clamp(store().ScrollRect().PositionCentering(*store().GetCategoryContainerTransform(category)).y, 0.0f,
                      1.0f);
  }
};

TEST_F(StoreScreen, EveryShelfHoldsItsItemsInCatalogueOrderAndIsMadeOnce) {
  std::map<StoreItemCategory, std::vector<std::string>> catalogue;
  for (const auto& item : game.Resolve<IStoreManager>().StoreItems()) {
    // Special offers have screens of their own.
    if (store().GetCategoryContainerTransform(item->Category())) catalogue[item->Category()].push_back(item->Id());
  }
  // Collects the ids by category in the order of the widgets. Comparing the maps therefore checks
  // the order on each shelf as well as its contents.
  const auto shown = [&] {
    std::map<StoreItemCategory, std::vector<std::string>> widgets;
    for (const auto& [category, items] : store().StoreItens()) {
      for (const auto& widget : items) widgets[category].push_back(widget->storeItem().Id());
    }
    return widgets;
  };
  EXPECT_EQ(shown(), catalogue);
  for (const auto category : {SOFT_CURRENCY_BUNDLE, HARD_CURRENCY_BUNDLE, TIME_SKIP, GACHA, TIMED_GACHA}) {
    EXPECT_TRUE(store().GetCategoryContainerTransform(category)->isActive()) << NameOf(category);
  }
  // Kept so that the second showing can be compared by identity: an equal list of ids could also
  // come from widgets made anew.
  const auto first = store().StoreItens().at(SOFT_CURRENCY_BUNDLE).front();

  Leave();
  EXPECT_FALSE(screens().IsShown<UIStoreScreen>());
  EXPECT_EQ(game.Resolve<UIMenuButtons>().LastScreenSelected(), MenuTab::HOME);
  OpenStore();
  EXPECT_EQ(shown(), catalogue);
  EXPECT_EQ(store().StoreItens().at(SOFT_CURRENCY_BUNDLE).front(), first);
  // Counts the nodes under the shelf too, since a second set of widgets could be there without
  // being in the store's own list.
  EXPECT_EQ(store().GetCategoryContainerTransform(SOFT_CURRENCY_BUNDLE)->children().size(),
            catalogue[SOFT_CURRENCY_BUNDLE].size());
  EXPECT_EQ(ScrollPosition(), 1) << "every showing starts at the top";
}

TEST_F(StoreScreen, ASoftPackAsksFirstAndWithoutPearlsLeadsToThem) {
  // Twenty pearls pay for the first pack at 10. The 10 left over are too few for the third one,
  // which is the refusal tested below.
  Hold("hard_currency", 20);
  Hold("soft_currency", 0);
  Press("store_pack_soft_1");
  ASSERT_TRUE(screens().IsShown<ConfirmSoftCurrencyPurchaseScreen>());
  EXPECT_EQ(TextAt("ConfirmSoftCurrencyPurchaseScreen/amount"), "x100");
  EXPECT_EQ(TextAt("ConfirmSoftCurrencyPurchaseScreen/confirm/label"), "10");
  EXPECT_EQ(Held("hard_currency"), 20) << "nothing is paid before the answer";
  Tap("ConfirmSoftCurrencyPurchaseScreen/confirm");
  EXPECT_EQ(Held("hard_currency"), 10);
  EXPECT_EQ(Held("soft_currency"), 100);

  Press("store_pack_soft_3");
  Tap("ConfirmSoftCurrencyPurchaseScreen/confirm");
  // Gives the scroll to the pearls time to finish before its position is read.
  Wait(0.5);
  EXPECT_EQ(Held("hard_currency"), 10);
  EXPECT_EQ(Held("soft_currency"), 100);
  EXPECT_NEAR(ScrollPosition(), PositionOf(HARD_CURRENCY_BUNDLE), 0.001);
}

TEST_F(StoreScreen, ACardSlotSellsOneCardAtOnceAndItsPriceRises) {
  auto& slot = *store().StoreItens().at(CARD).front();
  // The icon's id doubles as the id of the card's currency, which is how the copies held can be
  // counted.
  const std::string card = slot.storeItem().Reward()->IconId();
  ASSERT_FALSE(card.empty());
  const std::string firstPrice = slot.storeItem().Requirement().GetDisplayablePrice();
  Hold("soft_currency", 1000);
  const double copies = Held(card);
  Press("card_0");
  EXPECT_EQ(Held(card), copies + 1);
  // std::stod reads the leading number alone, so this works for a price shown in full; one
  // shortened to something like 1.20K would be read as 1.2.
  EXPECT_EQ(Held("soft_currency"), 1000 - std::stod(firstPrice));
  // The price must differ after one purchase, and the label must follow the item's requirement
  // without the store being opened again.
  EXPECT_NE(TextAt("UIStoreScreen/card_0/buy/price"), firstPrice);
  EXPECT_EQ(TextAt("UIStoreScreen/card_0/buy/price"), slot.storeItem().Requirement().GetDisplayablePrice());

  // With no coins the second tap sells nothing and moves the view to the shelf that sells them.
  Hold("soft_currency", 0);
  Press("card_0");
  Wait(0.5);
  EXPECT_EQ(Held(card), copies + 1);
  EXPECT_NEAR(ScrollPosition(), PositionOf(SOFT_CURRENCY_BUNDLE), 0.001);
}

TEST_F(StoreScreen, ACardSlotWhoseRarityIsUnknownIsNotSold) {
  auto& slot = *store().StoreItens().at(CARD).front();
  const std::string card = slot.storeItem().Reward()->IconId();
  // The record is shared static data, so the test casts away const to spoil the rarity of this one
  // card and keeps the old value to put back.
  auto& record = const_cast<cranwork::CurrencyData&>(
      *game.Resolve<cranwork::IStaticDataManager>().GetData<cranwork::CurrencyData>(card));
  const std::string rarity = std::exchange(record._rarityId, "rarity_of_nowhere");
  Hold("soft_currency", 1000);
  const double copies = Held(card);
  Press("card_0");
  // Put back right after the tap, ahead of the expectations. An ASSERT that fails inside Press
  // returns from that helper alone, so this line still runs.
  record._rarityId = rarity;
  EXPECT_EQ(Held(card), copies);
  EXPECT_EQ(Held("soft_currency"), 1000);
  // Exactly one error is allowed. The purchase is refused before payment, so the coins are
  // untouched as well.
  EXPECT_THAT(game.log.errors, testing::ElementsAre(testing::HasSubstr("is not for sale")));
  game.log.errors.clear();
}

TEST_F(StoreScreen, ATrunkShowsTheOddsOfItsOwnData) {
  for (const auto& widget : store().StoreItens().at(GACHA)) {
    const auto& item = widget->storeItem();
    // Works out the odds independently, from the data id of the trunk's own reward, and uses them
    // as the yardstick for both the shelf and the list.
    const auto odds = game.app().scenes().container().Make<StoreGachaProbabilitiesCalculator>()->Run(
        item.Reward()->Reward()->staticDataId());
    ASSERT_FALSE(odds.empty()) << item.Id();
    const auto* cards = odds.Find(StoreGachaProbabilitiesCalculator::kCards);
    ASSERT_TRUE(cards);
    EXPECT_EQ(TextAt("UIStoreScreen/" + item.Id() + "/cards/label"),
              "Up to " + ToDisplayableString(cards->maximalAmount));

    Press(item.Id(), "info");
    ASSERT_TRUE(screens().IsShown<UIGachaProbabilitiesScreen>());
    const std::vector<std::pair<std::string, std::string>> rows{
        {"idle", "idle_currency"}, {"soft", "soft_currency"},   {"epic", "rarity_epic"},
        {"rare", "rarity_rare"},   {"common", "rarity_common"}, {"generator", "tag_generator_card"}};
    for (const auto& [row, key] : rows) {
      const auto* expected = odds.Find(key);
      // A row appears when the table has the entry and both its cap and its chance are above 0;
      // texts are read for such rows alone.
      const bool shown = expected && expected->maximalAmount > 0 && expected->probability > 0;
      const std::string path = "UIGachaProbabilitiesScreen/" + row;
      ASSERT_EQ(Shows(path), shown) << item.Id() << " " << row;
      if (!shown) continue;
      EXPECT_EQ(TextAt(path + "/cap"), "Up to " + ToDisplayableString(expected->maximalAmount));
      EXPECT_EQ(TextAt(path + "/chance"), ProbabilityItem::ProbabilityText(expected->probability));
    }
    Tap("UIGachaProbabilitiesScreen/ok");
  }
}

TEST_F(StoreScreen, ATrunkIsBoughtAfterItsConfirmation) {
  const auto& trunk = store().StoreItens().at(GACHA).front()->storeItem();
  Hold("hard_currency", 1000);
  Press(trunk.Id());
  ASSERT_TRUE(screens().IsShown<ConfirmGachaPurchaseScreen>());
  EXPECT_EQ(TextAt("ConfirmGachaPurchaseScreen/confirm/label"), trunk.Requirement().GetDisplayablePrice());
  Tap("ConfirmGachaPurchaseScreen/confirm");
  // Checks that something was paid without fixing the price; the label was already compared with
  // the item's requirement above.
  EXPECT_LT(Held("hard_currency"), 1000);
  game.Run("until screen UIGachaScreen");
}

// The refusal is checked at three levels: the tap opens no confirmation, the button gives the
// reason, and a purchase asked of the manager directly takes no pearls either.
TEST_F(StoreScreen, ANapIsNotSoldWhileNothingWouldGrowAndItsButtonSaysWhy) {
  Hold("hard_currency", 20);
  Press("time_skip_short");
  EXPECT_FALSE(screens().IsShown<ConfirmTimeSkipPurchaseScreen>());
  EXPECT_TRUE(Says("Nothing would grow while you nap: collect a shop or automate one first"));
  EXPECT_EQ(TextAt("UIStoreScreen/time_skip_short/why"), "Collect or automate a shop first");
  // 3,600,000 milliseconds are the one hour that this nap lasts.
  EXPECT_EQ(TextAt("UIStoreScreen/time_skip_short/length"), ToDisplayableDateTime(3'600'000, 1, true));
  game.Resolve<IStoreManager>().BuyProduct("time_skip_short");
  EXPECT_EQ(Held("hard_currency"), 20);
  EXPECT_EQ(Held("time_skip_1"), 0);

  // A manual building whose cycle is done waits for its collect: a nap would bring it nothing more.
  BuyABuilding();
  cranwork::GeneratorEntity& first =
      *game.Resolve<GeneratorPanelManager>().GeneratorPanels.begin()->second->GeneratorEntity();
  // The duration is in milliseconds and the command takes seconds. The extra second carries it
  // past the end: a cycle of 5000 gives 5000 / 1000 + 1 = 6.
  game.Run("away " + std::to_string(first.duration() / 1000 + 1));
  ASSERT_EQ(first.generatorStateType(), cranwork::GeneratorStateType::WaitToCollect);
  // Opened again so that the store looks at the building in its new state.
  Leave();
  OpenStore();
  EXPECT_TRUE(Shows("UIStoreScreen/time_skip_short/why"));
  Press("time_skip_short");
  EXPECT_FALSE(screens().IsShown<ConfirmTimeSkipPurchaseScreen>());

  // An automated building goes on by itself, so a nap has something to bring and the same press
  // now leads to the confirmation. This call starts the game again, so the entity fetched above is
  // out of date from here on.
  AutomateABuilding();
  EXPECT_FALSE(Shows("UIStoreScreen/time_skip_short/why"));
  Press("time_skip_short");
  EXPECT_TRUE(screens().IsShown<ConfirmTimeSkipPurchaseScreen>());
}

TEST_F(StoreScreen, ATimeSkipIsBoughtAndUsedAtOnceOrTakenFromThoseHeld) {
  AutomateABuilding();
  // Exactly the price of one nap, so the balance must end at 0.
  Hold("hard_currency", 20);
  Press("time_skip_short");
  ASSERT_TRUE(screens().IsShown<ConfirmTimeSkipPurchaseScreen>());
  EXPECT_EQ(TextAt("ConfirmTimeSkipPurchaseScreen/confirm/label"), "20");
  EXPECT_TRUE(Shows("ConfirmTimeSkipPurchaseScreen/confirm/icon"));
  Tap("ConfirmTimeSkipPurchaseScreen/confirm");
  EXPECT_EQ(Held("hard_currency"), 0);
  EXPECT_EQ(Held("time_skip_1"), 0) << "it is used as it is bought";
  EXPECT_TRUE(Shows("UIStoreScreen/time_skip_short/buy"));
  // Closes the report of what the nap brought, which would otherwise lie over the store.
  Tap("OfflineProfitScreen/confirm");

  // With skips in hand the item offers use instead of buy. The confirmation then has no price or
  // icon, and one skip goes from 2 to 1 while the pearls stay at 0.
  Hold("time_skip_1", 2);
  Leave();
  OpenStore();
  EXPECT_FALSE(Shows("UIStoreScreen/time_skip_short/buy"));
  EXPECT_EQ(TextAt("UIStoreScreen/time_skip_short/held"), "You have 2/10");
  Press("time_skip_short", "use");
  EXPECT_EQ(TextAt("ConfirmTimeSkipPurchaseScreen/confirm/label"), "Confirm");
  EXPECT_FALSE(Shows("ConfirmTimeSkipPurchaseScreen/confirm/icon"));
  Tap("ConfirmTimeSkipPurchaseScreen/confirm");
  EXPECT_EQ(Held("time_skip_1"), 1);
  EXPECT_EQ(Held("hard_currency"), 0);
  EXPECT_EQ(TextAt("UIStoreScreen/time_skip_short/held"), "You have 1/10");
}

TEST_F(StoreScreen, ANapsReportCountsTheCycleThatItFinishesForAManualBuilding) {
  BuyABuilding();
  cranwork::GeneratorEntity& first =
      *game.Resolve<GeneratorPanelManager>().GeneratorPanels.begin()->second->GeneratorEntity();
  ASSERT_FALSE(first.IsAutomated());
  // The building may already have a finished cycle waiting after its purchase. Collecting it
  // starts a new one, so the nap finds it in production.
  if (first.CanCollect()) ASSERT_TRUE(first.Collect(1));
  ASSERT_EQ(first.generatorStateType(), cranwork::GeneratorStateType::Produce);
  // Read before the nap. However many cycles would fit in an hour, a manual building stops after
  // the current one and waits, so one payout is the whole profit.
  const double payout = first.payout();
  ASSERT_GT(payout, 0);
  Hold("hard_currency", 20);
  Press("time_skip_short");
  EXPECT_EQ(TextAt("ConfirmTimeSkipPurchaseScreen/value/label"), ToDisplayableString(payout));
  Tap("ConfirmTimeSkipPurchaseScreen/confirm");
  EXPECT_EQ(TextAt("OfflineProfitScreen/amount"), ToDisplayableString(payout));
  EXPECT_EQ(first.generatorStateType(), cranwork::GeneratorStateType::WaitToCollect);
}

TEST_F(StoreScreen, TheTimedTrunkOffersASpeedUpAndIsCollectedWhenItsTimeIsUp) {
  ASSERT_TRUE(game.Resolve<IStoreManager>().TimedReward());
  // The cast to a reference throws if the shelf holds another kind of widget, so the test stops
  // there. The widget is kept because its state changes in place.
  const auto& trunk = dynamic_cast<UIStoreTimedGachaItem&>(*store().StoreItens().at(TIMED_GACHA).front());
  const std::string id = trunk.storeItem().Id();
  EXPECT_EQ(trunk.state(), UIStoreTimedGachaItem::TrunkState::ReadyToSpeedUp);
  EXPECT_EQ(TextAt("UIStoreScreen/" + id + "/collect/label"), "Open now");
  EXPECT_THAT(TextAt("UIStoreScreen/" + id + "/left"), testing::StartsWith("Ready in "));

  // Four hundred seconds are enough for the trunk's timer to run out; the short wait lets the
  // widget notice.
  game.Run("away 400");
  Wait(0.2);
  EXPECT_EQ(trunk.state(), UIStoreTimedGachaItem::TrunkState::ReadyToCollect);
  EXPECT_EQ(TextAt("UIStoreScreen/" + id + "/collect/label"), "COLLECT");
  EXPECT_FALSE(Shows("UIStoreScreen/" + id + "/left"));
  Press(id, "collect");
  game.Run("until screen UIGachaScreen");
  // Collecting starts the timer again, so the widget is back where the test began.
  EXPECT_EQ(trunk.state(), UIStoreTimedGachaItem::TrunkState::ReadyToSpeedUp);
}

TEST_F(StoreScreen, TheTimedTrunkIsOpenedEarlyForItsPriceOfTheMoment) {
  const std::string id = store().StoreItens().at(TIMED_GACHA).front()->storeItem().Id();
  // The confirmation comes up even without pearls. It is the answer to it that fails and leads to
  // the pearls, and no trunk is opened.
  Hold("hard_currency", 0);
  Press(id, "collect");
  Tap("ConfirmGachaPurchaseScreen/confirm");
  Wait(0.5);
  EXPECT_FALSE(screens().IsShown<UIGachaScreen>());
  EXPECT_NEAR(ScrollPosition(), PositionOf(HARD_CURRENCY_BUNDLE), 0.001);

  Hold("hard_currency", 100);
  Press(id, "collect");
  ASSERT_TRUE(screens().IsShown<ConfirmGachaPurchaseScreen>());
  // The price depends on the time that is left, so it is read from the dialog, compared with the
  // button and used for the sum, instead of being written down here.
  const std::string price = TextAt("ConfirmGachaPurchaseScreen/confirm/label");
  EXPECT_EQ(price, TextAt("UIStoreScreen/" + id + "/collect/price"));
  Tap("ConfirmGachaPurchaseScreen/confirm");
  game.Run("until screen UIGachaScreen");
  EXPECT_EQ(Held("hard_currency"), 100 - std::stod(price));
}

TEST(StoreBanners, APeriodHoldsTheCyclesBegunInIt) {
  // Thirty days are 2,592,000 seconds and a cycle is 14,400, which makes 180 whole cycles. The one
  // that begins at the very start is counted too, hence 181. A cycle longer than the period still
  // counts once.
  EXPECT_EQ(UIStoreSubscriptionItem::Cycles(30 * 86400.0, 4 * 3600.0), 181);
  EXPECT_EQ(UIStoreSubscriptionItem::Cycles(3600, 7200), 1);
}

}  // namespace
}  // namespace qf::game

namespace qf::game {
namespace {

// Has no SetUp: the second half of its test needs other settings, so the test starts the game
// itself.
struct StoreButton : TestTown {};

TEST_F(StoreButton, OpensTheStoreAtItsShelfUnlessTheStoreIsLocked) {
  game.Start();
  Tap("hardShop");
  Wait(0.5);
  ASSERT_TRUE(screens().IsShown<UIStoreScreen>());
  auto& store = screens().GetScreen<UIStoreScreen>();
  const auto& shelf = *store.GetCategoryContainerTransform(StoreItemCategory::HARD_CURRENCY_BUNDLE);
  // The button in the HUD must open the store with the pearls in view, not at the top as the tab
  // does.
  EXPECT_NEAR(store.ScrollRect().verticalNormalizedPosition(),
              std::clamp(store.ScrollRect().PositionCentering(shelf).y, 0.0f, 1.0f), 0.001);

  // The settings are changed between two runs. With the store held back to episode 3, the same
  // kind of button gives a message and opens nothing.
  game.Quit();
  PublishSettings(R"({"bottom_hud_store_min_stage": "3"})");
  game.Start();
  Tap("softShop");
  EXPECT_FALSE(screens().IsShown<UIStoreScreen>());
  EXPECT_TRUE(Says("The store opens in episode 3"));
}

}  // namespace
}  // namespace qf::game

namespace qf::game {
namespace {

// Both the bank and the store are opened from the first stage, so the bank's shelf can be reached
// without any progress.
struct StorePiggyBank : TestTown {
  void SetUp() override {
    PublishSettings(R"({"piggy_bank_min_stage": 1, "bottom_hud_store_min_stage": "1"})");
    game.Start();
    Tap("storeTab");
  }
  UIStoreScreen& store() { return screens().GetScreen<UIStoreScreen>(); }
  // Returns the saved data of the bank's entity by reference, so a test can fill the bank without
  // playing for it. The widget shows the change after Reopen.
  PiggyBankSavedData& bank() {
    const auto& manager = game.Resolve<IStoreManager>().PiggyBankManager();
    return game.Resolve<cranwork::ILoaderService>()
        .LoadEntity<PiggyBank, PiggyBankData>(manager->piggyBankId())
        ->piggyBankSavedData();
  }
  // The bank's widgets are filled in when the store is shown, and the shelf then has to be
  // scrolled into view for the taps.
  void Reopen() {
    Tap("homeTab");
    Tap("storeTab");
    store().ScrollToCategory(StoreItemCategory::PIGGY_BANK, 0);
    Wait(0.1);
  }
};

// Takes one bank through its life: empty, partly filled, broken. After that the next level takes
// its place on the shelf.
TEST_F(StorePiggyBank, ShowsOnlyItsLevelFillsUpAndPaysWhatItHeldWhenBroken) {
  Reopen();
  EXPECT_TRUE(Shows("UIStoreScreen/piggy_bank_level_1"));
  EXPECT_FALSE(Shows("UIStoreScreen/piggy_bank_level_2"));
  EXPECT_EQ(TextAt("piggy_bank_level_1/fill/label"), "0 / 50");
  Tap("piggy_bank_level_1/buy");
  EXPECT_TRUE(screens().IsShown<PiggyBankInfoScreen>()) << "an empty bank only explains itself";
  Tap("PiggyBankInfoScreen/ok");

  bank().AddAmount(30.5);
  Reopen();
  // Read back instead of assumed, since what the bank keeps need not be the exact 30.5 that was
  // added. All later checks use this value.
  const double held = bank().currentAmount();
  ASSERT_GT(held, 30);
  EXPECT_EQ(TextAt("piggy_bank_level_1/fill/label"), ToDisplayableString(held) + " / 50");
  // Taken before the tap on buy, so the difference covers the whole purchase.
  const double pearls = currencies().GetCurrencyAmount("hard_currency");
  Tap("piggy_bank_level_1/buy");
  ASSERT_TRUE(screens().IsShown<GenericScreen>()) << "a bank that is not full asks first";
  Tap("GenericScreen/confirm");
  Tap("PurchaseSheet/buy");
  game.Run("until screen UIGachaScreen");
  EXPECT_GE(currencies().GetCurrencyAmount("hard_currency") - pearls, held) << "what it held, not the emptied bank";
  // The reward must still list the amount held at the moment of purchase, although the bank itself
  // has been emptied by then.
  const auto* paid =
      dynamic_cast<const StoreItemIAPReward*>(game.Resolve<IStoreManager>().GetProduct("piggy_bank_level_1")->Reward());
  ASSERT_TRUE(paid);
  EXPECT_THAT(paid->Rewards(),
              testing::Contains(cranwork::CurrencyAmount{std::string(IPiggyBankManager::PIGGY_BANK_CURRENCY_ID), held}))
      << "the widget flies what was paid";
  EXPECT_FALSE(Shows("UIStoreScreen/piggy_bank_level_1"));
  EXPECT_TRUE(Shows("UIStoreScreen/piggy_bank_level_2"));
}

}  // namespace
}  // namespace qf::game

namespace qf::game {
namespace {

// Opens the store at its cards with fake adverts in place, and counts how often the refresh
// button's signal is fired. SetUp binds through a virtual method, so a derived fixture can add to
// the scene before it starts.
struct StoreCards : TestTown {
  void SetUp() override {
    PublishSettings(R"({"bottom_hud_store_min_stage": "1", "card_bundles_sink_enabled": true})");
    StartWith([this](Container& scene) { Bind(scene); });
    m_lifetime += game.app().signalBus().Subscribe<OnCardRefreshButtonUsedSignal>([this](const auto&) { ++used; });
    OpenCards();
  }
  virtual void Bind(Container& scene) { scene.BindInstance(adverts).As<IAdvertiseManager>(); }
  /// The store's tab, at its cards.
  void OpenCards() {
    Tap("storeTab");
    screens().GetScreen<UIStoreScreen>().ScrollToCategory(StoreItemCategory::CARD, 0);
    Wait(0.1);
  }
  void Reopen() {
    Tap("homeTab");
    OpenCards();
  }
  // Dereferences the active store, so it must not be called while a test has taken the store away.
  IStore& shop() { return *game.Resolve<IStoreManager>().ActiveStore(); }
  // The wait covers both the advert and the draw that follows when it ends.
  void Refresh() {
    Tap("UIStoreScreen/refreshNow");
    Wait(1.5);
  }

  FakeAdverts adverts;
  int used = 0;
  // Holds the subscription to the signal. As the last member it is destroyed first, before the
  // counter that the handler writes to.
  Lifetime m_lifetime;
};

// The shop has a single draw to spend, so HasRefreshAmountLeft tells whether it went. Watching an
// advert spends it, a missing connection doesn't, and any other failure, here code 3, gives the
// cards all the same.
TEST_F(StoreCards, AnAdvertDrawsNewCardsAndOnlyANoConnectionFailureKeepsTheDraw) {
  ASSERT_TRUE(Shows("UIStoreScreen/refreshNow"));
  EXPECT_TRUE(Shows("UIStoreScreen/refreshNow/icon"));
  Refresh();
  EXPECT_EQ(adverts.shown, 1);
  EXPECT_EQ(used, 1);
  EXPECT_FALSE(shop().HasRefreshAmountLeft());
  EXPECT_FALSE(Shows("UIStoreScreen/refreshNow")) << "no draws left";

  // Gives the draw back. The store is then shown again, so that the button returns.
  shop().ResetRefreshAmount();
  Tap("homeTab");
  Tap("storeTab");
  screens().GetScreen<UIStoreScreen>().ScrollToCategory(StoreItemCategory::CARD, 0);
  adverts.errorCode = IAdvertiseManager::kNoInternetError;
  Refresh();
  EXPECT_EQ(TextAt("GenericScreen/title"), "No connection");
  EXPECT_TRUE(shop().HasRefreshAmountLeft());
  // Still 1, as the signal isn't fired when the draw is kept.
  EXPECT_EQ(used, 1);
  Tap("GenericScreen/confirm");

  // Replaces the earlier code, which the fake would go on reporting. The kept draw is still there,
  // so no reset is needed.
  adverts.errorCode = 3;
  Refresh();
  EXPECT_EQ(TextAt("GenericScreen/title"), "No advert");
  EXPECT_FALSE(shop().HasRefreshAmountLeft()) << "the draw is granted all the same";
  EXPECT_EQ(used, 2);
  Tap("GenericScreen/confirm");
}

/// The scene's store manager, but with no store while `storeless`, as on a stage that has none.
struct StorelessStores final : IStoreManager {
  const std::shared_ptr<IStore>& ActiveStore() const override {
    // The method returns a reference, so the empty pointer has to outlive the call. Both arms of
    // the choice below are lvalues of the same type, so no temporary copy is made.
    static const std::shared_ptr<IStore> none;
    return storeless ? none : real->ActiveStore();
  }
  const std::shared_ptr<cranwork::TimerTrunk>& TimedReward() const override { return real->TimedReward(); }
  const std::vector<std::shared_ptr<StoreItem>>& StoreItems() const override { return real->StoreItems(); }
  const OfferCollection& Offers() const override { return real->Offers(); }
  const std::shared_ptr<IPiggyBankManager>& PiggyBankManager() const override { return real->PiggyBankManager(); }
  void UpgradeSubscription() override { real->UpgradeSubscription(); }
  void OfferSubscription(const std::string& id) override { real->OfferSubscription(id); }
  bool HasProduct(std::string_view id) const override { return real->HasProduct(id); }
  std::shared_ptr<StoreItem> GetProduct(std::string_view id) const override { return real->GetProduct(id); }
  SubscriptionProductsLoadStatus subscriptionProductsLoadStatus() const override {
    return real->subscriptionProductsLoadStatus();
  }
  void BuyProduct(std::string_view id, std::function<void(bool)> onDone, bool processing) override {
    real->BuyProduct(id, std::move(onDone), processing);
  }
  void BuyProduct(const std::shared_ptr<StoreItem>& item, std::function<void(bool)> onDone, bool processing) override {
    real->BuyProduct(item, std::move(onDone), processing);
  }

  // Has to be set before the scene uses this object, since the forwarding methods go through it
  // unchecked.
  StoreManager* real = nullptr;
  bool storeless = false;
};

struct StorelessCards : StoreCards {
  void Bind(Container& scene) override {
    StoreCards::Bind(scene);
    // Resolved by its concrete type, before the interface is bound to the wrapper. Going through
    // the interface afterwards could lead the wrapper back to itself.
    stores.real = &scene.Resolve<StoreManager>();
    scene.BindInstance(stores).As<IStoreManager>();
  }
  StorelessStores stores;
};

// An advert may end where there is no store to take its draw from, whether it was watched or failed: nothing breaks,
// and the button waits for a store.
TEST_F(StorelessCards, AnAdvertThatEndsWithoutAStoreTakesNoDrawAndBreaksNothing) {
  // The store disappears at the moment the advert ends, after the button was shown and tapped in
  // the ordinary way.
  adverts.onEnd = [this] { stores.storeless = true; };
  Refresh();
  EXPECT_EQ(used, 1);
  EXPECT_FALSE(Shows("UIStoreScreen/refreshNow"));
  // The store has to be back before shop() is used on the next line.
  stores.storeless = false;
  EXPECT_TRUE(shop().HasRefreshAmountLeft());

  Reopen();
  ASSERT_TRUE(Shows("UIStoreScreen/refreshNow"));
  // Second round, now with an advert that fails. The signal is fired again, the message appears,
  // and the draw is still not spent.
  adverts.errorCode = 3;
  Refresh();
  EXPECT_EQ(TextAt("GenericScreen/title"), "No advert");
  Tap("GenericScreen/confirm");
  EXPECT_EQ(used, 2);
  // The advert's end took the store away once more, so it is given back again before the check.
  stores.storeless = false;
  EXPECT_TRUE(shop().HasRefreshAmountLeft());
}

TEST_F(StoreCards, AMemberWhoSkipsAdvertsDrawsWithoutOne) {
  adverts.canSkip = true;
  // The button settles whether to show the advert's icon when the store is shown, and the fake was
  // changed after that.
  Reopen();
  EXPECT_FALSE(Shows("UIStoreScreen/refreshNow/icon"));
  Refresh();
  // No advert ran, yet the draw is spent and the signal fired just as after one.
  EXPECT_EQ(adverts.shown, 0);
  EXPECT_EQ(used, 1);
  EXPECT_FALSE(shop().HasRefreshAmountLeft());
}

TEST_F(StoreCards, TheDrawComesAgainWhenItsTimeIsUp) {
  const Millis before = shop().storeSavedData().LastTimeSinceRefresh();
  // Time has to pass, or the new stamp could equal the old one and the comparison below would say
  // nothing.
  game.Run("away 10");
  shop().IsToForceResetRemainingTime(true);
  Wait(0.2);
  EXPECT_GT(shop().storeSavedData().LastTimeSinceRefresh(), before);
  // 3,500,000 milliseconds are a little over 58 minutes, so a fresh waiting time must have begun.
  EXPECT_GT(shop().RemainingTimeToRefreshCards(), 3500 * 1000);
}

TEST_F(StoreCards, ABundleOfTheSlotsCardCostsPearlsAfterAsking) {
  auto& slot = *screens().GetScreen<UIStoreScreen>().StoreItens().at(StoreItemCategory::CARD).front();
  const std::string card = slot.storeItem().Reward()->IconId();
  const double copies = currencies().GetCurrencyAmount(card);
  ASSERT_TRUE(Shows("UIStoreScreen/card_0/bundle"));
  EXPECT_EQ(TextAt("UIStoreScreen/card_0/bundle/givesAmount"), "10");
  // Ten pearls don't cover the bundle. The question is still asked, and confirming it must leave
  // the copies as they were.
  currencies().SetCurrencyAmount("hard_currency", 10);
  Tap("UIStoreScreen/card_0/bundle");
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(currencies().GetCurrencyAmount(card), copies) << "not enough pearls";

  currencies().SetCurrencyAmount("hard_currency", 100);
  // Brings the cards back into view before the second try, after the refusal.
  screens().GetScreen<UIStoreScreen>().ScrollToCategory(StoreItemCategory::CARD, 0);
  Wait(0.5);
  // Read from the button instead of being fixed here, then used to check that exactly this much
  // was taken.
  const double price = std::stod(TextAt("UIStoreScreen/card_0/bundle/price"));
  Tap("UIStoreScreen/card_0/bundle");
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(currencies().GetCurrencyAmount(card), copies + 10);
  EXPECT_EQ(currencies().GetCurrencyAmount("hard_currency"), 100 - price);
}

}  // namespace
}  // namespace qf::game

namespace qf::game {
namespace {

// An offer with a fixed roll of 24 coins, whatever rewards it is given by name. A test can thus
// tell whether a banner shows the roll or works out an amount from the reward's id.
struct FakeOffer final : cranwork::EntityController, ISpecialOffer {
  FakeOffer(std::string character, std::vector<std::string> rewards)
      : EntityController("offer_test"), character(std::move(character)), rewards(std::move(rewards)) {}

  const std::vector<std::string>& rewardIds() const override { return rewards; }
  std::vector<cranwork::CurrencyAmount> RolledRewards() const override { return {{"soft_currency", 24}}; }
  std::string associatedCharacterId() const override { return character; }
  bool isActive() const override { return true; }
  bool isFinite() const override { return false; }
  Millis timeStartedInMilliseconds() const override { return 1; }
  // No product, which is the case in which the banner shows a dash for its price.
  std::shared_ptr<const IIAPProductData> IAPProduct() const override { return nullptr; }
  void ClaimRewards() override {}

  std::string character;
  std::vector<std::string> rewards;
};

struct StoreBestDeal : TestTown {
  void SetUp() override { game.Start(); }
  // Builds the banner from its template directly under the screens, without the store around it.
  // Each call makes another one, so a test keeps the reference it gets.
  UIStoreBestBuyItem& Banner() {
    return Template::Named(game.app(), "store/best_buy_item")->Instantiate<UIStoreBestBuyItem>(At("screens"));
  }
};

/// A stage without a store.
struct NoStores final : IStoreManager {
  const std::shared_ptr<IStore>& ActiveStore() const override { return store; }
  const std::shared_ptr<cranwork::TimerTrunk>& TimedReward() const override { return trunk; }
  const std::vector<std::shared_ptr<StoreItem>>& StoreItems() const override { return items; }
  const OfferCollection& Offers() const override { return offers; }
  const std::shared_ptr<IPiggyBankManager>& PiggyBankManager() const override { return piggyBank; }
  void UpgradeSubscription() override {}
  void OfferSubscription(const std::string&) override {}
  bool HasProduct(std::string_view) const override { return false; }
  std::shared_ptr<StoreItem> GetProduct(std::string_view) const override { return nullptr; }
  SubscriptionProductsLoadStatus subscriptionProductsLoadStatus() const override { return {}; }
  void BuyProduct(std::string_view, std::function<void(bool)>, bool) override {}
  void BuyProduct(const std::shared_ptr<StoreItem>&, std::function<void(bool)>, bool) override {}

  std::shared_ptr<IStore> store;
  std::shared_ptr<cranwork::TimerTrunk> trunk;
  std::vector<std::shared_ptr<StoreItem>> items;
  OfferCollection offers;
  std::shared_ptr<IPiggyBankManager> piggyBank;
};

TEST_F(StoreBestDeal, AStageWithoutAStoreShowsTheUsualPack) {
  NoStores none;
  // Bound before the banner is made, so that the banner is given this manager and not the scene's
  // own.
  game.app().scenes().container().BindInstance(none).As<IStoreManager>();
  auto& banner = Banner();
  banner.Setup(std::make_shared<FakeOffer>("character_e3", std::vector<std::string>{"reward_acorns_many"}));
  Wait(0.1);
  const auto& reward = *Handle<Image>(banner.node().Find("reward")->Get<Image>());
  // With no store to name its packs, the banner falls back on the picture of the second soft pack.
  EXPECT_EQ(reward.sprite(), game.Resolve<AssetService>().GetStoreItemSprite("store_pack_soft_2"));
}

TEST_F(StoreBestDeal, ShowsTheOffersRewardInTheStoresPackAndKeepsItsCharacterUntilItChanges) {
  auto& banner = Banner();
  banner.Setup(std::make_shared<FakeOffer>("character_e3", std::vector<std::string>{"reward_acorns_many"}));
  Wait(0.1);
  const auto& bundles = game.Resolve<IStoreManager>().ActiveStore()->storeData()._softCurrencyBundles;
  // Guards the index below: the picture is that of the second bundle in the store's data.
  ASSERT_GE(bundles.size(), 2u);
  const auto& reward = *Handle<Image>(banner.node().Find("reward")->Get<Image>());
  EXPECT_EQ(reward.sprite(), game.Resolve<AssetService>().GetStoreItemSprite(bundles[1]._resource));
  const auto text = [&](std::string_view path) { return Handle<Text>(banner.node().Find(path)->Get<Text>())->text(); };
  EXPECT_EQ(text("amount"), "x24") << "the offer's own roll";
  EXPECT_EQ(text("buy/price"), "-") << "an offer without a product has no price";

  // Counts the nodes under the banner. A character built a second time would raise the number.
  const auto figure = [&] { return banner.node().FindAllInChildren<Node>(Search::All).size(); };
  const auto before = figure();
  // A different offer object with the same character id, so it is the id and not the object that
  // decides whether the figure is kept.
  banner.Setup(std::make_shared<FakeOffer>("character_e3", std::vector<std::string>{"reward_acorns_many"}));
  Wait(0.1);
  EXPECT_EQ(figure(), before) << "the same character stays as it is";
}

}  // namespace
}  // namespace qf::game

namespace qf::game {
namespace {

// Stands for the device's own question. It answers within the call, so the outcome can be checked
// without waiting, and by default it refuses.
struct FakePermission : INotificationPermission {
  bool CanRequestAuthorization() const override { return !asked; }
  // A refusal is final, as on a phone: the player is not asked again.
  void RequestAuthorization(std::function<void(bool)> onAnswered) override {
    asked = true;
    onAnswered(granted);
  }
  bool asked = false;
  bool granted = false;
};

// Names the same pack for both badges, which the last test of this group needs; the other two
// tests ignore it.
struct StoreTimedTrunkPrompt : TestTown {
  void SetUp() override {
    PublishSettings(R"({"bottom_hud_store_min_stage": "1", "most_popular_hard_currency_item": "hc_pearls_2",
                        "best_deal_hard_currency_item": "hc_pearls_2"})");
    StartWith([this](Container& scene) { scene.BindInstance(permission).As<INotificationPermission>(); });
    Tap("storeTab");
  }
  // Goes through one claim of the timed trunk, from the waiting time to the closed reward screen,
  // after which the prompt may appear.
  void CollectTheTimedTrunk() {
    // 90,000 seconds are 25 hours, which is long enough for the trunk and also puts each claim
    // more than a day after the one before.
    game.Run("away 90000");
    auto& store = screens().GetScreen<UIStoreScreen>();
    store.ScrollToCategory(StoreItemCategory::TIMED_GACHA, 0);
    Wait(0.2);
    const std::string id = store.StoreItens().at(StoreItemCategory::TIMED_GACHA).front()->storeItem().Id();
    Tap("UIStoreScreen/" + id + "/collect");
    game.Run("until screen UIGachaScreen");
    // Closes the reward screen at once instead of tapping through it; the wait then leaves time
    // for the prompt to open.
    screens().GetScreen<UIGachaScreen>().HideImmediate();
    Wait(0.5);
  }
  // The count lives in the device's preferences, under the widget's own key, and reads 0 before
  // the first refusal.
  int Attempts() { return game.app().preferences().GetInt(UIStoreTimedGachaItem::REQUEST_AUTH_ATTEMPTS_KEY, 0); }

  FakePermission permission;
};

TEST_F(StoreTimedTrunkPrompt, AsksForNotificationsADayAfterTheFirstClaimUntilRefusedThrice) {
  CollectTheTimedTrunk();
  EXPECT_FALSE(screens().IsShown<PromptNotificationScreen>()) << "the first claim only notes the day";
  // Each round is a claim on a later day followed by a refusal, so the stored count must keep step
  // with the loop: 1, 2, 3.
  for (int refusal = 1; refusal <= 3; ++refusal) {
    CollectTheTimedTrunk();
    ASSERT_TRUE(screens().IsShown<PromptNotificationScreen>()) << refusal;
    Tap("PromptNotificationScreen/cancel");
    EXPECT_EQ(Attempts(), refusal);
  }
  EXPECT_TRUE(Says("All right. You can turn them on in the settings later.")) << "the third refusal shrugs";
  // The third refusal leaves the prompt up with its closing words, so it has to be dismissed
  // before the next claim.
  Tap("PromptNotificationScreen/confirm");
  CollectTheTimedTrunk();
  EXPECT_FALSE(screens().IsShown<PromptNotificationScreen>());
}

// The device's own question, once refused, is not put again; the refusal still counts.
TEST_F(StoreTimedTrunkPrompt, CountsARefusalOfTheDevicesOwnQuestion) {
  CollectTheTimedTrunk();
  // The first claim just notes the day, so it takes a second one to bring up the prompt.
  CollectTheTimedTrunk();
  ASSERT_TRUE(screens().IsShown<PromptNotificationScreen>());
  // The player agrees in the game's prompt, but the device's question is then refused. That counts
  // as one attempt, the same as a cancel.
  Tap("PromptNotificationScreen/confirm");
  EXPECT_EQ(Attempts(), 1);
  EXPECT_FALSE(screens().IsShown<PromptNotificationScreen>());
}

TEST_F(StoreTimedTrunkPrompt, APackNamedByBothBadgesWearsTheMostPopularOne) {
  EXPECT_FALSE(Shows("UIStoreScreen/hc_pearls_1/badge"));
  EXPECT_TRUE(Shows("UIStoreScreen/hc_pearls_2/badge"));
  EXPECT_EQ(TextAt("UIStoreScreen/hc_pearls_2/badge/label"), "Most popular");
  EXPECT_FALSE(Shows("UIStoreScreen/hc_pearls_3/badge"));
}

}  // namespace
}  // namespace qf::game

namespace qf::game {
namespace {

// The number of finished runs is set by the test, so a tutorial can count as done without being
// played.
struct TimerTrunkTutorial : ITutorial {
  const std::string& tutorialId() const override { return id; }
  std::string kind() const override { return std::string(kTimerTrunkTutorial); }
  int amount() const override { return runs; }

  std::string id = "tutorial_timer_trunk";
  int runs = 0;
};

// Knows a single tutorial, by id and by kind, and gives null for others. The two switches a test
// can turn are whether it is active and how often it has run.
struct FakeTutorials : ITutorialManager {
  bool HasActiveTutorial() const override { return false; }
  bool IsActive(std::string_view id) const override { return active && id == timerTrunk.id; }
  const ITutorial* GetTutorial(std::string_view id) const override {
    return id == timerTrunk.id ? &timerTrunk : nullptr;
  }
  const ITutorial* GetTutorialOfKind(std::string_view kind) const override {
    return kind == kTimerTrunkTutorial ? &timerTrunk : nullptr;
  }
  const ITutorial* GetCurrentTutorial() const override { return nullptr; }
  void AddTutorial(const std::string&, std::function<void()>) override {}
  void RemoveTutorial(const std::string&) override {}

  TimerTrunkTutorial timerTrunk;
  bool active = false;
};

struct StoreTimedShelf : TestTown {
  void SetUp() override {
    StartWith([this](Container& scene) { scene.BindInstance(tutorials).As<ITutorialManager>(); });
  }
  // Shows the store anew before looking, because the shelf is switched on or off when the store is
  // shown.
  bool Shown() {
    Tap("homeTab");
    Tap("storeTab");
    return screens()
        .GetScreen<UIStoreScreen>()
        .GetCategoryContainerTransform(StoreItemCategory::TIMED_GACHA)
        ->isActive();
  }

  FakeTutorials tutorials;
};

// Neither running nor finished hides the shelf, and either one shows it. Switching active off
// again while the count is still 0 must hide it, so having been seen once isn't enough.
TEST_F(StoreTimedShelf, WaitsForItsTutorialToRunOrToHaveRun) {
  EXPECT_FALSE(Shown());
  tutorials.active = true;
  EXPECT_TRUE(Shown());
  tutorials.active = false;
  EXPECT_FALSE(Shown());
  tutorials.timerTrunk.runs = 1;
  EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace qf::game
namespace qf::game {
namespace {

// Opens the subscription from the first stage and sets the discount whose figure appears on the
// banner as -20%.
struct StoreSubscription : TestTown {
  void SetUp() override {
    PublishSettings(R"({"bottom_hud_store_min_stage": "1", "subscription_min_stage": "1",
                        "store_subscription_discount": 20})");
    game.Start();
    Tap("storeTab");
  }
};

TEST_F(StoreSubscription, TheBannerSellsTheClubUntilThePlayerJoins) {
  ASSERT_TRUE(Shows("UIStoreScreen/subscriptionBanner"));
  EXPECT_FALSE(Shows("UIStoreScreen/subscriptionDeal")) << "the best deal holds the top";
  EXPECT_EQ(TextAt("subscriptionBanner/sale/label"), "-20%");
  EXPECT_THAT(TextAt("subscriptionBanner/description"), testing::EndsWith("Only $19.99."));
  // The banner isn't a store item with a shelf of its own, so the view is moved to the time skips
  // to bring it within reach.
  screens().GetScreen<UIStoreScreen>().ScrollToCategory(StoreItemCategory::TIME_SKIP, 0);
  Wait(0.1);
  Tap("subscriptionBanner/subscribe");
  Tap("PurchaseSheet/buy");
  // Time for the purchase to be granted. The banner must then go by itself, without the store
  // being opened again.
  Wait(3);
  EXPECT_TRUE(game.Resolve<PurchaseService>().IsSubscribed("hc_subscription_1999"));
  EXPECT_FALSE(Shows("UIStoreScreen/subscriptionBanner"));
}

}  // namespace
}  // namespace qf::game
