#include "vendors/analytics.h"

#include <gmock/gmock.h>

#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "game/services/analytics/analytics_extensions.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::ElementsAre;

class AnalyticsTest : public testing::Test {
 protected:
  /// The calls that a service has got under that name.
  [[nodiscard]] std::vector<Json> Sent(const std::string& service, std::string_view name) const {
    std::vector<Json> calls;
    for (const std::string& line :
         Split(ReadFile(game.dataFolder() / "analytics" / (service + ".jsonl")).value(), '\n')) {
      if (auto call = Json::TryParse(line); call && (*call)["name"] == Json(name)) calls.push_back(*call);
    }
    return calls;
  }

  [[nodiscard]] std::string LastParameterNames(std::string_view event) const {
    std::vector<std::string> names;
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
  EXPECT_EQ(Sent("devtodev", "mainInitializationEvent").front()["parameters"]["operationStepName"], Json("Init"));
  EXPECT_TRUE(Sent("facebook", "loadingEvent").empty());
  EXPECT_EQ(Json::Parse(ReadFile(game.dataFolder() / "diagnostics.json").value())["crashUser"],
            Json(game.app().device().id()));
}

TEST_F(AnalyticsTest, EventsHaveTheirParametersInOrder) {
  game.Start();
  auto& analytics = game.Resolve<AnalyticsExtensions>();
  const auto& content = game.Resolve<cranwork::Content>();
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
  for (const auto& [event, names] : cases) EXPECT_EQ(LastParameterNames(event), names);

  const Json gacha = Sent("devtodev", "gachaOpened").at(0)["parameters"];
  EXPECT_EQ(gacha["rewards"], Json("acorns, 2.5 | pearls, 1"));
  EXPECT_EQ(gacha["gachaSubsource"], Json("empty"));
  EXPECT_EQ(gacha.Find("platform"), nullptr);
  EXPECT_THAT(Sent("firebase", "goalEnd").at(0).Dump(), testing::HasSubstr(R"(["goalType","Invalid value"])"));
}

TEST_F(AnalyticsTest, RoutesByKindAndHoldsBackWhatItShould) {
  game.Launch();
  auto& analytics = game.Resolve<AnalyticsExtensions>();
  auto& manager = game.Resolve<AnalyticsManager>();
  analytics.SendEventProgressEvent("before_login", 0, 1);
  analytics.SendUserAuthenticationEvent();
  analytics.SendFailure("lost", "Ferry.Cross");
  manager.SendStartSession({});
  manager.SendEvent(EventKind::FacebookEvent, "spent", {{"valueToSum", 2.5f}, {"gift", true}});
  game.app().preferences().SetInt("HasEnabledDebugger", 1);
  analytics.SendFailure("unheard", "Ferry.Cross");

  EXPECT_TRUE(Sent("firebase", "eventProgress").empty() && Sent("firebase", "debugOpen").empty());
  ASSERT_EQ(Sent("devtodev", "error").size(), 1u);
  EXPECT_EQ(Sent("devtodev", "error")[0]["parameters"]["playerID"], Json("Undefined"));
  EXPECT_EQ(Sent("firebase", "session_begin").size() * 10 + Sent("facebook", "session_begin").size(), 32u);
  EXPECT_EQ(Sent("facebook", "spent").at(0).Dump(),
            R"({"call":"logAppEvent","name":"spent","valueToSum":2.5,"parameters":{"gift":true}})");
}

TEST_F(AnalyticsTest, AnErrorIsCutBetweenCharacters) {
  game.Launch();
  std::string kept = "x";
  for (int i = 1; i < 512; ++i) kept += "é";
  game.Resolve<AnalyticsExtensions>().SendFailure(kept + "é", "Ferry.Cross");
  EXPECT_EQ(Sent("devtodev", "error").at(0)["parameters"]["errorSource"], Json(kept));
}

TEST_F(AnalyticsTest, AnEventForOneServiceCarriesTheDevicesId) {
  game.Launch();
  game.Resolve<AnalyticsExtensions>().SendEventTo(EventKind::FirebaseEvent, "level_complete");
  EXPECT_EQ(LastParameterNames("level_complete"), "userIdentifier");
  EXPECT_TRUE(Sent("devtodev", "level_complete").empty());
}

TEST(AnalyticsFile, KeepsTwoFilesOfBoundedSize) {
  const TempFolder folder;
  vendors::AnalyticsFile file(folder / "calls", 30);
  for (const char* call : {"a", "b", "c", "d", "e"}) file.Call(call, {});
  EXPECT_THAT(Split(*ReadFile(folder / "calls.1") + *ReadFile(folder / "calls"), '\n'),
              ElementsAre(R"({"call":"c"})", R"({"call":"d"})", R"({"call":"e"})", ""));
}

}  // namespace
}  // namespace qf::game
