/*
 * Checks number formatting, placeholder filling, ISO 8601 dates and saturating arithmetic by
 * comparing single calls with literal results.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include "base/numeric.h"
#include "base/time.h"

namespace qf {
namespace {

TEST(Format, WritesNumbersInEachStyle) {
  // Halves round up on the decimal value as written: 1.005 gives 1.01 although the nearest double
  // lies just below it. A negative that rounds to zero loses its sign.
  const struct {
    FormatArg value;
    const char* style;
    const char* expected;
  } cases[] = {
      {1234.5, "", "1234.5"},
      {0.1f, "", "0.1"},
      {0.0, "", "0"},
      {0.00012, "", "0.00012"},
      {1.5e15, "", "1.5E+15"},
      {7, "00", "07"},
      {-7, "D3", "-007"},
      {3.5, "0.00", "3.50"},
      {1.005, "0.00", "1.01"},
      {999.999, "0.00", "1000.00"},
      {0.005, "F2", "0.01"},
      {-0.001, "0.00", "0.00"},
      {2.5, "0", "3"},
      {2.50, "0.##", "2.5"},
      {1234567.5, "N0", "1,234,568"},
      {INT64_MIN, "N0", "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value, c.style), c.expected);
}

TEST(Format, FillsPlaceholdersAndLeavesBadOnes) {
  EXPECT_EQ(Format("{1}:{0:00} {{{2}}}", 5, "m", true), "m:05 {True}");
  // A placeholder without an argument, a name or an unclosed brace stays in the text as it stands,
  // rather than failing the whole call.
  EXPECT_EQ(Format("{0} {3} {name} {", 1), "1 {3} {name} {");
}

TEST(Time, DatesReadBackFromTheYearOneOn) {
  for (const char* text : {"0001-01-01T00:00:00Z", "1969-12-31T23:59:59.5Z", "9999-12-31T23:59:59.999Z"}) {
    EXPECT_EQ(ToIso8601(ParseIso8601(text).value()), text);
  }
  EXPECT_EQ(ParseIso8601("0001-01-01"), kMinDate);
  // 02:00 at an offset of +01:30 is 00:30 UTC, hence 30 minutes, and digits beyond the
  // milliseconds are dropped: .1234567 adds 123.
  EXPECT_EQ(ParseIso8601("1970-01-01T02:00:00.1234567+01:30"), 30 * kMinute + 123);
  for (const char* text : {"", "2023-02-29", "2024-1-01", "2024-01-01T24:00:00", "2024-01-01T00:00:00Zx"}) {
    EXPECT_FALSE(ParseIso8601(text)) << text;
  }
}

TEST(Numeric, SaturatesInsteadOfOverflowing) {
  EXPECT_EQ(SaturatingAdd(INT64_MAX, 1), INT64_MAX);
  EXPECT_EQ(SaturatingSubtract(0, INT64_MIN), INT64_MAX);
  EXPECT_EQ(SaturatingMultiply(INT64_MAX, -2), INT64_MIN);
  EXPECT_EQ(ClampCast<std::int64_t>(1e300), INT64_MAX);
  EXPECT_EQ(ClampCast<int>(NAN), 0);
}

}  // namespace
}  // namespace qf
