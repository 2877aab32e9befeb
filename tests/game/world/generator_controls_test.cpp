/*
 * Plays the real game and checks the controls on a generator's panel: unlocking, adding units,
 * collecting, automating, the multiplier animation and the advert boost. Most tests set the glow
 * to an exact price, act through a button or on the generator directly, and compare the panel with
 * the model. Prices and payouts are asked of the economy and the generator instead of being
 * written down, so the tests bear changes of balance. Anything that restarts the game or changes
 * the stage comes first, since the views and entities fetched after it are the ones under test.
 */
#include "cranwork/economy/boost.h"
#include "cranwork/economy/economy.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/ui/slider.h"
#include "game/model/game_signals.h"
#include "game/services/adverts.h"
#include "game/services/formats.h"
#include "game/services/player_settings.h"
#include "game/ui/effects/floating_text.h"
#include "game/world/boost_button_view.h"
#include "game/world/generator_automate.h"
#include "game/world/panel/multiplier_animation.h"
#include "game/world/world_signals.h"
#include "town_fixture.h"

namespace qf::game {
namespace {

using testing::ElementsAre;

// An advert is always on offer, but ShowAd calls neither callback, so tests can look at the offer
// and nothing is ever watched.
class ReadyAdverts final : public IAdvertiseManager {
  [[nodiscard]] bool CanSkipAds() const override { return false; }
  [[nodiscard]] bool IsAdReady() const override { return true; }
  [[nodiscard]] float GetLoadAdsTimeout() const override { return 0; }
  void ShowAd(const cranwork::Content&, const std::string&, OnSuccess, OnFailure) override {}
  void SubscriptionSkipVideoReward(const cranwork::Content&, const std::string&, OnSuccess) override {}
  [[nodiscard]] int GetAmountByPlacement(const cranwork::Content&, const std::string&) const override { return 1; }
  [[nodiscard]] int AmountAdsViewed() const override { return 0; }
};

class GeneratorControls : public TownFixture {
 protected:
  void SetUp() override { game.Start(); }

  // Calls the button itself instead of tapping a point on the screen, so nothing lying over it can
  // get in the way.
  void Click(std::string_view name) { Part(name).Get<Button>()->Click(); }
  int units() { return generator().generatorEntitySavedData().generatorUnit(); }
  // Counts from the units owned now, so the same count has another price after a purchase; ask
  // again each time.
  double CostOf(int count) {
    return game.Resolve<cranwork::Economy>().GetIncrementGeneratorUnitCost(count, generator(), true);
  }
  // Sets the balance to the exact price before adding the units. The total must lie above the
  // present count.
  void GrowTo(int total) {
    SetGlow(CostOf(total - units()));
    generator().IncrementGeneratorUnit(total - units());
  }
  std::string Art() {
    // One frame lets the panel bring its picture up to date before the path is read.
    game.driver().WaitFrames(1);
    return Part("art").FindInChildren<SpriteGraphic>()->sprite()->path();
  }

  /// A timed boost of a minute, on every generator.
  std::shared_ptr<cranwork::TimedBoost> AddBoost(const std::string& id, const std::string& category, double amount) {
    // The data is added first because the loader is given nothing but the id. Durations are in
    // milliseconds. The boost comes back inactive, and the caller activates it if the test needs
    // that.
    const auto data = std::make_shared<cranwork::TimedBoostData>();
    data->_id = id;
    data->_duration = data->_maxDuration = 60'000;
    data->_modifierDatas = {{._affectAll = true, ._modifierCategoryId = category, ._amounts = {amount}}};
    game.Resolve<cranwork::IStaticDataManager>().AddData(data);
    return game.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::TimedBoost, cranwork::TimedBoostData>(id);
  }

  // Meets both conditions: one more of each currency that automation requires, and the exact price
  // in the currency that pays for it.
  void MakeAutomationPossible() {
    const auto& balance = generator().generatorBalanceData();
    for (const auto& needed : balance._upgradeableCurrencyAutomationRequirements) {
      currencies().AddCurrencyAmount(needed._upgradeableCurrencyId, 1);
    }
    currencies().SetCurrencyAmount(balance._automateCurrencyId, balance._costToAutomate);
  }

  BoostButtonView& AddBoostButton() {
    // Bound before the view is made, so that an advert service is there when the view starts.
    game.app().scenes().container().Bind<ReadyAdverts>().As<IAdvertiseManager>();
    auto& view = Template::Named(game.app(), "world/boost_button")->Instantiate<BoostButtonView>(At("rightHud"));
    Wait();
    return view;
  }

  // Holds the signal subscriptions. As a member of the derived class it is released before the
  // game in the base.
  Lifetime lifetime;
};

TEST_F(GeneratorControls, UnlockExplainsItselfUntilItCanBePaidFor) {
  SetGlow(0);
  Click("unlock");
  EXPECT_FALSE(generator().IsBought());
  EXPECT_TRUE(game.Find<FloatingText>());
  EXPECT_THAT(Art(), testing::EndsWith("_locked.png"));

  // Exactly the price is enough; nothing has to be left over.
  SetGlow(generator().costToBuy());
  Click("unlock");
  EXPECT_TRUE(generator().IsBought());
  EXPECT_TRUE(building().UpgradeableCurrency()->obtained());
  EXPECT_FALSE(Part("unlock").isActive());
  EXPECT_TRUE(Part("addUnits").isActive());
  EXPECT_THAT(Art(), testing::EndsWith("_level_1.png"));
}

TEST_F(GeneratorControls, UnlockWaitingForACardDoesNotSayThatTheGlowIsShort) {
  auto& requirements = const_cast<cranwork::GeneratorBalanceData&>(generator().generatorBalanceData())
                           ._upgradeableCurrencyBuyRequirements;
  // Changes the balance data in place, so that 99 of the building's own card are needed, and puts
  // the old requirement back right after the click.
  const auto kept = std::exchange(requirements, {{building().UpgradeableCurrency()->staticDataId(), 99}});
  SetGlow(generator().costToBuy());
  Click("unlock");
  requirements = kept;
  EXPECT_FALSE(generator().IsBought());
  EXPECT_FALSE(game.Find<FloatingText>()) << "the glow is enough: it is a card that is missing";
}

TEST_F(GeneratorControls, ASettingOfTheWrongTypeNeitherTakesThePriceNorKeepsTheBuildingLocked) {
  // The setting holds a text that cannot be read as its value. The purchase below must go through
  // in spite of it.
  PublishSettings(R"({"max_button_default_state": "abc"})");
  BuyTheFirstBuilding();
  // The first building's BUY button reads the setting whenever glow changes, as the second one is paid for.
  cranwork::GeneratorEntity& second =
      *std::next(game.Resolve<GeneratorPanelManager>().GeneratorPanels.begin())->second->GeneratorEntity();
  const double price = second.costToBuy();
  // The one unit of glow above the price must be all that is left, which shows that the price was
  // taken, and taken once.
  SetGlow(price + 1);
  second.Buy();
  EXPECT_TRUE(second.IsBought());
  EXPECT_EQ(currencies().GetCurrencyAmount("idle_currency"), 1);
  EXPECT_EQ(TextOf("unitsToAdd"), "+1") << "the setting reads as its default";
  // Exactly one entry, however often the button reads the setting.
  EXPECT_THAT(game.log.errors, ElementsAre(testing::HasSubstr("[max_button_default_state] is read as its default")));
  game.log.errors.clear();
}

TEST_F(GeneratorControls, TheAutomateButtonOfAGeneratorWithoutARequirementOpensNothing) {
  GoToNextStage();
  SetGlow(generator().costToBuy());
  generator().Buy();
  auto& requirements = const_cast<cranwork::GeneratorBalanceData&>(generator().generatorBalanceData())
                           ._upgradeableCurrencyAutomationRequirements;
  // With the requirements emptied there is nothing the screen could ask for, so the tap must not
  // send the signal.
  const auto kept = std::exchange(requirements, {});
  bool opened = false;
  lifetime += game.app().signalBus().Subscribe<OpenAutomateGeneratorScreenSignal>([&] { opened = true; });
  Tap("dumpling_stall/automate");
  requirements = kept;
  EXPECT_FALSE(opened);
}

TEST_F(GeneratorControls, TheArtFollowsTheCardAndFallsBackOnALowerLevel) {
  BuyTheFirstBuilding();
  const CardPtr card = building().UpgradeableCurrency();
  // Cards and currency in plenty, so that no upgrade below fails for want of either.
  card->Add(1000);
  currencies().SetCurrencyAmount("soft_currency", 1e9);
  // Four upgrades share two pictures: the second and the fourth have none of their own and keep
  // that of the level below.
  for (const char* art : {"_level_2.png", "_level_2.png", "_level_3.png", "_level_3.png"}) {
    card->Upgrade();
    EXPECT_THAT(Art(), testing::EndsWith(art)) << card->level();
  }
}

TEST_F(GeneratorControls, MaxBuysUpToTheNextTargetAndWithoutLimitAfterTheLast) {
  BuyTheFirstBuilding();
  const auto& targets = generator().generatorUnitTargetSequence();
  const int first = targets.GetGeneratorUnitTargetAmount(0);
  const int second = targets.GetGeneratorUnitTargetAmount(1);
  game.Resolve<PlayerPlayerSettingsManager>().SetUseMaxUpgrade(true);

  // With nothing to spend the button still offers one unit, and the click buys none.
  SetGlow(0);
  EXPECT_EQ(TextOf("unitsToAdd"), "+1");
  Click("addUnits");
  EXPECT_EQ(units(), 1);

  GrowTo(first - 3);
  // Enough for seven, but the next target is three away, so both the label and the price are for
  // three.
  SetGlow(CostOf(7));
  EXPECT_EQ(TextOf("unitsToAdd"), "+3");
  EXPECT_EQ(TextOf("unitsPrice"), ToDisplayableString(CostOf(3)));
  Click("addUnits");
  EXPECT_EQ(units(), first);

  SetGlow(CostOf(5));
  // The slider shows how far the glow would carry towards the next target. With targets of 10 and
  // 30, five units would fill 5 / 20 = 0.25.
  EXPECT_FLOAT_EQ(Part("increment").Get<Slider>()->value(), 5.0f / static_cast<float>(second - first));

  GrowTo(targets.GetGeneratorUnitTargetAmount(targets.size()));
  // The small surplus keeps rounding from costing the seventh unit and is too little for an
  // eighth.
  SetGlow(CostOf(7) * 1.001);
  game.Run("wait 0.5");
  EXPECT_EQ(TextOf("unitsToAdd"), "+7");
  EXPECT_EQ(TextOf("unitCount"), ToText(units()));
  EXPECT_EQ(Part("units").Get<Slider>()->value(), 1);
  EXPECT_TRUE(Part("max").isActive());
}

TEST_F(GeneratorControls, ADiscountRedrawsThePrice) {
  BuyTheFirstBuilding();
  GrowTo(20);
  const std::string before = TextOf("unitsPrice");
  AddBoost("sale", "generator_discount", 0.5)->Activate();
  // Nothing but the boost has changed, so the label must have been redrawn because of it. CostOf
  // already includes the discount when the next line asks.
  EXPECT_NE(TextOf("unitsPrice"), before);
  EXPECT_EQ(TextOf("unitsPrice"), ToDisplayableString(CostOf(1)));
}

TEST_F(GeneratorControls, MultipliersPlayOneAfterAnother) {
  BuyTheFirstBuilding();
  // One purchase passes two targets, which queues two animations; the one added by hand makes
  // three.
  GrowTo(generator().generatorUnitTargetSequence().GetGeneratorUnitTargetAmount(1));
  auto& animation = *Part("multiplier").Get<UIGeneratorPanelMultiplierAnimation>();
  animation.EnqueueAnimation("generator_speed", 7);

  const auto& amounts = generator().modifierDatas().front()._amounts;
  game.Run("wait 0.2");
  // The amounts are totals, while the panel shows each gain: with 2 and 6 it would read x2, then
  // x3.
  for (const double expected : {amounts[0], amounts[1] / amounts[0], 7.0}) {
    EXPECT_TRUE(animation.node().isActive());
    EXPECT_EQ(TextOf("factor"), "x" + ToDisplayableString(expected, true, true));
    // Waits one whole animation, so every check falls 0.2 seconds into its own one.
    game.driver().Wait(animation.length());
  }
  EXPECT_FALSE(animation.node().isActive());
}

TEST_F(GeneratorControls, CollectShowsOnlyWhileAPayoutWaits) {
  BuyTheFirstBuilding();
  game.Run("away 60");
  EXPECT_TRUE(Part("collect").isActive());
  Click("collect");
  // The second click must pay nothing. The purchase used up the glow, so the balance is exactly
  // one payout.
  Click("collect");
  EXPECT_EQ(currencies().GetCurrencyAmount("idle_currency"), generator().payout());
  game.driver().WaitFrames(1);
  EXPECT_FALSE(Part("collect").isActive());
  EXPECT_TRUE(Part("manual").isActive());
  EXPECT_FALSE(Part("info").isActive());
}

TEST_F(GeneratorControls, NoneTakesATapOnceTheStageHasEnded) {
  BuyTheFirstBuilding();
  game.Run("until node dumpling_stall/collect");
  // Plenty of glow, so that a lack of it is not why the buttons refuse.
  SetGlow(1000);
  game.Resolve<cranwork::Content>().AdvanceStage();
  game.app().signalBus().Fire<OnBossFightEndSignal>();
  Wait(1);
  // The script's tap throws when it cannot be carried out, and that is how a closed button shows
  // here.
  EXPECT_THROW(game.Run("tap lantern_workshop/unlock"), Error);
  EXPECT_THROW(game.Run("tap dumpling_stall/addUnits"), Error);
  EXPECT_FALSE(Shows("dumpling_stall/collect"));
}

TEST_F(GeneratorControls, TheAutomateButtonWaitsForTheCelebrationOfThePurchase) {
  GoToNextStage();
  SetGlow(generator().costToBuy());
  // Bought without the restart that BuyTheFirstBuilding makes, so the celebration is still running
  // a second later.
  generator().Buy();
  Wait(1);
  EXPECT_FALSE(Part("automateBubble").isActive());
  game.Run("until node dumpling_stall/automate");
}

TEST_F(GeneratorControls, AutomationIsOfferedFromTheSecondStageAndThenPaysWhileAway) {
  BuyTheFirstBuilding();
  EXPECT_FALSE(Part("automateBubble").isActive());

  GoToNextStage();
  GeneratorAutomate& button = *Part("automateBubble").Get<GeneratorAutomate>();
  EXPECT_FALSE(button.node().isActive());
  SetGlow(generator().costToBuy());
  generator().Buy();
  EXPECT_TRUE(button.node().Find("waiting")->isActive());
  MakeAutomationPossible();
  EXPECT_TRUE(button.node().Find("ready")->isActive());

  GeneratorPtr asked;
  lifetime += game.app().signalBus().Subscribe<OpenAutomateGeneratorScreenSignal>(
      [&](const auto& signal) { asked = signal.generator; });
  // Closes the screen that the new character brought up before tapping in the town.
  Tap("NewCharacterScreen/ok");
  Tap("dumpling_stall/automate");
  // An assertion that ends the test, since `asked` is dereferenced next and is null if no signal
  // came.
  ASSERT_EQ(asked, building().GeneratorEntity());
  asked->Automate();
  EXPECT_FALSE(button.node().isActive());

  SetGlow(0);
  // The duration is in milliseconds and Away takes seconds. The half cycle on top keeps rounding
  // from losing the hundredth payout, and must not be paid itself.
  game.driver().Away(static_cast<double>(asked->duration()) * 100.5 / 1000);
  EXPECT_DOUBLE_EQ(currencies().GetCurrencyAmount("idle_currency"), asked->payout() * 100);
  EXPECT_TRUE(Part("automated").isActive());
  // The spinner is meant for generators that take a second or less.
  EXPECT_EQ(Part("spinner").isActive(), asked->duration() <= 1000);
}

TEST_F(GeneratorControls, TheBoostButtonOffersAnAdvertAndCountsTheBoostDown) {
  const auto boost = AddBoost("boost_advert", "generator_payout", 2);
  AddBoost("boost_vip", "generator_payout", 2);
  // Gives the same bonus as the other two, but its id must keep it out of the offer.
  AddBoost("boost_of_an_event", "generator_payout", 2);
  BoostButtonView& view = AddBoostButton();
  EXPECT_TRUE(view.node().Find("advertReady")->isActive());

  std::vector<std::string> offered;
  lifetime += game.app().signalBus().Subscribe<OpenWatchAdScreenSignal>([&](const auto& signal) {
    offered = {signal.defaultBoost->boostData().id(), signal.vipBoost->boostData().id()};
  });
  view.BoostAdButton().Click();
  EXPECT_THAT(offered, ElementsAre("boost_advert", "boost_vip"));

  boost->Activate();
  game.Run("wait 1");
  EXPECT_FALSE(view.node().Find("advertReady")->isActive());
  EXPECT_EQ(view.node().Find("timeLeft")->Get<Text>()->text(), ToDisplayableDateTime(boost->timeRemaining(), 2, true));
}

TEST_F(GeneratorControls, TheBoostButtonIsLockedUntilItsStage) {
  PublishSettings(R"({"doubler_video_ad_stage": 2})");
  // The restart lets the game begin with the published setting.
  game.Restart();
  AddBoost("boost_advert", "generator_payout", 2);
  BoostButtonView& view = AddBoostButton();
  EXPECT_FALSE(view.node().Find("advertReady")->isActive());
  view.BoostAdButton().Click();
  Wait(0.1);
  EXPECT_TRUE(Says("The glow boost opens in episode 2"));

  GoToNextStage();
  // The stage change loads the scenes anew, so the boost and its button are set up a second time.
  AddBoost("boost_advert", "generator_payout", 2);
  EXPECT_TRUE(AddBoostButton().IsBoostButtonActive());
}

}  // namespace
}  // namespace qf::game
