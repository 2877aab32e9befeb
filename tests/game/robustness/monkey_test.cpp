#include "game/robustness/monkey.h"

#include <gmock/gmock.h>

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

/// A new player meets chance for that many moves, and then plays on as the driver's player does.
void Survive(std::uint64_t seed, int moves) {
  TestGame game;
  game.lessons = true;
  game.Start();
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
}

class MonkeyTest : public testing::TestWithParam<int> {};

TEST_P(MonkeyTest, ChanceNeitherBreaksNorLocksTheGame) { Survive(GetParam(), 150); }

INSTANTIATE_TEST_SUITE_P(Seed, MonkeyTest, testing::Values(1, 2, 3, 4, 5));

/// The long run, which only runs when asked for:
///     MONKEY_SEEDS=20 MONKEY_MOVES=400 test_game --gtest_also_run_disabled_tests --gtest_filter='*LongMonkey*'
TEST(LongMonkeyTest, DISABLED_ManySeeds) {
  const auto setting = [](const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
  };
  const int first = setting("MONKEY_FIRST_SEED", 100);
  for (int seed = first; seed < first + setting("MONKEY_SEEDS", 10); ++seed) {
    SCOPED_TRACE(Format("seed {0}", seed));
    Survive(seed, setting("MONKEY_MOVES", 400));
  }
}

}  // namespace
}  // namespace qf::game
