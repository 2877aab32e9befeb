/*
 * Pins the exact numbers that a seed gives, since rewards are calculated from them, and the odds
 * of the weighted pick.
 */
#include "cranwork/progression/seeded_random.h"

#include <gmock/gmock.h>

namespace qf::cranwork {
namespace {

using testing::ElementsAre;

std::array<std::int32_t, 3> FirstDraws(std::int32_t seed) {
  SeededRandom random(seed);
  return {random.Next(), random.Next(), random.Next()};
}

TEST(SeededRandomTest, GivesTheKnownSequences) {
  EXPECT_THAT(FirstDraws(0), ElementsAre(1559595546, 1755192844, 1649316166));
  EXPECT_THAT(FirstDraws(2'000'000'000), ElementsAre(224431583, 2141996799, 1553033465));
  // The sign of a seed is ignored. INT32_MIN has no positive counterpart and counts as INT32_MAX.
  EXPECT_EQ(FirstDraws(-7), FirstDraws(7));
  EXPECT_EQ(FirstDraws(INT32_MIN), FirstDraws(INT32_MAX));
  EXPECT_EQ(SeededRandom(0).Next(10, 110), 82);
}

TEST(SeededRandomTest, TheWeightedPickGivesTheFirstElementOneExtraChance) {
  int firstWins = 0;
  for (int seed = 0; seed < 600; ++seed) {
    // With the extra chance the weights 0 and 5 act as 1 and 5, so the first wins about 600 / 6 =
    // 100 times.
    firstWins += GetRandomWeightedIndex(std::array{0, 5}, seed) == 0u;
    EXPECT_EQ(GetRandomWeightedIndex(std::array{5, 0}, seed), 0u);
  }
  EXPECT_NEAR(firstWins, 100, 15);
  EXPECT_EQ(GetRandomWeightedIndex({}, 1), std::nullopt);
}

}  // namespace
}  // namespace qf::cranwork
