#include "game/robustness/monkey.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "base/format.h"
#include "base/time.h"
#include "engine/assets/zip_archive.h"
#include "engine/drive/driver.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_fair_fixture.h"
#include "server/server.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

/// Units bought so far, with the stage they were bought in.
std::pair<std::string, std::int64_t> Holdings(TestGame& game) {
  const Json state = game.State();
  std::int64_t units = 0;
  for (const Json& generator : state["generators"].AsArray()) units += generator["units"].AsInteger();
  return {state["stage"].AsString(), units};
}

/// Where chance takes over: a new player; one who has played to the fifth stage, where the starter event is
/// offered, and who may have gone into it; or a new player to whom the back end offers an edition of the fair, with
/// its board, for the next eight hours, and who may have gone into it, and opened the board from its tab.
enum class From { kNewPlayer, kEventOffered, kInsideTheEvent, kFairOffered, kInsideTheFair };
constexpr int kStarts = 5;

/// Serves these remote settings over those served so far.
void Configure(TestGame& game, std::string_view settings) {
  Json served = Json::Parse(game.server().Read("remote_settings.json").value_or("{}"));
  const Json added = Json::Parse(settings);
  for (const auto& [name, value] : added.AsObject()) served.Set(name, value);
  game.server().Publish("remote_settings.json", served.Dump());
}

void OfferTheFair(TestGame& game) {
  Configure(game, R"({"min_stage_to_show_event": 1, "time_to_check_for_new_events": 30,
                      "event_leaderboard_reward_enabled": true, "starter_event_enabled": false})");
  game.server().Publish("dev/1.0/game_data/event_fair.zip", WriteZip({{"event_fair.json", fixture::kFairContent},
                                                                      {"event_fair_stage.json", fixture::kFairStage}}));
  game.server().Publish("backend/events.json",
                        Format(R"([{"Id": 1, "Content": "event_fair", "StartDate": "{0}", "Duration": 9,
                                    "Leaderboards": [{"Name": "fair", "Capacity": 50,
                                                      "AttributeNames": ["currency_amount"]}]}])",
                               ToIso8601(game.clock().UtcNow() - kHour)));
}

/// `named` holds the nickname's answer, for the fair's board.
void Reach(TestGame& game, From from, Lifetime& named) {
  const bool fair = from == From::kFairOffered || from == From::kInsideTheFair;
  if (fair) OfferTheFair(game);
  game.Start();
  if (fair) {
    game.Resolve<veltrane::VeltraneSDK>().player().UpdateNickname(named, "Tobin");
    game.Run("wait 1");
    auto& events = *game.Find<ContentEventManager>();
    if (events.balloons().empty()) events.CheckServerNow();
    for (int second = 0; second < 20 && events.isCheckingServer(); ++second) game.Run("wait 0.5");
    // Its balloon shows once the first lessons let the dock show.
    ASSERT_EQ(events.balloons().size(), 1u);
    if (from == From::kFairOffered) return;
    // The player goes through the first lessons, and back to the town, where the balloon is.
    game.Run("play 40");
    for (int screen = 0; screen < 5 && !game.State()["screens"].AsArray().empty(); ++screen) game.Run("back");
    for (const char* command :
         {"until node eventBalloon_event_fair", "tap eventBalloon_event_fair", "until node EventRewardScreen/confirm",
          "tap EventRewardScreen/confirm", "wait 6", "start", "until node leaderboardTab", "tap leaderboardTab",
          "until screen UILeaderboardScreen"}) {
      game.Run(command);
    }
    ASSERT_EQ(game.State()["content"].AsString(), "event_fair");
    return;
  }
  if (from == From::kNewPlayer) return;
  game.Run("play stage 5");
  game.Run("wait 2");
  if (from == From::kEventOffered) return;
  for (const char* command : {"tap eventBalloon_event_local", "until node EventRewardScreen/confirm",
                              "tap EventRewardScreen/confirm", "wait 6", "start"}) {
    game.Run(command);
  }
  ASSERT_EQ(game.State()["content"].AsString(), "event_local");
}

/// What a generous back end has for the player, so that chance also meets the screens of what it sends: letters in
/// the inbox, one with gifts, and a parcel that crosses the town often, from the first stage on, and asks to be
/// doubled by an advert.
void BeGenerous(TestGame& game) {
  game.server().Publish("backend/messages.json", R"([
    {"Id": "gifts", "Title": "For you", "Msg": "Keep them all", "AvailableDate": "2020-01-01T00:00:00Z", "Gifts": [
      {"m_type": 1, "m_giftableId": "hard_currency", "m_amount": 25},
      {"m_type": 2, "m_giftableId": "reward_trunk_silver", "m_amount": 1}]},
    {"Id": "news", "Title": "News", "Msg": "The fair comes soon", "AvailableDate": "2020-01-01T00:00:00Z",
     "Gifts": []}])");
  Configure(game, R"({"hoverboard_reward_unlock_stage": 1, "hoverboard_reward_min_time": 15,
                      "hoverboard_reward_max_time": 40, "hoverboard_reward_ad_chance": 70})");
}

/// The player meets chance for that many moves, and then plays on as the driver's player does. Odd seeds meet a
/// generous back end.
void Survive(std::uint64_t seed, int moves, From from = From::kNewPlayer) {
  TestGame game;
  game.lessons = true;
  Lifetime named;
  if (seed % 2 == 1) BeGenerous(game);
  ASSERT_NO_FATAL_FAILURE(Reach(game, from, named));
  Monkey monkey(game, seed,
                from == From::kFairOffered || from == From::kInsideTheFair
                    ? std::vector<std::string>{"eventBalloon_event_fair", "leaderboardTab"}
                    : std::vector<std::string>{});
  monkey.Play(moves);

  SCOPED_TRACE(monkey.History());
  if (game.app().isQuitRequested()) game.Restart();
  const auto before = Holdings(game);
  const auto hasBought = [&] {
    const auto now = Holdings(game);
    return now.first != before.first || now.second > before.second;
  };
  // Late in a stage, the player saves up for minutes.
  for (int spell = 0; spell < 3 && !hasBought(); ++spell) ASSERT_NO_THROW(game.Run("play 120"));
  EXPECT_TRUE(hasBought()) << "Nothing was bought in " << before.first << ": " << game.State().Dump();
  // A player held away from the town for longer than its patience says where.
  if (!hasBought()) EXPECT_NO_THROW(game.Run(Format("play {0}", Driver::kPatienceSeconds + 10)));
  // A sign-in that chance cancels is the player's own choice, which the account logs as an error all the same.
  // The fair brings no texts of its own.
  std::erase_if(game.log.errors, [](const std::string& error) {
    return error.find("The user canceled the authorization attempt") != std::string::npos ||
           (error.starts_with("[I18N.Get]: No text for the key") && error.find("event_fair") != std::string::npos);
  });
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
  if (std::getenv("MONKEY_MET")) {
    std::string met;
    for (const std::string& place : monkey.met) met += " " + place;
    std::printf("seed %d from %d, %d restarts, met:%s\n", static_cast<int>(seed), static_cast<int>(from),
                monkey.restarts, met.c_str());
  }
}

class MonkeyTest : public testing::TestWithParam<int> {};

TEST_P(MonkeyTest, ChanceNeitherBreaksNorLocksTheGame) { Survive(GetParam(), 150); }

INSTANTIATE_TEST_SUITE_P(Seed, MonkeyTest, testing::Values(1, 2, 3, 4, 5));

// The fifth stage offers the starter event: chance meets its balloon, its screens and its town.
TEST(EventMonkeyTest, ChanceNeitherBreaksNorLocksTheEvent) { Survive(6, 150, From::kEventOffered); }

TEST(EventMonkeyTest, ChanceNeitherBreaksNorLocksTheEventsTown) { Survive(7, 150, From::kInsideTheEvent); }

// An edition of the back end, with its board, its end and its prizes.
TEST(EventMonkeyTest, ChanceNeitherBreaksNorLocksAnEventWithABoard) { Survive(8, 150, From::kFairOffered); }

TEST(EventMonkeyTest, ChanceNeitherBreaksNorLocksTheBoardOfAnEvent) { Survive(10, 150, From::kInsideTheFair); }

/// The long run, which only runs when asked for; of each five seeds, one starts as a new player, one where the
/// starter event is offered, one inside it, one with the fair offered and one inside the fair. `MONKEY_MET=1` prints
/// where each seed went.
///     MONKEY_SEEDS=20 MONKEY_MOVES=400 test_game --gtest_also_run_disabled_tests --gtest_filter='*LongMonkey*'
TEST(LongMonkeyTest, DISABLED_ManySeeds) {
  const auto setting = [](const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
  };
  const int first = setting("MONKEY_FIRST_SEED", 100);
  for (int seed = first; seed < first + setting("MONKEY_SEEDS", 10); ++seed) {
    SCOPED_TRACE(Format("seed {0}", seed));
    Survive(seed, setting("MONKEY_MOVES", 400), static_cast<From>(seed % kStarts));
  }
}

}  // namespace
}  // namespace qf::game
