/*
 * Checks the sale of whatever a purchase still lacks: its price in pearls, the supply of cards and
 * acorns, the charge and the callback. The first test calls the price functions directly. The
 * others set amounts, open a screen in a running game and tap it, then read back the currencies,
 * the store's sold counts and the screens left open. The sold count of a card feeds its next
 * price, so it is checked along with the amounts.
 */
#include "game/cards/buy_missing_item_screen.h"

#include "../world/town_fixture.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "engine/inject/signal_bus.h"
#include "game/model/currencies.h"
#include "game/services/analytics/signals.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/ui_store_screen.h"

namespace qf::game {
namespace {

TEST(MissingItemsPrice, IsAQuarterOfTheCardsStorePriceAndTheAcornsAtTheSmallestPacksRateRoundedUpOnce) {
  OrvikRarityData rarity;
  rarity._baseCost = 100;
  rarity._incrementalCost = 10;
  struct Case {
    double cards, bought, softCurrency, price;
  };
  // A tenth of a pearl an acorn, as 100 acorns for 10 pearls.
  for (const auto& [cards, bought, softCurrency, price] : {
           // Traced through: 41 acorns at 0.1 make 4.1, rounded up to 5, while 30 make 3 and stay
           // there. One card is 100 + 10 x (0 + 1) = 110, a quarter of which is 27.5, so 28. Three
           // cards after two sold are 300 + 140 = 440, a quarter of which is 110; with 4.1 for the
           // acorns that is 114.1, so 115.
           Case{0, 0, 41, 5},
           Case{0, 0, 30, 3},
           Case{1, 0, 0, 28},
           // The increments count one copy more than is sold: 10 x (2 + 3 + 4 + 5).
           Case{3, 2, 41, 115},
       }) {
    // The price is a whole number once rounded up, so the doubles can be compared exactly.
    EXPECT_EQ(MissingItemsPrice(CardsPrice(cards, bought, rarity), softCurrency, 0.1), price)
        << cards << " " << bought << " " << softCurrency;
  }
  // The rate of the store's smallest pack, in whatever order the store lists them, and without packs a quarter.
  EXPECT_DOUBLE_EQ(
      PearlsPerAcorn({{._amount = 600, ._price = 50}, {._amount = 250, ._price = 10}, {._amount = 0, ._price = 5}}),
      0.04);
  // In the list above, the pack of 0 acorns is passed over although its amount is the lowest,
  // since 5 / 0 gives no rate; the pack of 250 gives 10 / 250 = 0.04.
  EXPECT_DOUBLE_EQ(PearlsPerAcorn({}), 0.25);
}

class BuyMissingItems : public TownFixture {
 protected:
  void SetUp() override { game.Start(); }

  double Held(std::string_view id) { return currencies().GetCurrencyAmount(id); }
  // Sets the amount outright and does not add to it, so each test states exactly what is held.
  void Hold(std::string_view id, double amount) { currencies().SetCurrencyAmount(id, amount); }
  // A reference into the active store's own records: a count raised through it is the one that the
  // price and the sale go on from.
  StoreSavedData& store() { return game.Resolve<IStoreManager>().ActiveStore()->storeSavedData(); }
};

// A card of the shops' rarity costs 5, and 1 more for each copy that the store has sold.
TEST_F(BuyMissingItems, EverythingMissingIsSuppliedAndChargedOnce) {
  Hold("generator_card_01", 1);
  Hold("generator_card_02", 0);
  Hold("soft_currency", 5);
  Hold("hard_currency", 100);
  store().IncreaseCardBoughtCount("generator_card_01", 2);
  std::vector<std::string> flows;
  // Both kinds of signal go into one list, so the final check also fixes their order: the supplies
  // first, then the single charge.
  const auto note = [&](std::string_view way, const CurrencyFlow& flow) {
    flows.push_back(Format("{0} {1} {2} {3}", way, flow.resourceCurrencyId, flow.amount, flow.itemId));
  };
  const Subscription sources =
      game.app().signalBus().Subscribe<OnAnalyticsSourceSignal>([&](const auto& flow) { note("+", flow); });
  const Subscription sinks =
      game.app().signalBus().Subscribe<OnAnalyticsSinkSignal>([&](const auto& flow) { note("-", flow); });
  int bought = 0;
  // Missing here are 2 - 1 = 1 of the first card, 3 - 0 = 3 of the second and 20 - 5 = 15 acorns.
  // The pearls are already held in full, so they add nothing to the price.
  screens().Open<BuyMissingItemScreen>({.requirements = {{"generator_card_01", 2},
                                                         {"generator_card_02", 3},
                                                         {"soft_currency", 20},
                                                         {"hard_currency", 1}},
                                        .callback = [&] { ++bought; }});
  // 5 + (3 + 4 - 2) for the first card, 15 + (1 + 2 + 3) for the other: a quarter of 31; and 15 acorns at the
  // store's 100 for 10 pearls, 1.5.
  EXPECT_EQ(TextAt("BuyMissingItemScreen/buy/price"), "10");
  // The parts are added before rounding: 31 / 4 = 7.75, and 1.5 more is 9.25, which rounds up to
  // 10.
  Tap("BuyMissingItemScreen/buy");

  EXPECT_EQ(bought, 1);
  // The callback only counts, so what was required is still held afterwards: the sale fills each
  // amount up to the requirement and no further.
  EXPECT_EQ(Held("generator_card_01"), 2);
  EXPECT_EQ(Held("generator_card_02"), 3);
  EXPECT_EQ(Held("soft_currency"), 20);
  EXPECT_EQ(Held("hard_currency"), 90);
  EXPECT_EQ(store().GetCardBoughtCount("generator_card_01"), 3);
  EXPECT_EQ(store().GetCardBoughtCount("generator_card_02"), 3);
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_THAT(flows,
              testing::ElementsAre("+ generator_card_01 1 generator_card", "+ generator_card_02 3 generator_card",
                                   "+ soft_currency 15 acorns", "- hard_currency 10 pearls"));
}

// Two copies with none sold cost 10 + (0 + 1 + 2) = 13, a quarter of which is 3.25, so the price
// is 4 and the 2 pearls held fall short. The requirement of 0 acorns adds nothing.
TEST_F(BuyMissingItems, WithoutEnoughHardCurrencyTheStoreShowsItsPearls) {
  Hold("generator_card_01", 0);
  Hold("hard_currency", 2);
  int bought = 0;
  screens().Open<BuyMissingItemScreen>(
      {.requirements = {{"generator_card_01", 2}, {"soft_currency", 0}}, .callback = [&] { ++bought; }});
  Tap("BuyMissingItemScreen/buy");
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(Held("generator_card_01"), 0);
  EXPECT_EQ(Held("hard_currency"), 2);
  EXPECT_FALSE(screens().IsShown<BuyMissingItemScreen>());
  EXPECT_TRUE(screens().IsShown<UIStoreScreen>());
}

TEST_F(BuyMissingItems, AGreyUpgradeButtonSellsWhatIsMissingAndThenUpgrades) {
  const auto card = currencies().GetUpgradeableCurrency("generator_card_01");
  Hold("generator_card_01", 1);
  Hold("soft_currency", 0);
  Hold("hard_currency", 50);
  screens().Open<UpgradeGeneratorScreen>({card});
  Tap("UpgradeGeneratorScreen/upgrade");
  ASSERT_TRUE(screens().IsShown<BuyMissingItemScreen>());
  // One copy at 5, a quarter of which is 1.25, and 20 acorns at a tenth of a pearl.
  EXPECT_EQ(TextAt("BuyMissingItemScreen/buy/price"), "4");
  Tap("BuyMissingItemScreen/buy");

  // The upgrade follows from the sale without a second tap. It spends the 20 acorns just supplied,
  // which is why none are left, and 50 - 4 leaves 46 pearls.
  EXPECT_EQ(card->level(), 1);
  EXPECT_EQ(Held("hard_currency"), 46);
  EXPECT_EQ(Held("soft_currency"), 0);
  EXPECT_EQ(store().GetCardBoughtCount("generator_card_01"), 1);
  EXPECT_FALSE(screens().AnyScreenShown());
}

}  // namespace
}  // namespace qf::game
