#include "game/analytics/game_scene_analytics_listener.h"

#include <gmock/gmock.h>

#include "base/fields.h"
#include "base/files.h"
#include "base/json.h"
#include "base/text.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/sequence_data.h"
#include "cranwork/story/story_events.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/services/analytics/signals.h"
#include "game/services/prefs_manager.h"
#include "game/store/special_offer.h"
#include "game/store/store_manager.h"
#include "support/analytics_sink.h"
#include "support/store_purchases.h"
#include "support/test_game.h"
#include "vendors/stand_in_sheet.h"
#include "vendors/tracking.h"

namespace qf::game {
namespace {

/// The parameters' names of each event of that name that the game's own catalogue has reported so far.
std::vector<std::vector<std::string>> Reported(TestGame& game, std::string_view name) {
  std::vector<std::vector<std::string>> reports;
  for (const Json& call : CatalogueCalls(game)) {
    if (call["name"].AsString() == name) reports.push_back(ParameterNames(call));
  }
  return reports;
}

// Joining a board and claiming its prizes are each reported, the nickname in its own place in each.
TEST(GameSceneAnalyticsListenerTest, ReportsTheBoardsJoinedAndFinished) {
  TestGame game;
  game.Start();
  game.app().signalBus().Fire(OnLeaderboardJoinedSignal{"event_x", 3, "board_1"});
  game.app().signalBus().Fire(OnLeaderboardFinishedSignal{"event_x", "board_1", 3, 7, 2});
  game.Run("wait 1");
  const std::vector<std::string> joined{"userIdentifier", "playerID",     "playerNickname", "clientVersion",
                                        "platform",       "eventTime",    "actionName",     "groupGuid",
                                        "contentID",      "eventEdition", "userLevel"};
  const std::vector<std::string> finished{"userIdentifier", "playerNickname", "playerID",     "clientVersion",
                                          "platform",       "eventTime",      "actionName",   "groupGuid",
                                          "contentID",      "eventEdition",   "rankPosition", "milestoneComplete",
                                          "userLevel"};
  const auto reports = Reported(game, "eventsInfo");
  const auto withoutNickname = [](std::vector<std::string> names) {
    std::erase(names, "playerNickname");
    return names;
  };
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_THAT(withoutNickname(reports[0]), testing::ElementsAreArray(withoutNickname(joined)));
  EXPECT_THAT(withoutNickname(reports[1]), testing::ElementsAreArray(withoutNickname(finished)));
}

// What a report cannot find is not read, and nothing fails: a frame beyond its scene's list is not reported, and a
// currency that the content does not have is reported without a balance.
TEST(GameSceneAnalyticsListenerTest, LeavesOutTheReportsOfWhatIsMissing) {
  TestGame game;
  game.Start();
  game.Run("wait 1");
  const auto dialogs = Reported(game, "dialogEvent").size();
  auto& events = game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::IEventManager>();
  events.Send<cranwork::PlotPointSequenceProgressEvent>(std::make_shared<cranwork::PlotPointSequenceData>());
  game.app().signalBus().Fire(OnAnalyticsSourceSignal{{"no_such_currency", 5, AnalyticsItemType::Store, "x"}});
  game.Run("wait 1");
  EXPECT_EQ(Reported(game, "dialogEvent").size(), dialogs);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
  EXPECT_EQ(game.State()["scene"], "Game");
}

// A reward that the game does not know, of a target or of an offer bought, or a target without one, is not
// reported, and nothing fails.
TEST(GameSceneAnalyticsListenerTest, LeavesOutTheReportOfARewardThatIsMissing) {
  TestGame game;
  game.Start();
  auto& framework = game.Resolve<cranwork::DependencyContainer>();
  bool hit = false;
  for (const auto& generator : framework.Resolve<cranwork::Content>().currentStage()->generatorEntities()) {
    auto* target = const_cast<cranwork::GeneratorUnitTargetData*>(
        generator->generatorUnitTargetSequence().GetGeneratorUnitTarget(0));
    if (!target || target->_rewardId.empty()) continue;
    const std::string kept = target->_rewardId;
    for (const std::string rewardId : {"no_such_reward", ""}) {
      SCOPED_TRACE(rewardId);
      target->_rewardId = rewardId;
      framework.Resolve<cranwork::IEventManager>().Send<cranwork::GeneratorUnitTargetHitEvent>(generator, 0, 1);
      game.Run("wait 0.5");
      EXPECT_THAT(Reported(game, "gachaOpened"), testing::IsEmpty());
    }
    target->_rewardId = kept;
    hit = true;
    break;
  }
  ASSERT_TRUE(hit) << "a target with a reward";

  // An offer bought whose reward is unknown grants nothing, and reports nothing.
  const auto offer =
      std::dynamic_pointer_cast<SpecialOffer>(game.Resolve<IStoreManager>().Offers().WithID("promo_offer_season_04"));
  ASSERT_TRUE(offer);
  auto& rewardIds = const_cast<std::vector<std::string>&>(offer->rewardIds());
  const auto keptIds = std::exchange(rewardIds, {"no_such_reward"});
  const auto flows = Reported(game, "hardCurrencyIn").size() + Reported(game, "softCurrencyIn").size();
  offer->ClaimRewards();
  game.Run("wait 0.5");
  rewardIds = keptIds;
  EXPECT_EQ(Reported(game, "hardCurrencyIn").size() + Reported(game, "softCurrencyIn").size(), flows);
  EXPECT_THAT(game.log.errors, testing::Each(testing::HasSubstr("no_such_reward")));
  game.log.errors.clear();
  EXPECT_EQ(game.State()["scene"], "Game");
}

// The reward of a target reached is drawn for its report with a seed of its own: the game's next draw is the one
// it would have been without the report.
TEST(GameSceneAnalyticsListenerTest, AReportDrawsNothingOfTheGamesChance) {
  const auto nextSeed = [](bool report) {
    TestGame game;
    game.Start();
    auto& framework = game.Resolve<cranwork::DependencyContainer>();
    if (report) {
      for (const auto& generator : framework.Resolve<cranwork::Content>().currentStage()->generatorEntities()) {
        const auto* target = generator->generatorUnitTargetSequence().GetGeneratorUnitTarget(0);
        if (!target || target->_rewardId.empty()) continue;
        framework.Resolve<cranwork::IEventManager>().Send<cranwork::GeneratorUnitTargetHitEvent>(generator, 0, 1);
        break;
      }
      EXPECT_EQ(Reported(game, "gachaOpened").size(), 1U) << "a target with a reward is reported";
    }
    return framework.Resolve<cranwork::RewardManager>().NextSeed();
  };
  EXPECT_EQ(nextSeed(true), nextSeed(false));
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

/// GameAnalytics' calls of that kind so far.
std::vector<Json> GameAnalyticsCalls(TestGame& game, std::string_view kind) {
  std::vector<Json> calls;
  for (const std::string& line : Split(AnalyticsText(game, "game_analytics"), '\n')) {
    auto call = Json::TryParse(line);
    if (call && (*call)["call"] == Json(kind)) calls.push_back(std::move(*call));
  }
  return calls;
}

// On iOS the phone asks once whether the game may track the player, and the answer is reported as the player gave
// it; a later start asks nothing and reports nothing. Elsewhere nothing is asked.
TEST(GameSceneAnalyticsListenerTest, ReportsTheAnswerToThePhonesQuestionOfTracking) {
  for (const bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    TestGame game;
    game.platform = Platform::IOS;
    game.Launch();
    game.Run("until node acceptConsent");
    game.Run("tap acceptConsent");
    game.Run("until node TrackingSheet/allow");
    game.Run(allow ? "tap TrackingSheet/allow" : "tap TrackingSheet/deny");
    game.Start();
    const auto answers = [&game] {
      std::vector<std::string> names;
      for (const Json& call : CatalogueCalls(game)) {
        const std::string text = call.Dump();
        if (call["name"] == Json("ui") && Contains(text, "_idfa")) names.push_back(text);
      }
      return names;
    };
    ASSERT_EQ(answers().size(), 1U);
    EXPECT_THAT(answers().front(), testing::HasSubstr(allow ? "\"accepted_idfa\"" : "\"rejected_idfa\""));
    EXPECT_THAT(answers().front(), testing::HasSubstr("\"IDFAScreen\""));
    EXPECT_TRUE(std::ranges::any_of(GameAnalyticsCalls(game, "design"), [](const Json& design) {
      return Contains(design["name"].AsString(), ":screen_closed:") &&
             Contains(design["name"].AsString(), "IDFAScreen");
    }));

    game.Restart();
    game.Run("wait 1");
    EXPECT_EQ(game.Find<vendors::StandInSheet>(), nullptr);
    EXPECT_EQ(answers().size(), 1U);
    EXPECT_EQ(game.app().container().Resolve<vendors::ITrackingAuthorization>().status(),
              allow ? vendors::TrackingAuthorization::Authorized : vendors::TrackingAuthorization::Denied);
  }
  TestGame android;
  android.Start();
  android.Run("wait 1");
  EXPECT_EQ(android.Find<vendors::StandInSheet>(), nullptr);
  EXPECT_EQ(android.app().container().Resolve<vendors::ITrackingAuthorization>().status(),
            vendors::TrackingAuthorization::NotDetermined);
}

// Each purchase is told to attribution with its price, and a device with the debug panel tells it nothing.
TEST(GameSceneAnalyticsListenerTest, TellsAttributionOfEachPurchase) {
  for (const bool debugger : {false, true}) {
    SCOPED_TRACE(debugger);
    TestGame game;
    if (debugger) game.server().Publish("backend/debuggers.json", R"(["*"])");
    game.Start();
    BuyAPearlBundle(game);
    BuyAPearlBundle(game);
    const auto told = Json::TryParse(ReadFile(game.dataFolder() / "attribution.json").value_or(""));
    const std::int64_t purchases =
        told && (*told)["inAppPurchases"].isInteger() ? (*told)["inAppPurchases"].AsInteger() : 0;
    EXPECT_EQ(purchases, debugger ? 0 : 2);
    if (!debugger) EXPECT_GT((*told)["inAppRevenue"]["USD"].AsDouble(), 0);
  }
}

// The end of an offer is reported only when it is handed over, for the content given; a log line goes as an error
// event of its level.
TEST(GameSceneAnalyticsListenerTest, ReportsAnOffersEndAndALogLineWhenHandedThem) {
  TestGame game;
  game.Start();
  auto& listener = game.Resolve<GameSceneAnalyticsListener>();
  auto& framework = game.Resolve<cranwork::DependencyContainer>();
  const auto& content = framework.Resolve<cranwork::Content>();
  const auto offer =
      std::dynamic_pointer_cast<SpecialOffer>(game.Resolve<IStoreManager>().Offers().WithID("promo_offer_season_04"));
  ASSERT_TRUE(offer);
  const auto finishes = [&game] {
    return std::ranges::count_if(GameAnalyticsCalls(game, "design"), [](const Json& design) {
      return Contains(design["name"].AsString(), ":special_offer:finish:");
    });
  };
  const Subscription handing = framework.Resolve<cranwork::IEventManager>().Subscribe<SpecialOfferEndedEvent>(
      [&](const SpecialOfferEndedEvent& ended) { listener.OnSpecialOfferFinishEvent(ended, content); });
  offer->EndSpecialOffer();
  const auto designs = GameAnalyticsCalls(game, "design");
  EXPECT_EQ(finishes(), 1);
  const std::string named = content.contentData().id() + ":" + content.currentStageId() + ":special_offer:finish:";
  EXPECT_TRUE(std::ranges::any_of(designs, [&](const Json& design) {
    const std::string& name = design["name"].AsString();
    return name.starts_with(named) && Contains(name, offer->staticDataId()) && name.ends_with(":");
  }));

  listener.SendLogEvent(AnalyticsLogLevel::Critical, "Something broke");
  const auto errors = GameAnalyticsCalls(game, "error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back()["message"], Json("Something broke"));
  EXPECT_EQ(errors.back()["severity"], ToJson(AnalyticsLogLevel::Critical));
}

// The user properties' dates keep the 12-hour hour without a marker, which the services' records rely on.
TEST(GameSceneAnalyticsListenerTest, WritesUserPropertyDatesOnTheTwelveHourClock) {
  EXPECT_EQ(GameSceneAnalyticsListener::UserPropertyDate(FromCivil({2024, 3, 9, 13, 5, 7})), "2024-03-09 01:05:07");
  EXPECT_EQ(GameSceneAnalyticsListener::UserPropertyDate(FromCivil({2024, 3, 9, 0, 0, 0})), "2024-03-09 12:00:00");
}

}  // namespace
}  // namespace qf::game
