#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "game/adverts/advertise_manager.h"
#include "game/adverts/offline_profit_screen.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_panel.h"
#include "game/store/store_item.h"
#include "game/store/store_manager.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "server/server.h"
#include "support/test_game.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

class PlayedTown : public testing::Test {
 protected:
  PlayedTown() { game.Start(); }

  cranwork::Content& content() { return game.Resolve<cranwork::Content>(); }
  const auto& generators() { return content().currentStage()->generatorEntities(); }
  double Glow() { return game.Resolve<cranwork::CurrencyManager>().GetCurrencyAmount("idle_currency"); }

  /// The driver's player plays a minute on, and buys more of the first shop in that time.
  void PlaysAMinuteAndBuys() {
    const auto units = [&] { return generators()[0]->generatorEntitySavedData().generatorUnit(); };
    const int before = units();
    game.Run("play 60");
    EXPECT_GT(units(), before);
  }

  std::vector<std::string> ShownGoals() {
    std::vector<std::string> ids;
    for (const auto& item : game.Resolve<UIGoalPanel>().GoalItems()) {
      if (item->Goal()) ids.push_back(Format("{0} {1}", item->GoalId(), item->Goal()->currentProgression()));
    }
    return ids;
  }

  TestGame game;
};

TEST_F(PlayedTown, IsTheSameAfterARestart) {
  EXPECT_NEAR(game.Run("play 25")["seconds"].AsDouble(), 25, 3);
  ASSERT_GT(game.Resolve<UIGoalPanel>().CompletedGoals(), 0);
  ASSERT_GT(generators()[0]->generatorEntitySavedData().generatorUnit(), 1);
  const Json before = game.State();
  const auto goals = ShownGoals();

  game.Restart();
  EXPECT_EQ(game.State()["currencies"], before["currencies"]);
  EXPECT_EQ(game.State()["generators"], before["generators"]);
  EXPECT_EQ(ShownGoals(), goals);
  EXPECT_THAT(game.log.errors, IsEmpty());
}

// The driver's player, which waits for nothing, is about three times as quick as a stranger who follows the
// lessons, who should finish the first stage in three to six minutes.
TEST_F(PlayedTown, FinishesTheFirstStageInOneToFourMinutes) {
  const double seconds = game.Run("play stage 2")["seconds"].AsDouble();
  EXPECT_GE(seconds, 60);
  EXPECT_LE(seconds, 240);
}

TEST_F(PlayedTown, PaysEveryCycleOfAnAutomatedBuildingForAnAbsence) {
  for (int i = 0; i < 300 && !generators()[0]->MeetsAutomationUnlockRequirements(); ++i) game.Run("play 1");
  cranwork::GeneratorEntity& stall = *generators()[0];
  game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("idle_currency", stall.costToAutomate());
  stall.Automate();
  ASSERT_TRUE(stall.IsAutomated());
  // From the frame of a payment, so that the absence holds a whole number of cycles.
  game.driver().WaitUntil("payment", [this, held = Glow()] { return Glow() > held; });

  constexpr int kCycles = 1000;
  const double before = Glow();
  game.driver().Away(kCycles * static_cast<double>(stall.duration()) / 1000);
  EXPECT_DOUBLE_EQ(Glow() - before, kCycles * stall.payout());
}

TEST_F(PlayedTown, ThePlayerGetsThroughScreensAndSaysWhereItIsStuck) {
  bool confirmed = false;
  game.Resolve<ScreenManager>().Open<GenericScreen>(
      {.title = "a", .description = "b", .onConfirm = [&] { confirmed = true; }});
  game.Run("play 2");
  EXPECT_TRUE(confirmed);

  game.Resolve<ScreenManager>().Open<ProcessingScreen>({});
  EXPECT_THAT([&] { game.Run("play 200"); }, ThrowsMessage<Error>(HasSubstr("no way through ProcessingScreen")));
}

TEST_F(PlayedTown, ThePlayerDoesNotQuitAtTheQuestionOfTheBackKey) {
  game.Run("play 5");
  game.Run("back");
  game.Run("until screen GenericScreen");
  game.Run("play 5");
  EXPECT_FALSE(game.app().isQuitRequested());
  EXPECT_EQ(game.State()["screens"].Dump(), "[]");
}

// The store offers to open its timed trunk early for pearls, by a button of a usual name.
TEST_F(PlayedTown, ThePlayerLeavesTheStoreAndPlaysOn) {
  game.Run("play 10");
  game.Run("until node storeTab");
  game.Run("tap storeTab");
  game.Run("until screen UIStoreScreen");
  PlaysAMinuteAndBuys();
  EXPECT_EQ(game.State()["screens"].Dump(), "[]");
}

// A purchase begun, by chance or by the player, waits on the store's sheet over everything: the player turns it down.
TEST_F(PlayedTown, ThePlayerTurnsDownAPurchaseAndPlaysOn) {
  game.Run("play 10");
  auto& store = game.Resolve<IStoreManager>();
  const auto bundle = std::ranges::find(store.StoreItems(), StoreItemCategory::HARD_CURRENCY_BUNDLE,
                                        [](const auto& item) { return item->Category(); });
  ASSERT_NE(bundle, store.StoreItems().end());
  store.BuyProduct(*bundle, {}, true);
  game.Run("until node PurchaseSheet/cancel");
  PlaysAMinuteAndBuys();
  EXPECT_EQ(game.State()["screens"].Dump(), "[]");
  EXPECT_TRUE(game.app().container().Resolve<vendors::LocalPurchasingStore>().history().empty());
}

// A member of the club, whose adverts the shipped settings skip, is welcomed back by the advert's button alone,
// which pays at once.
TEST_F(PlayedTown, ThePlayerTakesTheMembersWayThroughTheWelcomeBack) {
  game.Run("play 30");
  bool bought = false;
  game.app().container().Resolve<vendors::LocalPurchasingStore>().SetAnswer(
      {.kind = vendors::LocalPurchasingStore::Answer::Kind::Buy});
  game.Resolve<IStoreManager>().BuyProduct("lantern_club", [&](bool result) { bought = result; });
  for (int i = 0; i < 50 && !bought; ++i) game.Run("wait 0.1");
  ASSERT_TRUE(bought);
  game.Run("play 10");
  ASSERT_TRUE(game.Resolve<IAdvertiseManager>().CanSkipAds());

  game.Resolve<ScreenManager>().Open<OfflineProfitScreen>(
      {.quantity = 100, .offlineTimestamp = 3 * kHour, .isToAppearAdButton = true});
  game.Run("until node OfflineProfitScreen/watch");
  ASSERT_FALSE(game.Find<OfflineProfitScreen>()->node().Find("confirm")->isActive());
  game.Run("play 10");
  EXPECT_EQ(game.Find<OfflineProfitScreen>(), nullptr);
  // What the player opened itself meanwhile, a trunk and the card it brought, it gets through too.
  for (int i = 0; i < 20 && game.State()["screens"].Dump() != "[]"; ++i) game.Run("play 0.5");
  EXPECT_EQ(game.State()["screens"].Dump(), "[]");
}

// An advert begun by chance stands over everything: the player waits for its reward, closes it and plays on.
TEST_F(PlayedTown, ThePlayerClosesAnAdvertAndPlaysOn) {
  game.Run("play 30");
  auto& adverts = game.Resolve<IAdvertiseManager>();
  game.driver().WaitUntil("an advert", [&] { return adverts.IsAdReady(); });
  int rewarded = 0;
  adverts.ShowAd(
      game.Resolve<cranwork::Content>(), IAdvertiseManager::kWelcomeBackPlacement, [&](int /*amount*/) { ++rewarded; },
      [](int /*error*/) {});
  game.Run("until node houseAdvert/close");
  PlaysAMinuteAndBuys();
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(game.app().scenes().root().Find("houseAdvert"), nullptr);
}

}  // namespace
}  // namespace qf::game
