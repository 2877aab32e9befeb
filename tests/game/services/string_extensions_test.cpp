/*
 * Pins how ISO 8601 periods turn into time spans and store labels, and how strings are cut and
 * recased.
 */
#include "game/services/string_extensions.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/log_capture.h"

namespace qf::game {
namespace {

TEST(StringExtensions, ReadsPeriods) {
  const LogCapture log;
  // An M is 30 days before the T and a minute after it. P1Y2W is 365 + 14 = 379 days. The X is
  // skipped, so the digits around it join into 12D.
  for (const auto& [period, span] : {std::pair{"P1M", 30 * kDay},
                                     {"P1Y2W", 379 * kDay},
                                     {"PT1M", kMinute},
                                     {"P1DT12H30M", kDay + 12 * kHour + 30 * kMinute},
                                     {"P99999999999999999999Y", INT64_MAX},
                                     {"P1X2D", 12 * kDay}}) {
    EXPECT_EQ(TimeSpanFromISO8601(period), span) << period;
  }
  // Exactly one error: the overlong year count is capped without a word.
  EXPECT_THAT(log.errors, testing::ElementsAre("[StringExtensions].[TimeSpanFromISO8601] Unexpected character: X"));
  EXPECT_EQ(TimeStringFromISO8601("P1W0D"), "1 screen.store.week 0 screen.store.days");
  EXPECT_EQ(TimeStringFromISO8601("PT2M", ToUpper), "2 SCREEN.STORE.MINUTES");
}

TEST(StringExtensions, CutsAndRecases) {
  // ñ is two bytes in UTF-8, so the limit counts characters.
  EXPECT_EQ(Truncate("añob", 2), "añ");
  EXPECT_EQ(Truncate("ab", 500), "ab");
  EXPECT_EQ(ToSnakeCase("PlayerName"), "player_name");
  EXPECT_EQ(ToSnakeCase("ABC"), "a_b_c");
  EXPECT_EQ(ToSnakeCase("A"), "A");
}

}  // namespace
}  // namespace qf::game
