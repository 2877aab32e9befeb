#include "game/robustness/monkey.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "base/format.h"

namespace qf::game {
namespace {

/// Units bought so far, with the stage they were bought in.
std::pair<std::string, std::int64_t> Holdings(TestGame& game) {
  const Json state = game.State();
  std::int64_t units = 0;
  for (const Json& generator : state["generators"].AsArray()) units += generator["units"].AsInteger();
  return {state["stage"].AsString(), units};
}

/// Where chance takes over: a new player, or one who has played to the fifth stage, where the starter event is
/// offered, and who may have gone into it.
enum class From { kNewPlayer, kEventOffered, kInsideTheEvent };

void Reach(TestGame& game, From from) {
  game.Start();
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

/// The player meets chance for that many moves, and then plays on as the driver's player does.
void Survive(std::uint64_t seed, int moves, From from = From::kNewPlayer) {
  TestGame game;
  game.lessons = true;
  ASSERT_NO_FATAL_FAILURE(Reach(game, from));
  Monkey monkey(game, seed);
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
  // A sign-in that chance cancels is the player's own choice, which the account logs as an error all the same.
  std::erase_if(game.log.errors, [](const std::string& error) {
    return error.find("The user canceled the authorization attempt") != std::string::npos;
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

/// The long run, which only runs when asked for; one seed in three starts where the event is offered, and one in
/// three inside it. `MONKEY_MET=1` prints where each seed went.
///     MONKEY_SEEDS=20 MONKEY_MOVES=400 test_game --gtest_also_run_disabled_tests --gtest_filter='*LongMonkey*'
TEST(LongMonkeyTest, DISABLED_ManySeeds) {
  const auto setting = [](const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
  };
  const int first = setting("MONKEY_FIRST_SEED", 100);
  for (int seed = first; seed < first + setting("MONKEY_SEEDS", 10); ++seed) {
    SCOPED_TRACE(Format("seed {0}", seed));
    Survive(seed, setting("MONKEY_MOVES", 400), static_cast<From>(seed % 3));
  }
}

}  // namespace
}  // namespace qf::game
