/*
 * Checks which analytics service gets which call, with what parameters and in what order, by
 * reading back the lines of JSON that stand for each service's traffic. The fixture's tests play
 * the game, fire signals or call the senders directly, then pick the calls of one service by name
 * with Sent or by kind with Calls. The tests at the end drive an AnalyticsFile or the Facebook
 * adapter alone, in a temporary folder. An AnalyticsFile holds its calls in memory until it is
 * flushed or destroyed, so a test that reads the file itself has to flush first.
 */
#include "vendors/analytics.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/analytics/game_scene_analytics_listener.h"
#include "game/services/analytics/adapters.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/game_analytics.h"
#include "game/services/analytics/signals.h"
#include "support/analytics_sink.h"
#include "support/log_capture.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The game is not started here, because the tests differ in how far they need it: after Launch
// alone no player is known yet, while Start also brings up the town and its own reports.
class AnalyticsTest : public testing::Test {
 protected:
  /// The calls that a service has got under that name.
  [[nodiscard]] std::vector<Json> Sent(const std::string& service, std::string_view name) {
    std::vector<Json> calls;
    for (const std::string& line : Split(AnalyticsText(game, service), '\n')) {
      // The text ends with a line break, so the last piece of the split is empty; TryParse gives
      // nothing for it and it is passed over. The comparison is with a Json string, so a call
      // without this name does not match.
      if (auto call = Json::TryParse(line); call && (*call)["name"] == Json(name)) calls.push_back(*call);
    }
    return calls;
  }

  /// The calls of one kind that a service has got.
  [[nodiscard]] std::vector<Json> Calls(const std::string& service, std::string_view call) {
    std::vector<Json> calls;
    for (const std::string& line : Split(AnalyticsText(game, service), '\n')) {
      // "call" is the method that the service was asked for, such as "design", "progression" or
      // "resource", while "name" belongs to the single event.
      if (auto found = Json::TryParse(line); found && (*found)["call"] == Json(call)) calls.push_back(*found);
    }
    return calls;
  }

  [[nodiscard]] std::string LastParameterNames(std::string_view event) {
    std::vector<std::string> names;
    // Firebase's lines keep the parameters as a list of [name, value] pairs, so their order can be
    // checked here. An event that was not sent gives an empty string, which then fails the
    // caller's comparison instead of reading past the end.
    const auto calls = Sent("firebase", event);
    if (calls.empty()) return "";
    for (const Json& parameter : calls.back()["parameters"].AsArray())
      names.push_back(parameter.AsArray()[0].AsString());
    return Join(names, " ");
  }

  TestGame game;
};

TEST_F(AnalyticsTest, AStartReportsItself) {
  game.Start();
  EXPECT_FALSE(Sent("game_analytics", "Loading:LoadingScene:03").empty());
  EXPECT_EQ(LastParameterNames("loadingEvent"),
            "userIdentifier clientVersion groupName operationStep operationStepName operationStepAction "
            "elapsedTimeInSeconds");
  // devtodev's parameters are an object and not a list of pairs, so a value is looked up by its
  // name.
  EXPECT_EQ(Sent("devtodev", "mainInitializationEvent").front()["parameters"]["operationStepName"], Json("Init"));
  EXPECT_TRUE(Sent("facebook", "loadingEvent").empty());
  EXPECT_EQ(Json::Parse(ReadFile(game.dataFolder() / "diagnostics.json").value())["crashUser"],
            Json(game.app().device().id()));
}

TEST_F(AnalyticsTest, EventsHaveTheirParametersInOrder) {
  game.Start();
  auto& analytics = game.Resolve<AnalyticsExtensions>();
  const auto& content = game.Resolve<cranwork::Content>();
  // Ends in a space, so that a case can add its own names directly behind it.
  const std::string usual = "userIdentifier playerID contentABGroup clientVersion platform eventTime userLevel ";
  const cranwork::CurrencyAmount rewards[] = {{"acorns", 2.5}, {"pearls", 1}};

  analytics.SendGoalProgressionEvent(content, *content.currentStage()->GetActiveGoal(1),
                                     AnalyticsProgressionStatus::Complete);
  analytics.SendOutEvent(content, {.name = "softCurrency"});
  analytics.SendCashOutEvent(content, "shop", 3, 1.5f);
  analytics.SendHoverboardAdEvent("tap", content, "idle_currency", 5, 2);
  analytics.SendPiggyBankInfoEvent("diamonds_added", content, {});
  analytics.SendLeaderboardFinishedEvent(content, {}, 1, 2);
  analytics.SendGachaOpenedEvent(content, rewards, "goal");

  const std::pair<const char*, std::string> cases[] = {
      {"goalEnd", usual +
                      "goalName goalChainName goalChainNumber goalChainTotalGoals goalType goalAmount goalParameter "
                      "contentID completionTimeInMinutes"},
      {"softCurrencyOut",
       usual + "currencyAmount currencySource currencySubsource currencyName currencyBalance contentID"},
      {"cashOut", usual + "cashAmountBase cashAmountExp currencySource contentID"},
      {"hoverboardAd", "userIdentifier actionName contentID contentABGroup userLevel itemName itemMultiplier"},
      {"piggyBankInfo",
       "userIdentifier actionName contentID contentABGroup clientVersion platform playerID userIdentifier "
       "userLevel piggyBankID piggyBankLevel diamondsCurrent diamondsLimit productID rewardID diamondsAdded"},
      {"eventsInfo",
       "userIdentifier playerID clientVersion platform eventTime actionName groupGuid contentID eventEdition "
       "rankPosition milestoneComplete userLevel"},
  };
  // The names are compared as one string, so a swapped, added or dropped parameter fails, and so
  // does a lost repetition: piggyBankInfo has userIdentifier twice.
  for (const auto& [event, names] : cases) EXPECT_EQ(LastParameterNames(event), names);

  const Json gacha = Sent("devtodev", "gachaOpened").at(0)["parameters"];
  // The rewards become one text: "id, amount" for each, joined by " | ", with 2.5 kept and 1
  // written without decimals. No subsource was given, which is reported as "empty".
  EXPECT_EQ(gacha["rewards"], Json("acorns, 2.5 | pearls, 1"));
  EXPECT_EQ(gacha["gachaSubsource"], Json("empty"));
  EXPECT_EQ(gacha.Find("platform"), nullptr);
  EXPECT_THAT(Sent("firebase", "goalEnd").at(0).Dump(), testing::HasSubstr(R"(["goalType","Invalid value"])"));
}

TEST_F(AnalyticsTest, CurrenciesGainedAndSpentAndGoalsBegunAreReportedByKind) {
  game.Start();
  // The first goals begin before the town listens; the player claims one, and the next begins.
  game.Run("play 80");
  EXPECT_FALSE(Sent("firebase", "goalEnd").empty());
  EXPECT_FALSE(Sent("firebase", "goalBegin").empty());
  const auto progressions = Calls("game_analytics", "progression");
  // The new stage starts, then each goal is reported once by itself and once as a count of the stage.
  ASSERT_GE(progressions.size(), 5u);
  // Compared as a whole line, so the order of the fields counts too. Status 1 is a start; the goal
  // that follows at index 1 has status 2, a completion.
  EXPECT_EQ(progressions[0].Dump(),
            R"({"call":"progression","status":1,"names":["main_game","stage_001","stage_progress"],)"
            R"("score":0})");
  EXPECT_EQ(progressions[1]["status"], Json(2));
  EXPECT_EQ(progressions[1]["names"].AsArray().at(1), Json("goal"));
  EXPECT_EQ(progressions[2]["names"], Json::Parse(R"(["main_game","goal_count_stage_001","goal_1"])"));
  EXPECT_EQ(Sent("facebook", "fb_mobile_level_achieved").size(), 1u);
  EXPECT_FALSE(Calls("game_analytics", "resource").empty());
  // Begins the count anew, so that the three signals below are the only resource calls that are
  // found afterwards.
  std::filesystem::remove(game.dataFolder() / "analytics" / "game_analytics.jsonl");

  SignalBus& bus = game.app().signalBus();
  bus.Fire(OnAnalyticsSourceSignal{{"hard_currency", 5, AnalyticsItemType::Store, "hc_pearls_2"}});
  bus.Fire(OnAnalyticsSinkSignal{{"time_skip_1", 1, AnalyticsItemType::Store, "skip"}});
  bus.Fire(OnAnalyticsSourceSignal{{"acorns", 2, AnalyticsItemType::Gift, "gift"}});
  // Pearls go into an event named after their kind, so their currencyName stays empty; the time
  // skip below has its own id there, since that kind can cover several items.
  EXPECT_THAT(Sent("firebase", "hardCurrencyIn").back().Dump(),
              AllOf(HasSubstr(R"(["currencySource","Store"])"), HasSubstr(R"(["currencyName",""])")));
  EXPECT_THAT(Sent("firebase", "timeSkipOut").back().Dump(), HasSubstr(R"(["currencyName","time_skip_1"])"));
  const auto resources = Calls("game_analytics", "resource");
  ASSERT_EQ(resources.size(), 3u);
  // The flow is 2 for a sink, and the currency is the name of the kind, not the id "time_skip_1".
  EXPECT_EQ(resources[1].Dump(),
            R"({"call":"resource","flow":2,"currency":"TimeSkip","amount":1.0,"itemType":"Store","itemId":"skip"})");
  // A currency of no known kind reaches only GameAnalytics.
  EXPECT_EQ(resources[2]["currency"], Json("None"));

  using enum AnalyticsCurrencyType;
  const auto& currencies = game.Resolve<cranwork::CurrencyManager>();
  // Takes the card ids from the loaded content instead of fixing them here. emplace keeps the
  // first card of each rarity and ignores the later ones.
  std::map<std::string, std::string> cardOfRarity;
  for (const auto& card : currencies.GetAllUpgradeableCurrencies()) {
    cardOfRarity.emplace(card->currencyData()._rarityId, card->staticDataId());
  }
  // Has to stop the test here: operator[] in the table below would quietly add an empty id for a
  // rarity that is not there.
  ASSERT_TRUE(cardOfRarity.contains("rarity_epic") && cardOfRarity.contains("rarity_rare"));
  // Each row gives an id, its kind in the main game and its kind in an event. "Hard_Currency"
  // shows that case does not matter, "unknown_card" that a card whose rarity cannot be found
  // counts as common, and "acorns" that other ids have no kind. The c_str pointers stay valid
  // because the map outlives the loop.
  for (const auto& [id, main, event] : {std::tuple{"Hard_Currency", HardCurrency, HardCurrency},
                                        {"soft_currency", SoftCurrency, EventSoftCurrency},
                                        {"generator_card_01", GeneratorCard, EventGeneratorCard},
                                        {cardOfRarity["rarity_rare"].c_str(), RareCard, EventRareCard},
                                        {cardOfRarity["rarity_epic"].c_str(), EpicCard, EventEpicCard},
                                        {"unknown_card", CommonCard, EventCommonCard},
                                        {"time_skip_1", TimeSkip, EventTimeSkip},
                                        {"acorns", None, None}}) {
    EXPECT_EQ(GameSceneAnalyticsListener::GetCurrencyType(currencies, id, true), main) << id;
    EXPECT_EQ(GameSceneAnalyticsListener::GetCurrencyType(currencies, id, false), event) << id;
  }
}

TEST_F(AnalyticsTest, AFinishedStageReportsItsFightItsSummaryAndTheNextStage) {
  game.Start();
  game.Run("play stage 2");
  std::vector<std::string> names;
  for (const Json& design : Calls("game_analytics", "design")) {
    const std::string& name = design["name"].AsString();
    // Keeps only the fight and the soft currency, because ElementsAre below wants the exact
    // sequence and any other design event in between would break it. Contains is a plain text
    // search here, not the matcher.
    if (Contains(name, ":stage:boss_fight") || Contains(name, ":stage:soft_currency:")) names.push_back(name);
  }
  EXPECT_THAT(
      names,
      ElementsAre(
          "main_game:stage:boss_fight:start:stage_001", "main_game:stage:boss_fight:instructions_completed:stage_001",
          "main_game:stage:boss_fight:middle:stage_001", "main_game:stage:boss_fight:finish:stage_001",
          "main_game:stage:boss_fight:ascension_power:stage_001", "main_game:stage:boss_fight:reward_group:stage_001",
          "main_game:stage:boss_fight:dodges_percentage:stage_001", "main_game:stage:soft_currency:stage_001",
          "main_game:stage:boss_fight:collect_rewards:stage_001"));
  std::vector<std::string> stages;
  for (const Json& progression : Calls("game_analytics", "progression")) {
    // The third name tells the stage's own progress from that of its goals. Three are expected:
    // the start of stage_001, its completion and the start of stage_002.
    if (progression["names"].AsArray().at(2) == Json("stage_progress")) stages.push_back(progression.Dump());
  }
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_THAT(stages[1], HasSubstr(R"("status":2,"names":["main_game","stage_001","stage_progress"])"));
  EXPECT_THAT(stages[2], HasSubstr(R"("status":1,"names":["main_game","stage_002","stage_progress"])"));
  EXPECT_EQ(Sent("firebase", "episodeSummary").size(), 1u);
  // The level's name is a number counted from zero, so finishing the first stage reports "0".
  EXPECT_EQ(Sent("firebase", "level_end").at(0).Dump(),
            R"({"call":"logEvent","name":"level_end","parameters":[["level_name","0"]]})");
  // One for each stage that has begun: the test above, which stays in the first stage, finds one.
  EXPECT_EQ(Sent("facebook", "fb_mobile_level_achieved").size(), 2u);
  // Each frame as it is shown, and the end of the opening scenes of both stages and the closing one of the first,
  // whose screen is its count of frames.
  int ends = 0;
  for (const Json& dialog : Sent("firebase", "dialogEvent")) {
    std::map<std::string, Json> parameters;
    // Turned into a map, so that the two numbers can be compared by name wherever they stand in
    // the list.
    for (const Json& parameter : dialog["parameters"].AsArray()) {
      parameters[parameter.AsArray()[0].AsString()] = parameter.AsArray()[1];
    }
    EXPECT_LE(parameters["dialogScreenID"].AsDouble(), parameters["dialogTotalScreens"].AsDouble());
    ends += parameters["dialogScreenID"] == parameters["dialogTotalScreens"] ? 1 : 0;
  }
  EXPECT_GE(ends, 3);
  // More events than the three ends that are required, so frames in the middle of a scene are
  // reported as well.
  EXPECT_GT(Sent("firebase", "dialogEvent").size(), 3u);
  // A building is named by its own id, as in the content, in the target's report, its trunk and what that gave.
  EXPECT_TRUE(std::ranges::any_of(Calls("game_analytics", "design"), [](const Json& design) {
    // The name is built from content, stage and building; the value is the number of units that
    // was the target, 10.
    return design["name"] == Json("main_game:generator:stage_001:unit_target:generator_01") &&
           design["value"] == Json(10.0);
  }));
  EXPECT_TRUE(std::ranges::any_of(Sent("firebase", "gachaOpened"), [](const Json& opened) {
    const std::string text = opened.Dump();
    return Contains(text, R"(["gachaSource","breakpoint"])") && Contains(text, R"(["gachaSubsource","generator_01"])");
  }));
  EXPECT_TRUE(std::ranges::any_of(Calls("game_analytics", "resource"), [](const Json& gain) {
    return gain["itemType"] == Json("Generator") && gain["itemId"] == Json("generator_01");
  }));
  for (const std::string service : {"firebase", "game_analytics", "facebook", "devtodev"}) {
    // Searches the whole text of each service, so an id with the stage in front is caught in
    // whatever field it may appear.
    EXPECT_THAT(AnalyticsText(game, service), Not(HasSubstr("stage_001_generator_01"))) << service;
  }
}

TEST_F(AnalyticsTest, ATownOnADeviceWithTheDebugPanelReportsNothingOfItsPlay) {
  // Published before the start, since that is when the game finds out whether this device has the
  // panel; "*" stands for every device.
  game.server().Publish("backend/debuggers.json", R"(["*"])");
  game.Start();
  // The same signal gives a resource call in an ordinary town, so its absence below is due to the
  // panel and not to a lack of events.
  game.app().signalBus().Fire(OnAnalyticsSourceSignal{{"hard_currency", 5, AnalyticsItemType::Store, "pearls"}});
  EXPECT_TRUE(Calls("game_analytics", "customDimension01").empty());
  EXPECT_TRUE(Calls("game_analytics", "resource").empty());
}

TEST_F(AnalyticsTest, RoutesByKindAndHoldsBackWhatItShould) {
  game.Launch();
  auto& analytics = game.Resolve<AnalyticsExtensions>();
  auto& manager = game.Resolve<AnalyticsManager>();
  // The social network, through which its events go, starts within the first frame.
  game.Run("wait 0.02");
  analytics.SendEventProgressEvent("before_login", 0, 1);
  analytics.SendUserAuthenticationEvent();
  analytics.SendFailure("lost", "Ferry.Cross");
  manager.SendStartSession({});
  manager.SendEvent(EventKind::FacebookEvent, "spent", {{"valueToSum", 2.5f}, {"gift", true}});
  // Failures sent from here on are held back, which is why only "lost" is counted below and
  // "unheard" is not.
  game.app().preferences().SetInt("HasEnabledDebugger", 1);
  analytics.SendFailure("unheard", "Ferry.Cross");

  EXPECT_TRUE(Sent("firebase", "eventProgress").empty() && Sent("firebase", "debugOpen").empty());
  ASSERT_EQ(Sent("devtodev", "error").size(), 1u);
  // The game was launched but not started, so there is no player yet and the id has a placeholder.
  EXPECT_EQ(Sent("devtodev", "error")[0]["parameters"]["playerID"], Json("Undefined"));
  // Checks two counts in one number: 32 is three calls for firebase, times 10, plus two for
  // facebook.
  EXPECT_EQ(Sent("firebase", "session_begin").size() * 10 + Sent("facebook", "session_begin").size(), 32u);
  // "valueToSum" is taken out of the parameters and becomes a field of the call itself; the rest
  // stay where they were.
  EXPECT_EQ(Sent("facebook", "spent").at(0).Dump(),
            R"({"call":"logAppEvent","name":"spent","valueToSum":2.5,"parameters":{"gift":true}})");
}

TEST_F(AnalyticsTest, AnErrorIsCutBetweenCharacters) {
  game.Launch();
  std::string kept = "x";
  // One "x" and 511 times "é", which takes two bytes in UTF-8, make 1023 bytes. The further "é"
  // sent below brings it to 1025, so a cut at byte 1024 would split that letter and leave broken
  // text; it has to go as a whole.
  for (int i = 1; i < 512; ++i) kept += "é";
  game.Resolve<AnalyticsExtensions>().SendFailure(kept + "é", "Ferry.Cross");
  EXPECT_EQ(Sent("devtodev", "error").at(0)["parameters"]["errorSource"], Json(kept));
}

TEST_F(AnalyticsTest, AnEventForOneServiceCarriesTheDevicesId) {
  game.Launch();
  game.Resolve<AnalyticsExtensions>().SendEventTo(EventKind::FirebaseEvent, "level_complete");
  // Sent with no parameters of its own, so the device's id is the only one, without the usual
  // player, version and platform.
  EXPECT_EQ(LastParameterNames("level_complete"), "userIdentifier");
  EXPECT_TRUE(Sent("devtodev", "level_complete").empty());
}

TEST_F(AnalyticsTest, CallsReachTheFilesWithThePassOfTheSave) {
  game.Start();
  game.Run("wait 1");
  // Reads the file itself, because the test is about when the bytes get there; a file that does
  // not exist yet counts as empty.
  const auto written = [&] { return ReadFile(game.dataFolder() / "analytics" / "firebase.jsonl").value_or(""); };
  game.Resolve<AnalyticsExtensions>().SendEventTo(EventKind::FirebaseEvent, "level_complete");
  EXPECT_THAT(written(), Not(HasSubstr("level_complete")));
  // Pausing makes the game save, and the calls held so far are written along with that pass.
  game.Run("pause");
  EXPECT_THAT(written(), HasSubstr("level_complete"));
}

TEST(AnalyticsFile, KeepsItsCallsUntilFlushedOrGone) {
  const TempFolder folder;
  {
    vendors::AnalyticsFile file(folder / "calls");
    file.Call("a", {});
    file.Call("b", {});
    // Not even an empty file is made before the first flush.
    EXPECT_FALSE(ReadFile(folder / "calls"));
    file.Flush();
    EXPECT_EQ(ReadFile(folder / "calls"), "{\"call\":\"a\"}\n{\"call\":\"b\"}\n");
    // Not flushed by hand: the end of the block destroys the file object, which writes what it
    // still holds. The line is added behind the first two and does not replace them.
    file.Call("c", {});
  }
  EXPECT_EQ(ReadFile(folder / "calls"), "{\"call\":\"a\"}\n{\"call\":\"b\"}\n{\"call\":\"c\"}\n");
}

TEST(AnalyticsFile, KeepsTwoFilesOfBoundedSize) {
  const TempFolder folder;
  // A line such as {"call":"a"} takes 13 bytes with its line break, so two fit into 30 and a
  // third, at 39, does not. Calls a and b fill the first file; c moves them to "calls.1" and
  // begins a new one; e moves c and d there in turn, and a and b are gone.
  vendors::AnalyticsFile file(folder / "calls", 30);
  for (const char* call : {"a", "b", "c", "d", "e"}) file.Call(call, {});
  file.Flush();
  EXPECT_THAT(Split(*ReadFile(folder / "calls.1") + *ReadFile(folder / "calls"), '\n'),
              ElementsAre(R"({"call":"c"})", R"({"call":"d"})", R"({"call":"e"})", ""));
}

/// A network that comes up when told to.
class SlowNetwork final : public vendors::ISocialNetwork {
 public:
  [[nodiscard]] bool IsInitialized() const override { return initialized; }
  // Counts the request and does not call back, so the adapter can learn that the network is up
  // only from IsInitialized, which the test switches by hand.
  void Init(std::function<void()> /*onComplete*/) override { ++inits; }
  void ActivateApp() override {}
  [[nodiscard]] bool IsLoggedIn() const override { return false; }
  void LogInWithReadPermissions(std::vector<std::string> /*permissions*/, LoginAnswer /*onResult*/) override {}
  void LogOut() override {}
  void GraphGet(std::string /*query*/, GraphAnswer /*onResult*/) override {}
  [[nodiscard]] std::string accessToken() const override { return ""; }

  bool initialized = false;
  int inits = 0;
};

TEST(FacebookAnalyticsAdapter, StartsTheNetworkAndDropsWhatComesBeforeIt) {
  const TempFolder folder;
  vendors::AnalyticsFile file(folder / "facebook");
  SlowNetwork network;
  FacebookAnalyticsAdapter adapter(file, network);
  const LogCapture log;

  adapter.Initialize();
  // The network has been asked to start but is not up, so this event is dropped with an error, not
  // kept for later; the file below must not contain it.
  adapter.SendEvent("early", {{"gift", true}});
  network.initialized = true;
  // Finds the network already up, so it must not ask for another start: the count of inits stays
  // at 1.
  adapter.Initialize();
  adapter.SendEvent("late", {{"gift", true}});

  EXPECT_EQ(network.inits, 1);
  EXPECT_THAT(log.errors, ElementsAre("[FacebookAnalyticsAdapter].[SendEvent] FB was not initialized."));
  file.Flush();
  EXPECT_THAT(*ReadFile(folder / "facebook"), AllOf(Not(HasSubstr("early")), HasSubstr("late")));
}

}  // namespace
}  // namespace qf::game
