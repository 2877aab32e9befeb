#include "game/analytics/game_scene_analytics_listener.h"

#include <gmock/gmock.h>

#include "engine/inject/container.h"
#include "game/services/prefs_manager.h"
#include "game/store/store_item.h"
#include "game/store/store_manager.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

void BuyAPearlBundle(TestGame& game) {
  auto& store = game.Resolve<IStoreManager>();
  for (const auto& item : store.StoreItems()) {
    if (item->Category() != StoreItemCategory::HARD_CURRENCY_BUNDLE) continue;
    store.BuyProduct(item, {}, true);
    break;
  }
  game.Run("until node PurchaseSheet/buy");
  game.Run("tap PurchaseSheet/buy");
  game.Run("wait 5");
}

// The first purchase picks the special offers from then on, so it is noted even where nothing is reported.
TEST(GameSceneAnalyticsListenerTest, NotesTheFirstPurchaseOnADeviceThatReportsNothing) {
  for (const bool debugger : {false, true}) {
    SCOPED_TRACE(debugger);
    TestGame game;
    if (debugger) game.server().Publish("backend/debuggers.json", R"(["*"])");
    game.Start();
    EXPECT_FALSE(game.Resolve<PrefsManager>().Get("already_bought_in_app", false));
    BuyAPearlBundle(game);
    EXPECT_TRUE(game.Resolve<PrefsManager>().Get("already_bought_in_app", false));
  }
}

// The user properties' dates keep the 12-hour hour without a marker, which the services' records rely on.
TEST(GameSceneAnalyticsListenerTest, WritesUserPropertyDatesOnTheTwelveHourClock) {
  EXPECT_EQ(GameSceneAnalyticsListener::UserPropertyDate(FromCivil({2024, 3, 9, 13, 5, 7})), "2024-03-09 01:05:07");
  EXPECT_EQ(GameSceneAnalyticsListener::UserPropertyDate(FromCivil({2024, 3, 9, 0, 0, 0})), "2024-03-09 12:00:00");
}

}  // namespace
}  // namespace qf::game
