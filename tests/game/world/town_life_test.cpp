/*
 * Plays the started game and checks what the town shows: crowds, unlock and upgrade moments, newly
 * met characters, collectors and an arcade. A test changes state through the entities, the
 * currency manager or a tap, lets game time pass with Wait, Settle or WaitUntil, and then reads
 * sprites, sorting layers, visibility and texts back from the scene nodes. Settings and extra
 * bindings have to be in place before the scene starts, so those tests publish or bind first.
 * Several tests switch card feedback off so that screens and celebrations do not get in the way of
 * what they measure.
 */
#include "base/files.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/assets/assets.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/model/collectors.h"
#include "game/services/analytics/signals.h"
#include "game/services/device_prefs.h"
#include "game/services/prefs_manager.h"
#include "game/services/tutorials.h"
#include "game/ui/celebration.h"
#include "game/ui/effects/explosion_manager.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/world/collector_panel.h"
#include "game/world/crowd.h"
#include "game/world/epic_character_view.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/hero_moment.h"
#include "game/world/new_character_screen.h"
#include "game/world/vip_collector.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

// The accessors resolve their manager at each call instead of keeping it, so a test may call them
// at any point once the game has started.
class TownLife : public TestTown {
 protected:
  cranwork::CurrencyManager& currencies() { return game.Resolve<cranwork::CurrencyManager>(); }
  GeneratorHeroMomentManager& heroMoments() { return game.Resolve<GeneratorHeroMomentManager>(); }
  GeneratorPanelManager& panels() { return game.Resolve<GeneratorPanelManager>(); }
  // The map entry is dereferenced at once, so the id must be that of a panel that the running
  // scene has built.
  GeneratorPanel& Building(const std::string& id) { return *panels().GeneratorPanels[id]; }
  void Give(std::string_view id, double amount = 1) { currencies().AddCurrencyAmount(id, amount); }

  // Waits on the feedback manager instead of for a fixed time, so what follows sees the state a
  // celebration leaves behind, however long it lasts.
  void Settle() {
    game.driver().WaitUntil("calm", [&] { return !game.Resolve<FeedbackManager>().IsPlaying(); });
  }

  // The query carries the local flag out to whoever answers, and the answer is there when Fire
  // returns. If nobody answers, the flag keeps its false.
  bool IsCelebrating() {
    bool answer = false;
    game.app().signalBus().Fire(IsCelebratingQuery{answer});
    return answer;
  }

  std::string LayerOf(std::string_view path) { return At(path).Get<Sorted>()->sortingLayer(); }
  std::string PictureAt(std::string_view path) { return At(path).Get<SpriteGraphic>()->sprite()->name(); }
  float hudAlpha() { return At("hud").Get<CanvasGroup>()->alpha(); }
};

TEST_F(TownLife, TheCrowdIsOneMoreThanAThirdOfTheUnitsAsFarAsTheSpotsGo) {
  game.Start();
  // The entity is held through the test, while the lambda below looks the crowd up anew at each
  // call because its size changes with the units.
  const auto generator = Building("generator_01").GeneratorEntity();
  const auto friends = [&] { return Building("generator_01").GeneratorActorWorld->FriendViews().size(); };
  EXPECT_EQ(friends(), 1u);
  // Far more than any price here, so that no purchase fails for want of money.
  Give("idle_currency", 1e9);
  generator->Buy();
  // Buying gives the first unit, so the steps reach 7, 8, 9 and 49 units. One more than a third,
  // rounded down, is 1 + 2 = 3, again 3, then 1 + 3 = 4; at 49 it would be 17, but the spots end
  // at 9.
  for (const auto& [more, expected] : {std::pair{6, 3u}, {1, 3u}, {1, 4u}, {40, 9u}}) {
    generator->IncrementGeneratorUnit(more);
    EXPECT_EQ(friends(), expected) << generator->generatorEntitySavedData().generatorUnit() << " units";
  }
}

TEST_F(TownLife, TheFriendsCheerACollectionInTurnAndWithoutEndOnceAutomated) {
  game.Start();
  // The character card given further down would otherwise bring up its introduction over the town.
  game.Resolve<DevicePrefsUtility>().SetSkipCardFeedback(true);
  const auto generator = Building("generator_01").GeneratorEntity();
  // A figure counts as cheering while its animator is in the collect state, so the same check
  // tells both the start and the end of a cheer.
  const auto cheers = [&](int index) {
    const auto& figure = Building("generator_01").GeneratorActorWorld->FriendViews()[index];
    return figure->node().Get<Animator>()->stateName() == "GeneratorCollectTrigger";
  };
  Give("idle_currency", 1e9);
  generator->Buy();
  // Nine units make a crowd of four, so index 3 below exists and is the last friend in the row.
  generator->IncrementGeneratorUnit(8);
  Wait(5);
  generator->Collect(1);
  EXPECT_TRUE(cheers(0));
  // The cheer runs along the row: the first friend starts with the collection, the fourth is still
  // at rest and has joined in a quarter of a second later.
  EXPECT_FALSE(cheers(3));
  Wait(0.25);
  EXPECT_TRUE(cheers(3));

  Give("character_card_01a");
  generator->Automate();
  // Each round needs the last friend seen at rest and then cheering again, with no call to
  // Collect. A cheer that played once, or that never let go, would not get through three rounds.
  for (int wave = 0; wave < 3; ++wave) {
    game.driver().WaitUntil("a rest", [&] { return !cheers(3); });
    game.driver().WaitUntil("a wave", [&] { return cheers(3); });
  }
}

TEST_F(TownLife, AFirstPurchaseLiftsTheBuildingAndThenPutsEverythingBack) {
  game.Start();
  // The tap goes through the button in the scene, so this also covers the way from the control to
  // the purchase.
  Tap("dumpling_stall/unlock");
  Wait();
  EXPECT_TRUE(IsCelebrating());
  EXPECT_FALSE(game.app().input().enabled());
  EXPECT_EQ(hudAlpha(), 0);
  // The bought building is drawn on the moment's own layer while its neighbour stays where it was;
  // that is what lifts one out of the rest.
  EXPECT_EQ(LayerOf("dumpling_stall/art"), "HeroMoment");
  EXPECT_EQ(LayerOf("lantern_workshop/art"), "Default");
  EXPECT_TRUE(Says("UNLOCKED!"));

  Settle();
  EXPECT_FALSE(IsCelebrating());
  EXPECT_TRUE(game.app().input().enabled());
  EXPECT_EQ(hudAlpha(), 1);
  EXPECT_EQ(LayerOf("dumpling_stall/art"), "Default");
  // The controls have another layer of their own than the art, so putting things back means
  // restoring each part's former layer, not one layer for the whole building.
  EXPECT_EQ(LayerOf("dumpling_stall/controls"), "UI/World");
  EXPECT_FALSE(Shows("celebrations/shade"));
}

TEST_F(TownLife, MomentsFollowEachOtherAndEachGeneratorHasOnlyOneUnlock) {
  game.Start();
  // Marks the second building's unlock as already shown, so that its purchase below adds no moment
  // to the queue.
  game.Resolve<PrefsManager>().Set("unlock_generator_02", true);
  Give("idle_currency", 1e9);
  for (const char* id : {"generator_01", "generator_02", "generator_03"}) Building(id).GeneratorEntity()->Buy();
  // Nothing pending while something still runs means that the last moment in the queue is the one
  // now playing.
  game.driver().WaitUntil("the last to start", [&] { return !heroMoments().HasPendingAnimation(); });
  EXPECT_TRUE(heroMoments().IsRunningAnimation());
  Wait(1.5);
  // The ferry is generator_03, the last one bought, so the moments came in the order of the
  // purchases.
  EXPECT_EQ(LayerOf("frog_ferry/art"), "HeroMoment");
}

TEST_F(TownLife, LeavingTheSceneInAMomentGivesInputBack) {
  game.Start();
  Give("idle_currency", 1e9);
  for (const char* id : {"generator_01", "generator_02"}) Building(id).GeneratorEntity()->Buy();
  // By now a moment is playing, and a moment holds input off until its end, which this one does
  // not reach before its scene goes.
  Wait(1.5);
  game.app().scenes().Load(std::string(kInitScene));
  Wait();
  // Goes back into the game, since what matters is that the player can tap again there.
  game.Run("start");
  EXPECT_TRUE(game.app().input().enabled());
}

TEST_F(TownLife, ANewFriendIsIntroducedAndThenCelebratedAtTheirBuilding) {
  game.Start();
  EXPECT_EQ(PictureAt("dumpling_stall/cast0/body"), "character_silhouette");
  Give("character_card_01a");
  // The silhouette gives way as soon as the card is owned, before the introduction has been
  // closed.
  EXPECT_EQ(PictureAt("dumpling_stall/cast0/body"), "character_card_puddock.standard");
  EXPECT_TRUE(IsCelebrating());
  EXPECT_EQ(TextAt("NewCharacterScreen/speed/amount"), "x2");
  EXPECT_FALSE(Shows("NewCharacterScreen/payout"));
  // The building's own moment is queued behind the screen and starts only when the screen is
  // confirmed below.
  EXPECT_TRUE(heroMoments().HasPendingAnimation());

  game.Run("until screen NewCharacterScreen");
  Tap("NewCharacterScreen/ok");
  EXPECT_TRUE(heroMoments().IsRunningAnimation());
  // The stall is still boarded up: the friend steps out there, but nothing says that it was upgraded.
  for (int i = 0; i < 14 && heroMoments().IsRunningAnimation(); ++i) {
    // Checked every 0.2 seconds for at most 14 rounds, 2.8 seconds, because the wrong text could
    // show at any time in the moment.
    EXPECT_FALSE(Says("UPGRADED!"));
    Wait(0.2);
  }
  Settle();

  // Further copies of a card already owned, and the money to upgrade it; neither introduces the
  // friend again.
  Give("character_card_01a", 40);
  Give("soft_currency", 10000);
  EXPECT_FALSE(IsCelebrating());
  // While the stall is still boarded up, an upgrade celebrates nothing there; once it is bought, it does.
  auto& card = *currencies().GetUpgradeableCurrency("character_card_01a");
  card.Upgrade();
  EXPECT_FALSE(heroMoments().IsRunningAnimation() || heroMoments().HasPendingAnimation());
  Tap("dumpling_stall/unlock");
  // The unlock's own moment has to be over first, or the check after the upgrade would pass on
  // account of the unlock.
  Settle();
  card.Upgrade();
  EXPECT_TRUE(heroMoments().IsRunningAnimation());
  Wait(1);
  EXPECT_TRUE(Says("UPGRADED!"));
}

// A costume that raises a building still boarded up, the frog ferry's, celebrates nothing there.
TEST_F(TownLife, ACostumeForABuildingStillBoardedUpCelebratesNothingThere) {
  game.Start();
  // The test shows something only while the ferry is unbought, so a change in the starting data
  // should stop it here.
  ASSERT_FALSE(Building("generator_03").GeneratorEntity()->IsBought());
  Give("character_card_e1_01");
  EXPECT_FALSE(heroMoments().IsRunningAnimation() || heroMoments().HasPendingAnimation());
}

TEST_F(TownLife, AParentStepsOutOfTheSilhouetteWithoutAScreenWhenListed) {
  // The setting's value is a text that itself holds a JSON list, hence the escaped quotes. It is
  // published before the start so that the game begins with it.
  PublishSettings(R"({"not_display_new_character_screen": "[\"character_card_e5\"]"})");
  game.Start();
  EXPECT_EQ(PictureAt("hazel/body"), "bmap_generic_character");
  // Tapping a character who has not come yet only brings a message.
  At("hazel").Get<EpicCharacterView>()->OnPointerClick({});
  Wait(0.1);
  EXPECT_TRUE(Says("Somebody is still on the way."));

  Give("character_card_e5");
  Wait(2);
  // A listed card skips the screen and is celebrated on the figure in the town itself, which takes
  // the moment's layer and returns to the default one afterwards.
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_TRUE(IsCelebrating());
  EXPECT_EQ(LayerOf("hazel/body"), "HeroMoment");
  Settle();
  EXPECT_EQ(PictureAt("hazel/body"), "character_card_hazel.standard");
  EXPECT_EQ(LayerOf("hazel/body"), "Default");
  EXPECT_EQ(hudAlpha(), 1);

  // This card is not in the published list, so it still gets the screen.
  Give("character_card_e4");
  EXPECT_TRUE(screens().IsShown<NewCharacterScreen>());
}

TEST_F(TownLife, ASecondParentCountsAsCelebratedWhenItFollowsTheFirstAtOnce) {
  PublishSettings(R"({"not_display_new_character_screen": "[\"character_card_e4\", \"character_card_e5\"]"})");
  game.Start();
  Give("character_card_e4");
  Give("character_card_e5");
  // The figure moves to the moment's layer only when the second celebration begins, and by then
  // the first one has ended. That ending must not clear the mark that a celebration is on.
  game.driver().WaitUntil("the second", [&] { return LayerOf("hazel/body") == "HeroMoment"; });
  EXPECT_TRUE(IsCelebrating());
}

TEST_F(TownLife, SkippingTheFeedbackStillOffersTheFirstCostumeItsTutorial) {
  // Keeps the callback instead of calling it, so the test decides when the tutorial ends.
  struct Tutorial : INewCostumeTutorial {
    std::function<void()> finish;
    void StartTutorial(std::shared_ptr<cranwork::UpgradeableCurrency>, std::function<void()> onFinished) override {
      finish = std::move(onFinished);
    }
  };
  StartWith([](Container& scene) { scene.Bind<Tutorial>().As<INewCostumeTutorial>(); });
  game.Resolve<DevicePrefsUtility>().SetSkipCardFeedback(true);
  Give("character_card_e1_01");
  EXPECT_FALSE(game.Resolve<FeedbackManager>().IsPlaying());
  // The default passed is true, so true here may also mean that nothing was stored. The false
  // after finish() can only come from a stored value, which shows that the end of the tutorial
  // writes it, not its start.
  EXPECT_TRUE(game.Resolve<PrefsManager>().Get("is_first_costume", true));
  game.Resolve<Tutorial>().finish();
  EXPECT_FALSE(game.Resolve<PrefsManager>().Get("is_first_costume", true));
}

TEST_F(TownLife, ACollectorPaysWhenItsPictureIsTappedOnceItIsReady) {
  game.Start();
  // Without a subscription in the settings there is no panel for the VIP collector at all.
  EXPECT_FALSE(panels().CollectorPanels.contains("collector_vip"));
  CollectorPanel& oak = *panels().CollectorPanels["collector_c1"];
  // Exactly the price, so that the balance is 0 after buying. The 0 checked below then shows both
  // that the price was taken and that a tap during production pays nothing.
  Give("soft_currency", oak.CollectorEntity()->costToBuy());
  oak.OnBuyButtonClick();
  EXPECT_TRUE(Shows("collector_c1/producing"));
  oak.ViewButton().Click();
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), 0);

  // Outlasts this collector's production time.
  Wait(11);
  EXPECT_TRUE(Shows("collector_c1/ready"));
  oak.ViewButton().Click();
  EXPECT_EQ(currencies().GetCurrencyAmount("soft_currency"), oak.CollectorEntity()->payout());
  EXPECT_FALSE(Shows("collector_c1/ready"));
}

TEST_F(TownLife, ACollectorOfTrunksOpensOneAndFliesNothing) {
  game.Start();
  game.Resolve<DevicePrefsUtility>().SetSkipCardFeedback(true);
  CollectorPanel& oak = *panels().CollectorPanels["collector_c1"];
  // Changes the loaded balance record in place, before the purchase, so that this collector pays
  // out a trunk.
  game.Resolve<cranwork::IStaticDataManager>()
      .GetData<OrvikCollectorBalanceData>("collector_balance_c1")
      ->_payoutRewardId = "reward_trunk_bronze";
  Give("soft_currency", oak.CollectorEntity()->costToBuy());
  oak.OnBuyButtonClick();
  Wait(11);

  std::size_t sources = 0;
  // The subscription is held in a variable so that it goes on counting until the end of the test.
  const Subscription counting = game.app().signalBus().Subscribe<OnAnalyticsSourceSignal>([&] { ++sources; });
  oak.CollectButton().Click();
  EXPECT_FALSE(game.Resolve<ExplosionManager>().IsExploding());
  // One analytics signal for each currency the trunk gave, and no flying coins, since the trunk's
  // own screen presents the contents.
  EXPECT_EQ(sources, oak.CollectorEntity()->currentCurrencyIdGiven().size());
  game.Run("until screen UIGachaScreen");
}

// A shop whose answers the test sets by hand. An empty subscribed stands for an answer that is not
// known, which the collector must treat differently from a plain no.
struct FakeSubscription : IVipSubscription {
  bool loading = true;
  std::optional<bool> subscribed;
  int screensShown = 0;

  bool IsCatalogueLoading() const override { return loading; }
  std::optional<std::string> HeldProductId() const override { return "club"; }
  std::optional<bool> IsSubscribed(std::string_view) const override { return subscribed; }
  void ShowSubscriptionScreen(CollectorPanel&) override { ++screensShown; }
};

TEST_F(TownLife, TheVipCollectorFollowsTheSubscription) {
  PublishSettings(R"({"subscription_min_stage": 1, "vip_collector_production_duration": 77})");
  game.Launch();
  FakeSubscription shop;
  // Binds the fake whenever the scenes change, so that it is in the container before the town asks
  // for it.
  const Subscription bound =
      game.app().scenes().changing().Subscribe([&] { game.app().container().BindInstance<IVipSubscription>(shop); });
  game.Start();
  EXPECT_FALSE(Shows("collector_vip"));

  // The catalogue fails.
  shop.loading = false;
  // The panel appears only once the catalogue has stopped loading, and it takes a step of the game
  // to do so.
  Wait();
  CollectorPanel& clam = *panels().CollectorPanels["collector_vip"];
  EXPECT_EQ(PictureAt("collector_vip/picture"), "pearl_clam.disabled");
  Wait(11);
  clam.ViewButton().Click();
  // With the subscription still unknown, a tap neither pays nor offers the subscription.
  EXPECT_EQ(shop.screensShown, 0);

  const double pearls = currencies().GetCurrencyAmount("hard_currency");
  // Without a subscription the tap opens the offer, so the count becomes 1, and pays nothing. With
  // one, the lock is gone, the tap pays pearls and the count stays at 1.
  for (const bool subscribed : {false, true}) {
    shop.subscribed = subscribed;
    game.app().signalBus().Fire(OnSubscriptionChangedSignal{"club"});
    EXPECT_EQ(Shows("collector_vip/lock"), !subscribed);
    clam.ViewButton().Click();
    EXPECT_EQ(shop.screensShown, 1);
    EXPECT_EQ(currencies().GetCurrencyAmount("hard_currency") > pearls, subscribed);
  }
  // The published 77 is in seconds, the entity's duration in milliseconds.
  EXPECT_EQ(clam.CollectorEntity()->duration(), 77'000);
  // The shop is a local of this test while the game belongs to the fixture and would outlive it,
  // so the game is ended here.
  game.Quit();
}

TEST(HeroMomentMultiplier, IsTheStepFromTheLevelBefore) {
  LogCapture log;
  // Level 0 has no level before it, so its amount 2 stands; level 1 gives 6 / 2 = 3. Level 9 lies
  // beyond the four amounts and gives the last one, 5, not divided by the 0 before it, with one
  // error logged.
  const cranwork::ModifierData modifier{._amounts = {2, 6, 0, 5}};
  EXPECT_EQ(GetModifierMultiplier(modifier, 0), 2);
  EXPECT_EQ(GetModifierMultiplier(modifier, 1), 3);
  EXPECT_TRUE(log.errors.empty());
  EXPECT_EQ(GetModifierMultiplier(modifier, 9), 5);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(TownLife, AnArcadeSeatsOnePlayerAndStopsWhenItsOnlookersRunOut) {
  game.Start();
  std::string spots, ids;
  // Twelve spots leave room for more than the nine figures expected, so it is not the spots that
  // end this crowd.
  for (int i = 0; i < 12; ++i) {
    spots += Format(R"(<node id="s{0}"/>)", i);
    ids += Format("#s{0} ", i);
  }
  const std::string markup = Format(
      R"(<node><GeneratorActorWorldArcade m_characterView="world/character" m_friendsTransforms="{0}"/>{1}</node>)",
      ids, spots);
  // Declared before the mount, so the folder is removed only after the source that reads from it
  // is gone.
  const TempFolder folder;
  WriteFileAtomically(folder.path() / "arcade.template", markup);
  const auto mounted = game.app().assets().Mount(std::make_shared<FolderSource>(folder.path()));
  GeneratorPanel& stall = Building("generator_01");
  auto& arcade = Template::Load(game.app(), "arcade.template")->Instantiate<GeneratorActorWorld>(stall.node());
  Give("idle_currency", 1e9);
  stall.GeneratorEntity()->Buy();
  stall.GeneratorEntity()->IncrementGeneratorUnit(50);
  ASSERT_EQ(arcade.FriendViews().size(), 9u);
  // The first figure is the player at the machine; the next one already comes from the onlookers.
  EXPECT_THAT(arcade.FriendViews()[0]->CharacterId(), testing::StartsWith("arcade_friend_player_"));
  EXPECT_THAT(arcade.FriendViews()[1]->CharacterId(), testing::StartsWith("arcade_friend_generic_"));
}

}  // namespace
}  // namespace qf::game
