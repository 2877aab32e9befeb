/*
 * Follows settings from their source to typed reads: a store fetches or holds raw texts, and the
 * manager converts them to the type of the default passed in. The remote store is run against a
 * local test server, including failed downloads that fall back on values saved in the data folder.
 * The local store is built by hand and also accepts writes. The last tests cover the choice of API
 * environment and the encodings of device preferences.
 */
#include <gmock/gmock.h>

#include "engine/inject/signal_bus.h"
#include "game/services/api_version.h"
#include "game/services/device_prefs.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_storage.h"
#include "services_fixture.h"
#include "support/test_server.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The game is given just the server's base URL, so this must match the path that the store appends
// to it.
constexpr const char* kAddress = "/cdn/remote_settings.json";

struct Sale {
  int bonus = 0;
  void Describe(Fields& f) { f("bonus", bonus); }
};

struct SettingsApp : ServicesApp {
  explicit SettingsApp(std::string url, const Path& dataFolder = {}) : ServicesApp(dataFolder) {
    settings.serverUrl = std::move(url);
  }

  RoutineHandle Initialize() { return app.routines().Start(lifetime, Get<ISettingsDataStorage>().Initialize()); }
  // True means that the routine ended, not that the download worked: a failed start also ends.
  bool Loads() {
    const RoutineHandle routine = Initialize();
    return StepUntil([&] { return routine.isDone(); });
  }
};

TEST(Settings, AreReadByTypeAndFallBackOnTheirDefaultForAnother) {
  TestServer server;
  server.Serve(kAddress, {.body = R"({"flag": true, "one": 1, "half": "0.5", "sale": {"bonus": 3}, "k_0": 4, "k_1": 5,
      "k_3": 6, "first_time_gold_reward": "chest", "subscription_gold_ad_skips": " TRUE "})"});
  SettingsApp game(server.url());
  auto& settings = game.Get<SettingsManager>();
  // Before the download a read answers its default, and a missing key is not logged.
  EXPECT_EQ(settings.Get("one", 9), 9);
  ASSERT_TRUE(game.Loads());

  EXPECT_TRUE(settings.Get("flag", false));
  EXPECT_EQ(settings.Get("half", 0.0f), 0.5f);
  EXPECT_EQ(settings.Get("one", ""), "1");
  EXPECT_EQ(settings.Get("sale", Sale{}).bonus, 3);
  // The list is read from k_0 upward and stops at the first gap, so k_3 is left out because there
  // is no k_2.
  EXPECT_THAT(settings.GetList<int>("k", 0, '_'), ElementsAre(4, 5));
  // A text of another type is logged once for its key, and every read of it answers the default.
  for (int read = 0; read < 2; ++read) {
    EXPECT_TRUE(settings.Get("one", true));
    EXPECT_EQ(settings.Get("half", 3), 3);
    EXPECT_EQ(settings.Get("flag", Sale{4}).bonus, 4);
  }
  // The downloaded settings are read-only.
  EXPECT_THROW(settings.Set("one", 2), Error);
  EXPECT_EQ(settings.Get("", 7), 7);
  EXPECT_THAT(game.log.errors,
              ElementsAre(HasSubstr("[one] is read as its default"), HasSubstr("[half] is read as its default"),
                          HasSubstr("[flag] is read as its default"), HasSubstr("[key] can not be null")));

  EXPECT_EQ(GetFirstTimeRewardId(&settings, "gold"), "chest");
  EXPECT_EQ(GetFirstTimeRewardId(&settings, std::nullopt), "");
  // The text " TRUE " counts as true despite its spaces and capitals. A missing entry means no,
  // but having no settings at all means yes.
  EXPECT_TRUE(IsSubscriptionCanSkipAds(&settings, "gold"));
  EXPECT_FALSE(IsSubscriptionCanSkipAds(&settings, "tin"));
  EXPECT_TRUE(IsSubscriptionCanSkipAds(nullptr, "tin"));
}

TEST(Settings, OnlyTheFirstStartWaitsAndReportsPredictions) {
  TestServer server;
  server.Serve(kAddress, {.body = R"({"firep_churn": "high", "content_ab_group": "b", "n": 1})"});
  SettingsApp game(server.url());
  std::vector<std::string> reports;
  const auto subscription = game.app.signalBus().Subscribe<OnFirebasePredictionSignal>(
      [&](const auto& s) { reports.push_back(Format("{0} {1} {2}", s.key, s.value, s.experimentVariant)); });
  ASSERT_TRUE(game.Loads());

  server.Serve(kAddress, {.body = R"({"firep_churn": "low", "n": 2})"});
  // A second start is done at once and keeps the values it has; the new ones arrive in later
  // frames. The changed prediction "low" is not reported.
  EXPECT_TRUE(game.Initialize().isDone());
  EXPECT_TRUE(game.StepUntil([&] { return game.Get<SettingsManager>().Get("n", 0) == 2; }));
  EXPECT_THAT(reports, ElementsAre("firep_churn high b"));
}

TEST(Settings, AFailedStartEndsWithTheValuesOfTheLastRun) {
  TempFolder folder;
  TestServer server;
  server.Serve(kAddress, {.body = R"({"n": 1})"});
  // This run leaves n = 1 in the folder. The application ends with the statement, so each later
  // one starts afresh on the same folder.
  ASSERT_TRUE(SettingsApp(server.url(), folder.path()).Loads());

  server.Serve(kAddress, {.body = "[broken"});
  // Four ways to fail: a malformed body, an address that is not served, a server that does not
  // answer and no URL. Each logs exactly one error.
  for (const std::string& url : {server.url(), server.url("/nowhere"), TestServer::DeadUrl(), std::string()}) {
    SettingsApp game(url, folder.path());
    EXPECT_TRUE(game.Loads()) << url;
    EXPECT_EQ(game.Get<SettingsManager>().Get("n", 0), 1) << url;
    EXPECT_EQ(game.log.errors.size(), 1u) << url;
  }
}

TEST(Settings, TheLocalStoreTakesWritesThroughConverters) {
  TestApp game;
  LocalSettingsDataStorage storage;
  SettingsManager settings(storage);
  game.app.routines().Start(game.lifetime, storage.Initialize());
  // The routine needs frames to run before the built-in entries can be read.
  game.StepFrames(2);
  EXPECT_EQ(storage.GetRawData("store_entry_8"),
            R"({"category":"timeskip","requirement_type":"item_requirement","requirement_currency_id":"hard_currency",)"
            R"("requirement_currency_amount":20,"reward_type":"time_skip","time_skip_name":"time_skip_1",)"
            R"("seconds_to_skip":3600})");

  settings.Set("flag", true);
  settings.Set("sale", Sale{2});
  // Without a converter of its own, a bool is written with a capital letter and a described struct
  // as compact JSON.
  EXPECT_EQ(storage.GetRawData("flag") + storage.GetRawData("sale"), R"(True{"bonus":2})");

  // Writer and reader must agree on the format: a bonus of 3 is written as three stars and read
  // back as their count.
  settings.SetWriterConverter<Sale>([](const Sale& sale) { return std::string(sale.bonus, '*'); });
  settings.SetReaderConverter<Sale>([](std::string_view text) { return Sale{static_cast<int>(text.size())}; });
  settings.Set("sale", Sale{3});
  EXPECT_EQ(storage.GetRawData("sale"), "***");
  EXPECT_EQ(settings.Get("sale", Sale{}).bonus, 3);
}

TEST(APIVersionUtility, AnUnknownForcedEnvironmentIsStaging) {
  using enum veltrane::TypeAPIEnvironment;
  ServicesApp game;
  const APIVersionUtility api(game.app.container());
  EXPECT_EQ(api.APIEnvironment(), live);
  game.settings.developmentBuild = true;
  EXPECT_EQ(api.APIEnvironment(), dev);

  // With this switch on, the forced value decides, even over the development build set above.
  game.app.preferences().SetInt("override_api_env", 1);
  for (const auto& [forced, expected] : {std::pair{0, dev}, {1, live}, {2, staging}, {7, staging}}) {
    game.app.preferences().SetInt("api_env", forced);
    EXPECT_EQ(api.APIEnvironment(), expected) << forced;
  }
  EXPECT_THAT(game.log.errors, ElementsAre(HasSubstr("Unexpected Environment type: 7")));
}

TEST(DevicePrefs, Encodings) {
  TestApp game;
  Preferences& store = game.app.preferences();
  DevicePrefsUtility prefs(store);

  store.SetInt("two", 2);
  // A stored 2 reads as false, and the default of true is not used because the key exists.
  EXPECT_FALSE(prefs.GetBool("two", true));
  prefs.SetLostOfflineProfit(0.1, "main");
  // Profits are stored as text with 17 significant digits, enough for a double to come back
  // exactly, even 1.7e300, which a float could not hold.
  EXPECT_EQ(store.GetString("uncollected_offline_profit_main"), "0.10000000000000001");
  for (const double profit : {0.1, 1.7e300}) {
    prefs.SetLostOfflineProfit(profit, "main");
    EXPECT_EQ(prefs.GetLostOfflineProfit("main"), profit);
  }
  store.SetString("words", "many");
  EXPECT_EQ(prefs.GetDouble("words", 3), 3);

  EXPECT_EQ(prefs.GetLastActiveMilestoneIndex("moon", 4), 4);
  // The first read stored its default of 4, so the later default of 9 has no effect.
  EXPECT_EQ(prefs.GetLastActiveMilestoneIndex("moon", 9), 4);
  prefs.SetUserISOCurrencyCode(" EUR ");
  // The code comes back trimmed and in lower case.
  EXPECT_EQ(prefs.GetUserISOCurrencyCode("usd"), "eur");
}

}  // namespace
}  // namespace qf::game
