/*
 * Checks that dates and durations survive parsing and printing unchanged, and that malformed text
 * is refused.
 */
#include "veltrane/http/wire.h"

#include <gtest/gtest.h>

namespace qf::veltrane {
namespace {

TEST(Wire, ADateGoesBackAsItCame) {
  for (const char* text :
       {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z", "1969-12-31T23:59:59.9999999Z", "2025-03-05T14:07:00.12",
        "2025-03-05T01:00:00.0000001+05:30", "2025-03-05T23:00:00-03:00", "9999-12-31T23:59:59.9999999"}) {
    EXPECT_EQ(DateTime::Parse(text).value().ToText(), text);
  }
  // At +01:00 this is 00:00:01.0019 UTC, and 1001.9 milliseconds are cut to 1001.
  EXPECT_EQ(DateTime::Parse("1970-01-01T01:00:01.0019+01:00")->millis(), 1001);
  EXPECT_TRUE(DateTime::Parse("0001-01-01T00:00:00Z")->isMin());
  // A sum beyond the range stops at the last date instead of overflowing.
  EXPECT_EQ((DateTime::FromUtc(0) + TimeSpan::FromHours(1e300)).millis(), kMaxDate);
  EXPECT_FALSE(DateTime::Parse("2025-02-30T00:00:00"));
}

TEST(Wire, SoDoesADuration) {
  for (const char* text : {"00:00:00", "2.03:04:05", "-00:00:00.5000000", "10675199.02:48:05.4775807"}) {
    EXPECT_EQ(TimeSpan::Parse(text).value().ToText(), text);
  }
  EXPECT_EQ(TimeSpan::Parse("1.00:00:01.25")->millis(), kDay + 1250);
  // Hours end at 23, as whole days have their own field, so "24:00:00" is refused.
  for (const char* text : {"", "12", "24:00:00", "00:-1:00", "1.:00:00", "99999999999.00:00:00", "00:00:00.x"}) {
    EXPECT_FALSE(TimeSpan::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace qf::veltrane
