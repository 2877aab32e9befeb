#include "../world/town_fixture.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/entity_lookups.h"

namespace qf::game {
namespace {

class PlayerUpgrades : public TownFixture {};

// In the third stage, where the shops' cards can be upgraded from the town.
TEST_F(PlayerUpgrades, UpgradesCardsAndUnlocksCollectorsWhenItCanAffordTo) {
  game.Start();
  GoToNextStage();
  GoToNextStage();
  currencies().SetCurrencyAmount("soft_currency", 1000);
  currencies().SetCurrencyAmount("hard_currency", 100);
  currencies().SetCurrencyAmount("generator_card_01", 2);
  currencies().SetCurrencyAmount("character_card_e1", 2);
  game.Restart();
  game.Run("play 90");

  const auto card = [&](std::string_view id) { return currencies().GetUpgradeableCurrency(id); };
  const auto oak =
      FindCollectorEntityByUpgradeableCurrency(game.Resolve<cranwork::Content>(), *card("collector_card_c1"));
  EXPECT_TRUE(oak->IsBought());
  // Pearls pay only for the collector's copies, of which it had none; the stall's two last for one level.
  EXPECT_GE(card("collector_card_c1")->level(), 1);
  EXPECT_LT(currencies().GetCurrencyAmount("hard_currency"), 100);
  EXPECT_EQ(card("generator_card_01")->level(), 1);
  const UIMenuButton* characters = game.Resolve<UIMenuButtons>().GetUiMenuButton(MenuTab::CHARACTERS);
  if (characters && characters->tabScreen()) EXPECT_EQ(card("character_card_e1")->level(), 1);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace qf::game
