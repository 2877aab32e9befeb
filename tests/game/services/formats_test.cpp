/*
 * Pins down the display texts of amounts and durations, the collection helpers and the statistics
 * of named benchmarks. The formatting tests are tables in which each row holds an input and the
 * exact text expected for it. Where chance or time would blur a result, the tests supply a source
 * that answers its lower bound and a clock advanced by hand, so that orders and milliseconds can
 * be compared exactly.
 */
#include "game/services/formats.h"

#include <gmock/gmock.h>

#include "cranwork/progression/seeded_random.h"
#include "game/services/benchmark_manager.h"
#include "game/services/collections.h"
#include "support/log_capture.h"

namespace qf::game {
namespace {

using Amounts = std::initializer_list<std::pair<double, const char*>>;

TEST(Formats, Amounts) {
  // Below 1000 an amount is rounded to a whole number, yet 0.979 still shows 0. From 1000 on it is
  // cut to two decimals: 1239.9 is 1.2399K and shows 1.23K. The letter pairs start with aa at 1e15
  // and go up by a factor of 1000, so az is 1e90 and ba is 1e93. Infinity shows as the largest
  // double, about 1.7976e308, and NaN as 0.
  for (const auto& [value, text] : Amounts{{-5, "0"},
                                           {0.979, "0"},
                                           {0.98, "1"},
                                           {2.5, "3"},
                                           {999.999, "1000"},
                                           {1000, "1.00K"},
                                           {1239.9, "1.23K"},
                                           {999'999, "999.99K"},
                                           {1e6, "1.00M"},
                                           {1e9, "1.00B"},
                                           {1e15, "1.00aa"},
                                           {2.5e15, "2.50aa"},
                                           {1e18, "1.00ab"},
                                           {3.7e22, "37.00ac"},
                                           {2.005e90, "2.00az"},
                                           {2.505e93, "2.50ba"},
                                           {INFINITY, "179.76dt"},
                                           {NAN, "0"}}) {
    EXPECT_EQ(ToDisplayableString(value), text);
  }
  // With the second argument set, K and B are not used: 999'999 is written out and 5e9 is counted
  // in millions.
  for (const auto& [value, text] : Amounts{{999'999, "999999"}, {2.5e6, "2.50M"}, {5e9, "5000.00M"}, {1e12, "1.00T"}}) {
    EXPECT_EQ(ToDisplayableString(value, true), text);
  }
  for (const auto& [value, text] : Amounts{{3, "3"}, {3.5, "3.50"}, {12.34, "12.34"}, {0.99, "0.99"}}) {
    EXPECT_EQ(ToDisplayableString(value, false, true), text);
  }
  EXPECT_EQ(ToDisplayableStringCeil(1.2), "2");
  EXPECT_EQ(ToDisplayableStringFloor(1999.9), "1.99K");
}

TEST(Formats, Durations) {
  struct Case {
    Millis time;
    int parts;
    // The relevant form skips empty units before the seconds, so an hour and 5 seconds is "1h 5s".
    // The other two take neighbouring units from the largest down and drop zeros at the end: with
    // two parts the same time is 1h 0m, shown as "1h". Zero parts still show one unit.
    const char *relevant, *small, *words;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0, 2, "0s", "0s", "0 seconds"},
           {-5000, 2, "0s", "0s", "0 seconds"},
           {1000, 2, "1s", "1s", "1 second"},
           {1059, 2, "1s", "1.05s", "1.05 seconds"},
           {5 * kMinute, 2, "5m 0s", "5m", "5 minutes"},
           {90 * kSecond, 2, "1m 30s", "1m 30s", "1 minute 30 seconds"},
           {90 * kSecond, 0, "1m", "1m", "1 minute"},
           {kHour + 5000, 2, "1h 5s", "1h", "1 hour"},
           {kHour + 5000, 3, "1h 5s", "1h 0m 5s", "1 hour 0 minutes 5 seconds"},
           {kDay, 2, "1d 0s", "1d", "1 day"},
           {26 * kHour + 3 * kMinute, 2, "1d 2h", "1d 2h", "1 day 2 hours"},
       }) {
    EXPECT_EQ(ToDisplayableDateTimeRelevantParts(c.time, c.parts), c.relevant);
    EXPECT_EQ(ToDisplayableDateTime(c.time, c.parts, false), c.small);
    EXPECT_EQ(ToLongDateTime(c.time, c.parts, false), c.words);
  }
  EXPECT_EQ(ToDisplayableDateTime(45'500.0f, 2, true), "45s");
  // The time is rounded to whole milliseconds before it is split, so 59'999.6 becomes 60'000 and
  // shows a minute, not 59 seconds.
  EXPECT_EQ(ToDisplayableDateTime(59'999.6, 2, true), "1m");
  EXPECT_EQ(ToDisplayableDateTime(50 * kHour + kMinute, 2, true, true), "50h 1m");
}

TEST(Collections, ShuffleDrawsFromTheEnd) {
  struct AlwaysFirst {
    std::vector<int> bounds;
    // The comma records the exclusive upper bound first and then returns min.
    int Next(int min, int max) { return bounds.push_back(max), min; }
  } first;
  std::vector<int> items{1, 2, 3};
  Shuffle(items, first);
  // Index 0 is drawn both times: swapping places 2 and 0 gives 3, 2, 1, then swapping places 1 and
  // 0 gives 2, 3, 1.
  EXPECT_EQ(GetStringChain(items), "2, 3, 1");
  EXPECT_THAT(first.bounds, testing::ElementsAre(3, 2));

  EXPECT_THROW(Swap(items, 0, 3), std::out_of_range);
  cranwork::SeededRandom seeded(7);
  Shuffle(items, seeded);
  EXPECT_THAT(items, testing::UnorderedElementsAre(1, 2, 3));

  Random random(1);
  EXPECT_EQ(GetRandomItem(std::vector{4}, random), 4);
  EXPECT_EQ(GetRandomItem(std::vector<int>{}, random), 0);
}

TEST(BenchmarkManager, KeepsStatisticsByKeyAndGroup) {
  SteppedClock clock;
  LogCapture log;
  BenchmarkManager benchmarks(clock);
  for (const auto& [key, seconds] : {std::pair{"Game:a", 0.010}, {"GAME:A", 0.031}, {"game:b", 0.004}, {"c", 1.0}}) {
    benchmarks.StartNew(key);
    clock.Advance(seconds);
    benchmarks.Stop(key);
  }
  // Starting a running key again leaves it without statistics: "d" has no row in the report, and
  // asking for its time throws.
  benchmarks.StartNew("d");
  benchmarks.StartNew("d");
  benchmarks.Stop("D");

  // Keys match in any case and keep their first spelling. The last three figures are count, total
  // and mean, in whole milliseconds: 10 + 31 is 41, and 20.5 is cut to 20.
  EXPECT_EQ(benchmarks.GetReport(), "Game:a,10,31,31,2,41,20\ngame:b,4,4,4,1,4,4\nc,1000,1000,1000,1,1000,1000\n");
  // A group adds one time per key, 31 + 4, and not all 45 milliseconds measured. Its mean is taken
  // over the means of the keys: (20 + 4) / 2 is 12.
  EXPECT_EQ(benchmarks.ElapsedGroupTime("Game:"), 35);
  EXPECT_EQ(benchmarks.ElapsedGroupMeanTime("Game:"), 12);
  EXPECT_THROW((void)benchmarks.ElapsedTime("d"), Error);
  EXPECT_EQ(log.errors.size(), 2u);
}

}  // namespace
}  // namespace qf::game
