/*
 * Plays four separate games and gathers from their analytics sinks the parameter names of each
 * catalogue event sent. The sends of all four go into one map, which is then compared with the
 * expected tables in two ways: each send must match a form of its event, and each expected name
 * must have been sent or be excused. A new event, or a change to the order of its parameters,
 * therefore needs its entry in the tables changed too.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/zip_archive.h"
#include "engine/inject/container.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_fair_fixture.h"
#include "game/services/tutorials.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "server/server.h"
#include "support/analytics_sink.h"
#include "support/store_purchases.h"
#include "support/test_game.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/notifications.h"

namespace qf::game {
namespace {

/// Every event of the game's own catalogue, by name, with its parameters in the order sent; a name behind "?" is
/// sent only when its condition holds. An event with two forms lists both.
const std::map<std::string, std::vector<std::vector<std::string>>> kCatalogue{
    {"purchase",
     {{"userIdentifier", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel", "itemName", "revenue",
       "realCurrencyType", "contentID", "playerID", "?itemType", "?itemAmount"}}},
    {"hoverboardAd",
     {{"userIdentifier", "actionName", "contentID", "contentABGroup", "userLevel", "itemName", "?itemAmount",
       "itemMultiplier"}}},
    {"piggyBankInfo",
     {{"userIdentifier", "actionName", "contentID", "contentABGroup", "clientVersion", "platform", "?playerID",
       "userIdentifier", "userLevel", "piggyBankID", "piggyBankLevel", "diamondsCurrent", "diamondsLimit", "productID",
       "rewardID", "?diamondsAdded", "?timeElapsedInMinutes"}}},
    {"ui",
     {{"userIdentifier", "contentABGroup", "clientVersion", "platform", "eventTime", "contentID", "userLevel", "uiName",
       "uiSource", "uiSubsource", "playerID"}}},
    {"eventProgress",
     {{"userIdentifier", "contentABGroup", "clientVersion", "platform", "eventTime", "playerID", "userLevel",
       "contentID", "milestoneComplete"}}},
    {"mementoInfo", {{"userIdentifier", "actionName", "mementoID", "userLevel"}}},
    {"episodeSummary",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "hardBalance", "softBalance", "totalStagesCompleted", "completionTimeInMinutes"}}},
    {"cardsSummary",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "itemName", "itemType", "itemAmount", "itemLevel"}}},
    {"ftue_action",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "goalChainName", "goalChainNumber"}}},
    {"goalBegin",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "goalName", "goalChainName", "goalChainNumber", "goalChainTotalGoals", "goalType", "goalAmount", "goalParameter",
       "contentID"}}},
    {"goalEnd",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "goalName", "goalChainName", "goalChainNumber", "goalChainTotalGoals", "goalType", "goalAmount", "goalParameter",
       "contentID", "completionTimeInMinutes"}}},
    {"generatorEvent",
     {{"userIdentifier", "contentID", "contentABGroup", "userLevel", "actionName", "generatorName", "generatorID"}}},
    {"maxButton",
     {{"userIdentifier", "contentABGroup", "contentID", "playerID", "userLevel", "platform", "actionName",
       "currentFriendsAdder", "eventTime", "clientVersion"}}},
    {"dialogEvent",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "dialogSequenceID", "contentID", "dialogPlotPointID", "dialogScreenID", "dialogTotalScreens"}}},
    {"eventLeaderboardReward",
     {{"userIdentifier", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel", "contentID",
       "rewards"}}},
    {"cashIn",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "cashAmountBase", "cashAmountExp", "cashSource", "contentID"}}},
    {"cashOut",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "cashAmountBase", "cashAmountExp", "currencySource", "contentID"}}},
    {"gachaOpened",
     {{"userIdentifier", "playerID", "contentABGroup", "contentID", "clientVersion", "platform", "eventTime",
       "userLevel", "gachaSource", "gachaSubsource", "rewards"}}},
    {"action",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "userLevel",
       "actionName", "actionSource"}}},
    {"error",
     {{"userIdentifier", "playerID", "contentABGroup", "clientVersion", "platform", "eventTime", "errorSource",
       "errorType", "errorSubtype", "errorReason"}}},
    {"playerData",
     {{"userIdentifier", "playerID", "eventTime", "clientVersion", "deviceID", "deviceModel", "deviceOS", "ipAddress",
       "playerCountry", "playerLanguage", "playerLocale"}}},
    {"eventsInfo",
     {{"userIdentifier", "playerID", "?playerNickname", "clientVersion", "platform", "eventTime", "actionName",
       "groupGuid", "contentID", "eventEdition", "userLevel"},
      {"userIdentifier", "?playerNickname", "playerID", "clientVersion", "platform", "eventTime", "actionName",
       "groupGuid", "contentID", "eventEdition", "rankPosition", "milestoneComplete", "userLevel"}}},
    {"debugOpen", {{"userIdentifier"}}},
    {"specialOfferTriggered",
     {{"userIdentifier", "contentID", "playerID", "clientVersion", "platform", "eventTime", "offerID", "productID",
       "userLevel", "?rewardID"}}},
    {"mainInitializationEvent",
     {{"?userIdentifier", "contentID", "contentABGroup", "operationStepName", "clientVersion", "operationStepAction"}}},
    {"loadingEvent",
     {{"userIdentifier", "clientVersion", "groupName", "operationStep", "operationStepName", "operationStepAction",
       "elapsedTimeInSeconds"}}},
    {"firebaseIntegration",
     {{"userIdentifier", "clientVersion", "platform", "userLevel", "contentABGroup", "firebaseKey", "firebaseValue"}}},
};

/// The currency flows: one name for each currency kind and direction, all with these parameters.
const std::vector<std::string> kFlow{"userIdentifier", "playerID",          "contentABGroup", "clientVersion",
                                     "platform",       "eventTime",         "userLevel",      "currencyAmount",
                                     "currencySource", "currencySubsource", "currencyName",   "currencyBalance",
                                     "contentID"};
// The flows that the runs have to send. A flow missing from this set is still checked for its
// order when it appears, but nothing demands that it appears.
const std::set<std::string> kFlowsSeen{"softCurrencyIn", "softCurrencyOut", "hardCurrencyIn", "cardsIn"};

/// Those that the runs below do not send, and why. One of them that is sent is an excuse gone stale.
const std::map<std::string, std::string> kExpectedMissing{
    {"debugOpen", "it has no parameters of its own, so the catalogue never delivers it"},
    {"firebaseIntegration", "the desktop has no remote prediction service to answer"},
    {"error", "a clean play fails nowhere"},
    {"cashIn", "the catalogue defines it, and no part of the game sends it"},
    {"cashOut", "the catalogue defines it, and no part of the game sends it"},
    {"ftue_action", "the catalogue defines it, and no part of the game sends it"},
};

/// Whether the names sent are those of the form, in its order, with only optional ones left out.
bool SentInOrder(const std::vector<std::string>& sent, const std::vector<std::string>& form) {
  // Counts the sent names matched so far. The form is walked once, and each of its names either
  // takes the next sent one or, if optional, is passed over. A hoverboardAd without itemAmount
  // sends 7 names: the first 6 match, "?itemAmount" meets itemMultiplier and is skipped, and
  // itemMultiplier then matches, which makes 7.
  std::size_t next = 0;
  for (const std::string& each : form) {
    const bool optional = each.starts_with('?');
    const std::string name = optional ? each.substr(1) : each;
    // The bound is tested first, because the sent names may run out before the form does; a
    // required name left over then ends in false.
    if (next < sent.size() && sent[next] == name) {
      ++next;
    } else if (!optional) {
      return false;
    }
  }
  // Names beyond the form, or one that it does not know, leave the count short of the size and so
  // fail the match.
  return next == sent.size();
}

/// Each catalogue event in the folder's sinks, with the parameters' names of every send.
void Collect(TestGame& game, std::map<std::string, std::vector<std::vector<std::string>>>& seen) {
  for (const Json& call : CatalogueCalls(game)) {
    // A call without parameters makes no entry at all, so its event counts as never sent. The
    // lists are appended to, so later games add to what earlier ones sent.
    if (call.Find("parameters")) seen[call["name"].AsString()].push_back(ParameterNames(call));
  }
}

/// Edition 1 of the fair, with a board whose first ten places win pearls, from an hour ago for another two minutes.
void ScheduleTheFair(TestGame& game) {
  // With the lowest stage at 1, a new game can be shown the event without playing on first.
  game.server().Publish("remote_settings.json", R"({"min_stage_to_show_event": 1, "time_to_check_for_new_events": 30,
                                                    "event_leaderboard_reward_enabled": true})");
  Json content = Json::Parse(fixture::kFairContent);
  content.Set("ILeaderboardRewardsData",
              Json::Parse(R"([{"$type": "LeaderboardRewardsData", "_id": "event_fair_board", "contentId": "event_fair",
                               "resource": "PlayersListGold", "position": 10, "rewardIds": ["event_fair_board_pearls"]}])"));
  // The board's prize is appended to the fair's own rewards and the whole list is set again; a
  // list of its own would drop those the fair needs. Its _id has to equal the one in rewardIds
  // above, or the board would point to no reward.
  Json rewards = content["IRewardData"];
  rewards.AsArray().push_back(Json::Parse(R"({"$type": "CurrencyRewardData", "_id": "event_fair_board_pearls",
                                              "_currencyId": "hard_currency", "_min": 10, "_max": 10})"));
  content.Set("IRewardData", rewards);
  // The content and its stage travel in one archive, named after the event that the back end's
  // entry below refers to.
  game.server().Publish("dev/1.0/game_data/event_fair.zip", WriteZip({{"event_fair.json", content.Dump()},
                                                                      {"event_fair_stage.json", fixture::kFairStage}}));
  // The duration is in hours: 1 + 2/60 is 62 minutes. The start lies 60 minutes back on the game's
  // own clock, which leaves 2 minutes to join and play before the edition ends.
  game.server().Publish("backend/events.json",
                        Format(R"([{"Id": 1, "Content": "event_fair", "StartDate": "{0}", "Duration": {1},
                  "Leaderboards": [{"Name": "fair", "Capacity": 50, "AttributeNames": ["currency_amount"]}]}])",
                               ToIso8601(game.clock().UtcNow() - kHour), 1 + 2.0 / 60));
}

// The game's runs report every event of the catalogue that their systems send, each with its parameters in the
// catalogue's order: a run with the lessons to the second stage, with real money spent and a notice opened, a run
// to the starter event, which is entered, and one that catches the floating reward, multiplies it and replays the
// first memento, and one that joins an edition of the back end with a board and collects its prizes at its end.
TEST(AnalyticsCatalogueTest, TheRunsSendEveryEventInTheCataloguesOrder) {
  // Filled by all four runs. Each game lives in a block of its own and is gone before the next
  // begins, so its sends have to be collected at the end of its block.
  std::map<std::string, std::vector<std::vector<std::string>>> seen;
  {
    TestGame game;
    game.lessons = true;
    game.Start();
    game.Run("play stage 2");
    game.Run("play 120");
    BuyAPearlBundle(game);
    game.Run("pause");
    // Read after the pause, which is when the run expects notices to be scheduled.
    const auto& notices = game.app().container().Resolve<vendors::DesktopNotifications>().Scheduled();
    // Stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(notices.empty());
    game.Run("open " + ToText(notices.front().id));
    Collect(game, seen);
  }
  {
    TestGame game;
    game.Start();
    game.Run("play stage 5");
    game.Run("wait 2");
    game.Run("tap eventBalloon_event_local");
    game.Run("until node EventRewardScreen/confirm");
    game.Run("tap EventRewardScreen/confirm");
    game.Run("wait 6");
    game.Run("start");
    game.Run("play 60");
    Collect(game, seen);
  }
  {
    TestGame game;
    game.lessons = true;
    // Every catch offers the advert, so that the run does not hang on the draw.
    Json settings = Json::Parse(game.server().Read("remote_settings.json").value_or("{}"));
    // Three keys are changed in the settings already published, or in an empty object if there are
    // none, so that the other settings keep their values. With the chance of an advert at 100 and
    // that of a paid reward at 0, the multiply button leads to the advert that is closed below.
    settings.Set("hoverboard_reward_ad_chance", Json(100));
    settings.Set("hoverboard_paid_reward_chance", Json(0));
    settings.Set("hoverboard_reward_max_time", Json(60));
    // Published before the start, so that the game begins with these values.
    game.server().Publish("remote_settings.json", settings.Dump());
    game.Start();
    game.Run("play stage 2");
    game.Run("play 90");
    // The reward flies only over a town that nothing covers: the player plays on through a scene or a screen begun.
    const auto isClear = [&] {
      // The services are asked anew at each call, as the answer changes while the game plays on. A
      // queued scene counts as well as a playing one, for it would cover the town a moment later.
      const auto& story = game.Resolve<IStoryActivity>();
      return !story.IsPlaying() && !story.HasQueuedSequences() && !game.Resolve<ScreenManager>().AnyScreenShown() &&
             !game.Resolve<ITutorialManager>().HasActiveTutorial() && !game.Resolve<FeedbackManager>().IsPlaying();
    };
    // A new stage's town stands clear for a moment before its opening scene begins.
    for (int i = 0; i < 240; ++i) {
      if (isClear()) {
        // A clear town is believed only if it is still clear after 2 seconds. If a scene has begun
        // meanwhile, the loop plays on and tries again.
        game.Run("wait 2");
        if (isClear()) break;
      }
      // Playing on is what moves scenes and lessons forward. 240 rounds of half a second allow 120
      // seconds of play, besides the waits.
      game.Run("play 0.5");
    }
    // The loop can also end by running out of rounds, so the state is asserted before the commands
    // that depend on it.
    ASSERT_TRUE(isClear());
    // The order matters: the reward is caught, multiplied and its advert closed before the
    // mementos tab is opened, since the advert would otherwise lie over it. The memento is that of
    // the first stage, which the play to stage 2 has completed.
    for (const char* command : {"until node floatingReward/catch", "wait 2", "tap floatingReward/catch",
                                "until screen MultiplyRewardScreen", "wait 1", "tap MultiplyRewardScreen/multiply",
                                "until node houseAdvert/close", "wait 6", "tap houseAdvert/close", "wait 1",
                                "tap mementosTab", "wait 1", "tap stage_001", "tap attic/details/watch", "wait 2"}) {
      game.Run(command);
    }
    Collect(game, seen);
  }
  {
    TestGame game;
    // The edition's 2 minutes count from here, so the start, the nickname and the joining all have
    // to fit into them.
    ScheduleTheFair(game);
    game.Start();
    Lifetime named;
    // The name is set before the board is joined, so that the reports of joining and finishing can
    // carry the optional playerNickname.
    ASSERT_TRUE(game.Await(game.Resolve<veltrane::VeltraneSDK>().player().UpdateNickname(named, "Tobin")));
    game.Run("wait 1");
    auto& events = *game.Find<ContentEventManager>();
    // Asks the server at once instead of waiting for the next regular check.
    events.CheckServerNow();
    // Each round waits half a second, so the check gets up to 10 seconds. Running out is no
    // failure in itself: the first command below goes on waiting for the balloon.
    for (int second = 0; second < 20 && events.isCheckingServer(); ++second) game.Run("wait 0.5");
    // The wait of 130 seconds outlasts the 2 minutes left, so the edition ends while the player is
    // in it. The two rounds with gotIt that follow then take the player through the screens shown
    // after the end.
    for (const char* command :
         {"until node eventBalloon_event_fair", "tap eventBalloon_event_fair", "until node EventRewardScreen/confirm",
          "tap EventRewardScreen/confirm", "wait 3", "until scene Game", "start", "wait 130",
          "until node EventRewardScreen/gotIt", "tap EventRewardScreen/gotIt", "wait 3", "until scene Game", "start",
          "until node EventRewardScreen/gotIt", "tap EventRewardScreen/gotIt", "wait 3"}) {
      game.Run(command);
    }
    Collect(game, seen);
  }

  for (const auto& [name, sends] : seen) {
    // Flows are known by their endings, so a currency kind that the tables do not name is checked
    // too. The catalogue is looked up first, so cashIn, which also ends in "In", would be held to
    // its own form and not to kFlow.
    const bool flow =
        name.ends_with("In") || name.ends_with("Out") || name.ends_with("InEvent") || name.ends_with("OutEvent");
    const auto found = kCatalogue.find(name);
    // Anything else in the sinks is neither a catalogue event nor a flow and is passed over.
    if (found == kCatalogue.end() && !flow) continue;
    const std::vector<std::vector<std::string>> forms =
        found != kCatalogue.end() ? found->second : std::vector<std::vector<std::string>>{kFlow};
    for (const auto& sent : sends) {
      // One matching form is enough. The two of eventsInfo differ in where the nickname stands:
      // after playerID in the first, before it in the second.
      EXPECT_TRUE(std::ranges::any_of(forms, [&](const auto& form) { return SentInOrder(sent, form); }))
          << name << ": " << Join(sent, ", ");
    }
  }
  std::vector<std::string> unexplained;
  std::vector<std::string> stale;
  // The flows have no entries in the catalogue, so the expected ones are put in here and the
  // catalogue's names are added to them.
  std::set<std::string> names(kFlowsSeen);
  for (const auto& [name, forms] : kCatalogue) names.insert(name);
  for (const std::string& name : names) {
    const bool sent = seen.contains(name);
    // The excuses work both ways: a missing event needs one, and an event that was sent must not
    // have one. Once a run begins to send cashOut, say, its line in kExpectedMissing has to go.
    if (!sent && !kExpectedMissing.contains(name)) unexplained.push_back(name);
    if (sent && kExpectedMissing.contains(name)) stale.push_back(name);
  }
  // The names are gathered first and compared with an empty list, so that one failure shows all of
  // them together.
  EXPECT_THAT(unexplained, testing::IsEmpty()) << "never sent";
  EXPECT_THAT(stale, testing::IsEmpty()) << "sent, though excused";
}

}  // namespace
}  // namespace qf::game
