#include "game/cards/upgrade_character_screen.h"

#include "../world/town_fixture.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/character_upgrade_feedback_screen.h"
#include "game/cards/ui_character_list_screen.h"
#include "game/cards/upgrading_currency_screen.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/characters.h"
#include "game/model/game_signals.h"
#include "game/ui/screens/screen_signals.h"

namespace qf::game {
namespace {

// Tobin's own card speeds up every shop; his diver's costume, of the second stage, brings custom to the ferry.
constexpr std::string_view kTobin = "character_card_e1";
constexpr std::string_view kDiver = "character_card_e1_01";
// The reed band's friend, whose band plays only from the second stage on.
constexpr std::string_view kMarlow = "character_card_04a";

class UpgradeCharacter : public TownFixture {
 protected:
  void SetUp() override {
    game.Start();
    currencies().SetCurrencyAmount("soft_currency", 1000);
    game.Restart();
  }

  auto Card(std::string_view id) { return currencies().GetUpgradeableCurrency(id); }
  void Hold(std::string_view id, double copies) { currencies().SetCurrencyAmount(id, copies); }
  void Open(std::string_view id) {
    game.Resolve<ICharacterUpgrades>().OpenUpgradeScreen(Card(id));
    Wait();
  }
  UpgradeCharacterScreen& screen() { return screens().GetScreen<UpgradeCharacterScreen>(); }
};

TEST_F(UpgradeCharacter, TheArrowsPutOnTheCostumesThatCanBeHad) {
  Hold(kTobin, 1);
  ASSERT_FALSE(Card(kDiver)->obtained());
  Card(kDiver)->currencySavedData().SetAvailability(true);
  Open(kDiver);
  const auto worn = [&] { return screen().costumeSelected()->staticDataId(); };
  EXPECT_EQ(worn(), kTobin);
  EXPECT_TRUE(Shows("UpgradeCharacterScreen/costumes"));
  EXPECT_FALSE(Shows("UpgradeCharacterScreen/left"));
  Tap("UpgradeCharacterScreen/right");
  EXPECT_EQ(worn(), kDiver);
  EXPECT_TRUE(Says("+200%"));
  // From a costume not yet won, the right arrow goes back to the first.
  EXPECT_FALSE(Shows("UpgradeCharacterScreen/left"));
  Tap("UpgradeCharacterScreen/right");
  EXPECT_EQ(worn(), kTobin);

  Hold(kDiver, 1);
  game.Restart();
  Open(kTobin);
  Tap("UpgradeCharacterScreen/right");
  EXPECT_TRUE(Shows("UpgradeCharacterScreen/left"));
  EXPECT_FALSE(Shows("UpgradeCharacterScreen/right"));
  Tap("UpgradeCharacterScreen/left");
  EXPECT_EQ(worn(), kTobin);

  // One costume only: neither the list nor the arrows.
  Hold(kMarlow, 1);
  game.Restart();
  Open(kMarlow);
  EXPECT_FALSE(Shows("UpgradeCharacterScreen/costumes"));
  EXPECT_FALSE(Shows("UpgradeCharacterScreen/left"));
  EXPECT_FALSE(Shows("UpgradeCharacterScreen/right"));
  EXPECT_TRUE(Says("x2"));
}

TEST_F(UpgradeCharacter, ABonusForEveryShopIsShownAfterTheUpgrade) {
  Hold(kTobin, 5);
  int upgrades = 0;
  const Subscription counted = game.app().signalBus().Subscribe<UpgradeElementEvent>([&](auto) { ++upgrades; });
  Open(kTobin);
  EXPECT_EQ(TextAt("UpgradeCharacterScreen/upgrade/price"), "20");
  Tap("UpgradeCharacterScreen/upgrade");
  EXPECT_EQ(Card(kTobin)->level(), 1);
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 980);
  ASSERT_TRUE(screens().IsShown<CharacterUpgradeFeedbackScreen>());
  EXPECT_FALSE(screens().IsShown<UpgradeCharacterScreen>());
  EXPECT_TRUE(Says("x1.25"));
  Tap("CharacterUpgradeFeedbackScreen/ok");
  EXPECT_FALSE(screens().AnyScreenShown());

  // Corwin's card also raises the score of a fight; what is told of is its first bonus, with its own amount.
  Hold("character_card_e2", 5);
  Open("character_card_e2");
  Tap("UpgradeCharacterScreen/upgrade");
  EXPECT_EQ(TextAt("CharacterUpgradeFeedbackScreen/type"), "GLOW IN EVERY SHOP");
  EXPECT_EQ(TextAt("CharacterUpgradeFeedbackScreen/amount"), "x1.25");
}

TEST_F(UpgradeCharacter, OverTheCharactersTabTheListRedrawsAndAnUpgradeGoesBackToTheTown) {
  Hold(kTobin, 5);
  auto& menu = game.Resolve<UIMenuButtons>();
  menu.SetSelectedButton(MenuTab::CHARACTERS);
  Wait();
  ASSERT_TRUE(screens().IsShown<UICharacterListScreen>());
  int listRedraws = 0;
  const Subscription counted = game.app().signalBus().Subscribe<OnScreenRefreshedSignal>(
      [&](const ScreenSignal& signal) { listRedraws += signal.Is<UICharacterListScreen>() ? 1 : 0; });
  Open(kTobin);
  EXPECT_EQ(listRedraws, 1);
  Tap("UpgradeCharacterScreen/upgrade");
  EXPECT_EQ(menu.LastScreenSelected(), MenuTab::HOME);
  EXPECT_FALSE(screens().IsShown<UICharacterListScreen>());
}

TEST_F(UpgradeCharacter, ACostumeForAShopOfAnotherStageIsShownOnTheUpgradingScreen) {
  Hold(kMarlow, 5);
  Open(kMarlow);
  Tap("UpgradeCharacterScreen/upgrade");
  EXPECT_EQ(Card(kMarlow)->level(), 1);
  ASSERT_TRUE(screens().IsShown<UpgradingCurrencyScreen>());
  EXPECT_TRUE(Shows("UpgradingCurrencyScreen/card"));
  EXPECT_TRUE(Shows("UpgradingCurrencyScreen/speed"));
}

TEST_F(UpgradeCharacter, AFreeUpgradeWaitsForTheCopies) {
  Hold("character_card_01a", 1);
  Open("character_card_01a");
  screen().SetFree();
  Open("character_card_01a");
  Tap("UpgradeCharacterScreen/upgrade");
  // Too few copies: the grey button offers them, and neither the gift nor the celebration is spent.
  EXPECT_EQ(Card("character_card_01a")->level(), 0);
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 1000);
  EXPECT_FALSE(screens().IsShown<UpgradingCurrencyScreen>());

  screens().HideAllScreens();
  Wait();
  Hold("character_card_01a", 2);
  Open("character_card_01a");
  EXPECT_EQ(TextAt("UpgradeCharacterScreen/upgrade/price"), "Free");
  Tap("UpgradeCharacterScreen/upgrade");
  EXPECT_EQ(Card("character_card_01a")->level(), 1);
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 1000);
  // The stall stands in this stage, and celebrates in the town.
  EXPECT_FALSE(screens().AnyScreenShown());
}

}  // namespace
}  // namespace qf::game
