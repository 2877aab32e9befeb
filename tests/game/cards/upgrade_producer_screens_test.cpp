/*
 * Drives the upgrade and unlock screens of generators and collectors by taps in a running town,
 * and checks levels, balances and which screens remain. Each test first sets up card copies or
 * money, then opens a screen, either by firing its signal or through the screen manager, and taps
 * its buttons. Waits between the steps let the game run on before the next tap or check. The tests
 * share no state beyond what the fixture sets up.
 */
#include "game/cards/upgrade_producer_screens.h"

#include "../world/town_fixture.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "engine/inject/signal_bus.h"
#include "game/cards/buy_missing_item_screen.h"
#include "game/model/game_signals.h"
#include "game/services/entity_lookups.h"
#include "game/world/world_signals.h"

namespace qf::game {
namespace {

class UpgradeScreens : public TownFixture {
 protected:
  auto Card(std::string_view id) { return currencies().GetUpgradeableCurrency(id); }

  /// Restarts afterwards, so that no celebration is under way.
  void StartHolding(std::string_view cardId) {
    // The amounts are set on a running game and must outlast the restart, since the first test
    // never sets them again. With 50 copies and no soft currency, money is what stands in the way
    // of an upgrade.
    game.Start();
    currencies().SetCurrencyAmount(cardId, 50);
    currencies().SetCurrencyAmount("soft_currency", 0);
    game.Restart();
  }
};

TEST_F(UpgradeScreens, AGeneratorIsUpgradedOnlyOnceItIsPaidForOrFree) {
  StartHolding("generator_card_01");
  // The signal below carries this building's generator entity, so the building has to be bought
  // first.
  BuyTheFirstBuilding();
  const auto card = Card("generator_card_01");
  game.app().signalBus().Fire(OpenUpgradeGeneratorScreenSignal{building().GeneratorEntity(), card});
  Tap("UpgradeGeneratorScreen/upgrade");
  EXPECT_EQ(card->level(), 0);
  // The acorns are offered for pearls instead.
  EXPECT_TRUE(screens().IsShown<BuyMissingItemScreen>());
  Tap("BuyMissingItemScreen/close");
  EXPECT_TRUE(Says("9 more customers for"));
  Wait(3);
  EXPECT_TRUE(Says("Ready"));

  screens().GetScreen<UpgradeGeneratorScreen>().SetFree();
  Tap("UpgradeGeneratorScreen/upgrade");
  EXPECT_EQ(card->level(), 1);
  // The balance was 0 before the tap too, so level 1 cannot have been paid for in soft currency.
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 0);
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST_F(UpgradeScreens, AFreeUpgradeIsKeptWhileCopiesAreMissing) {
  StartHolding("generator_card_01");
  const auto card = Card("generator_card_01");
  // One copy is too few for the first level and two are enough, as the second half shows.
  currencies().SetCurrencyAmount("generator_card_01", 1);
  int celebrated = 0;
  const Subscription counted = game.app().signalBus().Subscribe<UpgradeElementEvent>([&](auto) { ++celebrated; });
  auto& screen = screens().Open<UpgradeGeneratorScreen>({card});
  screen.SetFree();
  Tap("UpgradeGeneratorScreen/upgrade");
  EXPECT_EQ(card->level(), 0);
  EXPECT_EQ(celebrated, 0);
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 0);
  EXPECT_TRUE(screens().IsShown<UpgradeGeneratorScreen>());

  screens().HideAllScreens();
  currencies().SetCurrencyAmount("generator_card_01", 2);
  Wait();
  // SetFree is not called on this opening. With a balance of 0, the upgrade goes through because
  // the free one, refused at one copy, was kept after its screen closed.
  screens().Open<UpgradeGeneratorScreen>({card});
  Tap("UpgradeGeneratorScreen/upgrade");
  EXPECT_EQ(card->level(), 1);
  EXPECT_EQ(celebrated, 1);
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 0);
}

TEST_F(UpgradeScreens, AnUpgradeOutsideTheStageIsShownOnAScreen) {
  StartHolding("generator_card_04");
  currencies().SetCurrencyAmount("soft_currency", 1e6);
  screens().Open<UpgradeGeneratorScreen>({Card("generator_card_04")});
  EXPECT_TRUE(Says("Not here"));
  Tap("UpgradeGeneratorScreen/upgrade");
  Wait(2);
  EXPECT_TRUE(Shows("UpgradingCurrencyScreen/payout"));
  Tap("UpgradingCurrencyScreen/ok");
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST_F(UpgradeScreens, ACollectorIsUnlockedAndThenUpgraded) {
  StartHolding("collector_card_c1");
  const auto card = Card("collector_card_c1");
  const auto collector = FindCollectorEntityByUpgradeableCurrency(game.Resolve<cranwork::Content>(), *card);
  ASSERT_FALSE(collector->IsBought());
  // Currency and price are read from the collector itself, so the test holds whatever the balance
  // data says.
  currencies().SetCurrencyAmount(collector->baseCollectorBalanceData()._buyCurrencyId, collector->costToBuy() + 50);
  game.app().signalBus().Fire(OpenUpgradeCollectorScreenSignal{card});
  Wait();
  Tap("UpgradeCollectorScreen/unlock");
  ASSERT_TRUE(collector->IsBought());

  // Set after the unlock, so that nothing spent there can leave the upgrade short.
  currencies().SetCurrencyAmount("soft_currency", 1e6);
  game.app().signalBus().Fire(OpenUpgradeCollectorScreenSignal{card});
  Wait(3);
  Tap("UpgradeCollectorScreen/upgrade");
  EXPECT_EQ(card->level(), 1);
}

TEST_F(UpgradeScreens, ACollectorUnlockedOnItsScreenBringsItsCard) {
  // A plain start instead of StartHolding, which would hand out the card that the unlock has to
  // bring.
  game.Start();
  const auto card = Card("collector_card_c1");
  ASSERT_FALSE(card->obtained());
  const auto collector = FindCollectorEntityByUpgradeableCurrency(game.Resolve<cranwork::Content>(), *card);
  currencies().SetCurrencyAmount(collector->baseCollectorBalanceData()._buyCurrencyId, collector->costToBuy());
  Wait();
  screens().Open<UpgradeCollectorScreen>({card});
  Tap("UpgradeCollectorScreen/unlock");
  ASSERT_TRUE(collector->IsBought());
  EXPECT_TRUE(card->obtained());

  // Its first cycle lasts seconds, and the countdown counts them.
  Wait(2);
  screens().Open<UpgradeCollectorScreen>({card});
  Wait(1);
  // The whole text must match: "7s" passes, while "12s" or an empty text fails.
  EXPECT_THAT(TextAt("UpgradeCollectorScreen/nextPayout"), testing::MatchesRegex("[0-9]s"));
}

}  // namespace
}  // namespace qf::game
