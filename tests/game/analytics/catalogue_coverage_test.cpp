#include <gmock/gmock.h>

#include <map>
#include <set>

#include "base/text.h"
#include "engine/inject/container.h"
#include "game/store/store_item.h"
#include "game/store/store_manager.h"
#include "support/test_game.h"
#include "vendors/notifications.h"

namespace qf::game {
namespace {

/// Every event of the game's own catalogue, by name.
const std::set<std::string> kCatalogue{"purchase",
                                       "hoverboardAd",
                                       "piggyBankInfo",
                                       "ui",
                                       "eventProgress",
                                       "mementoInfo",
                                       "episodeSummary",
                                       "cardsSummary",
                                       "ftue_action",
                                       "goalBegin",
                                       "goalEnd",
                                       "generatorEvent",
                                       "maxButton",
                                       "dialogEvent",
                                       "eventLeaderboardReward",
                                       "softCurrencyIn",
                                       "softCurrencyOut",
                                       "hardCurrencyIn",
                                       "cardsIn",
                                       "cashIn",
                                       "cashOut",
                                       "gachaOpened",
                                       "action",
                                       "error",
                                       "playerData",
                                       "eventsInfo",
                                       "debugOpen",
                                       "specialOfferTriggered",
                                       "mainInitializationEvent",
                                       "loadingEvent",
                                       "firebaseIntegration"};

/// Those that a play from an empty folder to the second stage cannot send, and why.
const std::map<std::string, std::string> kExpectedMissing{
    {"hoverboardAd", "the simple player never catches the floating reward"},
    {"eventProgress", "live events are not built yet"},
    {"eventLeaderboardReward", "live events are not built yet"},
    {"eventsInfo", "live events are not built yet"},
    {"debugOpen", "it has no parameters of its own, so the catalogue never delivers it"},
    {"firebaseIntegration", "the desktop has no remote prediction service to answer"},
    {"error", "a clean play fails nowhere"},
    {"cashIn", "no system of the game sends it yet"},
    {"cashOut", "no system of the game sends it yet"},
    {"ftue_action", "no system of the game sends it yet"},
    {"maxButton", "the simple player never switches the max button"},
    {"mementoInfo", "the simple player never replays a memento"},
};

// A played town reports every event of the catalogue that its systems can send, each opening with the player.
TEST(AnalyticsCatalogueTest, APlayToTheSecondStageSendsEveryEventThatItCan) {
  TestGame game;
  game.lessons = true;
  game.Start();
  game.Run("play stage 2");
  game.Run("play 120");
  // Real money, which the simple player never spends.
  auto& store = game.Resolve<IStoreManager>();
  for (const auto& item : store.StoreItems()) {
    if (item->Category() != StoreItemCategory::HARD_CURRENCY_BUNDLE) continue;
    store.BuyProduct(item, {}, true);
    break;
  }
  game.Run("until node PurchaseSheet/buy");
  game.Run("tap PurchaseSheet/buy");
  game.Run("wait 5");
  game.Run("pause");
  const auto& notices = game.app().container().Resolve<vendors::DesktopNotifications>().Scheduled();
  ASSERT_FALSE(notices.empty());
  game.Run("open " + ToText(notices.front().id));

  std::set<std::string> seen;
  for (const std::string service : {"firebase", "devtodev"}) {
    const auto text = ReadFile(game.dataFolder() / "analytics" / (service + ".jsonl"));
    for (const std::string& line : Split(text.value_or(""), '\n')) {
      const auto call = Json::TryParse(line);
      if (!call || !call->Find("name") || !(*call)["name"].isString()) continue;
      const std::string name = (*call)["name"].AsString();
      if (!kCatalogue.contains(name)) continue;
      seen.insert(name);
      if (service == "firebase" && name != "mainInitializationEvent") {
        EXPECT_EQ((*call)["parameters"].AsArray().front().AsArray().front(), Json("userIdentifier")) << name;
      }
    }
  }
  std::vector<std::string> missing;
  for (const std::string& name : kCatalogue) {
    if (!seen.contains(name)) missing.push_back(name);
  }
  std::vector<std::string> unexplained;
  for (const std::string& name : missing) {
    if (!kExpectedMissing.contains(name)) unexplained.push_back(name);
  }
  EXPECT_THAT(unexplained, testing::IsEmpty()) << "never sent: " << Join(missing, ", ");
}

}  // namespace
}  // namespace qf::game
