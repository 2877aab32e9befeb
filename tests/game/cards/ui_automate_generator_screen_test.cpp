/*
 * Sets a building to run by itself, through taps alone or through the automation screen, and
 * checks what that costs, when it is refused and what an absence then pays. Three of the tests
 * reach the screen the same way: next stage, first building, then the stall's button. The friend's
 * card and the wages are separate conditions. A free automation waives only the wages, by giving
 * their price just for the attempt, so the glow is read afterwards to see that none of it is kept.
 */
#include "game/cards/ui_automate_generator_screen.h"

#include "../world/town_fixture.h"
#include "engine/ui/scroll_view.h"
#include "game/store/store_item.h"
#include "game/store/store_items.h"
#include "game/store/store_rewards.h"
#include "game/store/ui_store_screen.h"

namespace qf::game {
namespace {

class AutomateScreen : public TownFixture {
 protected:
  double Glow() { return currencies().GetCurrencyAmount("idle_currency"); }
  bool IsOpen() { return screens().IsShown<UIAutomateGeneratorScreen>(); }
};

TEST_F(AutomateScreen, TapsAloneAutomateABuildingWhichSurvivesARestartAndPaysForAnAbsence) {
  game.Start();
  game.Run("play stage 2");
  game.Start();
  // The loop stops as soon as the building is automated or after 300 rounds, and the assertion
  // below tells the two apart.
  for (int i = 0; i < 300 && !generator().IsAutomated(); ++i) game.Run("play 1");
  ASSERT_TRUE(generator().IsAutomated());

  const Json before = game.State();
  game.Restart();
  EXPECT_EQ(game.State()["generators"], before["generators"]);

  // From the frame of a payment, so that the absence holds a whole number of cycles.
  game.driver().WaitUntil("payment", [this, held = Glow()] { return Glow() > held; });
  constexpr int kCycles = 1000;
  const double held = Glow();
  // The payout must match exactly: a duration of 2000 gives an absence of 1000 x 2000 / 1000 =
  // 2000, which has to pay 1000 payouts.
  game.driver().Away(kCycles * static_cast<double>(generator().duration()) / 1000);
  EXPECT_DOUBLE_EQ(Glow() - held, kCycles * generator().payout());
}

TEST_F(AutomateScreen, SaysWhatIsMissingAndCanBeFree) {
  game.Start();
  GoToNextStage();
  BuyTheFirstBuilding();
  SetGlow(0);
  Tap("dumpling_stall/automate");
  // Both the friend and the wages are lacking here, and the message names the friend, so that
  // condition is reported first.
  Tap("UIAutomateGeneratorScreen/automate");
  EXPECT_TRUE(Says("You have not met this friend yet."));
  Tap("UIAutomateGeneratorScreen/close");

  const auto& required = generator().generatorBalanceData()._upgradeableCurrencyAutomationRequirements.at(0);
  currencies().SetCurrencyAmount(required._upgradeableCurrencyId, 1);
  game.Restart();
  Tap("dumpling_stall/automate");
  Tap("UIAutomateGeneratorScreen/automate");
  EXPECT_TRUE(Says("Not enough for the wages yet."));
  EXPECT_FALSE(generator().IsAutomated());

  screens().GetScreen<UIAutomateGeneratorScreen>().SetFree();
  EXPECT_TRUE(Says("Free"));
  Tap("UIAutomateGeneratorScreen/automate");
  EXPECT_TRUE(generator().IsAutomated());
  // The glow was 0, so keeping the price would leave at least the full cost. The check allows for
  // less than that, not just 0, since the building may have earned in the meantime.
  EXPECT_LT(Glow(), generator().costToAutomate());
  EXPECT_FALSE(IsOpen());
}

TEST_F(AutomateScreen, AFreeAutomationThatIsRefusedGivesNothingAndStaysFree) {
  game.Start();
  GoToNextStage();
  BuyTheFirstBuilding();
  SetGlow(0);
  const auto& required = generator().generatorBalanceData()._upgradeableCurrencyAutomationRequirements.at(0);
  currencies().SetCurrencyAmount(required._upgradeableCurrencyId, 1);
  game.Restart();
  Tap("dumpling_stall/automate");
  // The vector is the game's own balance data, so the entry added must be removed again before the
  // second tap. Adding to it may move its elements, so the reference held in required must not be
  // used from here on.
  auto& requirements = const_cast<cranwork::GeneratorBalanceData&>(generator().generatorBalanceData())
                           ._upgradeableCurrencyAutomationRequirements;
  // The screen shows the first card; the automation also waits for a second, far from met.
  requirements.push_back({building().UpgradeableCurrency()->staticDataId(), 99});
  screens().GetScreen<UIAutomateGeneratorScreen>().SetFree();
  Tap("UIAutomateGeneratorScreen/automate");
  requirements.pop_back();
  EXPECT_FALSE(generator().IsAutomated());
  EXPECT_EQ(Glow(), 0) << "the price given for a free automation goes with it";
  EXPECT_TRUE(IsOpen());

  // SetFree is not called again and the glow is 0, so this can succeed only if the refusal left
  // the offer in place.
  Tap("UIAutomateGeneratorScreen/automate");
  EXPECT_TRUE(generator().IsAutomated());
  EXPECT_LT(Glow(), generator().costToAutomate());
  EXPECT_FALSE(IsOpen());
}

TEST_F(AutomateScreen, AFriendNotMetYetIsLookedForAmongTheStoreTrunks) {
  // Published before the start, so that the store is open in this early stage.
  PublishSettings(R"({"bottom_hud_store_min_stage": 1})");
  game.Start();
  GoToNextStage();
  BuyTheFirstBuilding();
  Tap("dumpling_stall/automate");
  EXPECT_EQ(TextAt("UIAutomateGeneratorScreen/getCardLabel"), "Find cards");
  Tap("UIAutomateGeneratorScreen/getCard");
  Wait(1);
  ASSERT_TRUE(screens().IsShown<UIStoreScreen>());
  auto& store = screens().GetScreen<UIStoreScreen>();
  const Node* trunk = nullptr;
  for (const auto& widget : store.StoreItens().at(StoreItemCategory::GACHA)) {
    // The category may hold other rewards too; the first trunk is the one that the screen should
    // scroll to.
    if (dynamic_cast<StoreItemGachaReward*>(widget->storeItem().Reward())) {
      trunk = &widget->node();
      break;
    }
  }
  ASSERT_NE(trunk, nullptr);
  // Centring an item near either end could ask for a position beyond the list, so it is clamped to
  // the range from 0 to 1, where 1 is the top.
  const float centred = std::clamp(store.ScrollRect().PositionCentering(*trunk).y, 0.0f, 1.0f);
  // If the trunks lay at the top, the last check would hold even if the store had not scrolled at
  // all.
  EXPECT_LT(centred, 0.9f) << "the trunks lie below the top of the store";
  EXPECT_FLOAT_EQ(store.ScrollRect().verticalNormalizedPosition(), centred);
}

}  // namespace
}  // namespace qf::game
