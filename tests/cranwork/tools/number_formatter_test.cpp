/*
 * Checks how NumberFormatter shortens doubles to text with a suffix, and how it reads such text
 * back. A suffix stands for a power of 1000: single letters up to T, then pairs of letters from
 * aa. Input that cannot be handled throws a NumberFormatterException, which TryParse turns into
 * false and a zero.
 */
#include "cranwork/tools/number_formatter.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace qf::cranwork {
namespace {

// One row of the table below: the four arguments of FormatDouble and the text expected for them.
struct Formatted {
  double value;
  int minDecimals;
  int maxDecimals;
  bool roundDown;
  const char* text;
};

TEST(NumberFormatterTest, FormatsByTheTable) {
  // The suffix is chosen before rounding, so 999999 becomes 1000K and not 1M. Values with a suffix
  // are rounded up unless roundDown is set: 1234567 gives 1.24M or 1.23M. Those without one go to
  // the nearest, halves away from zero: 5.25 gives 5 and -2.5 gives -3. Negative values get no
  // suffix.
  const Formatted table[] = {
      {999.999, 0, 2, false, "1000"},
      {999999, 0, 2, false, "1000K"},
      {999999, 0, 2, true, "999.99K"},
      {1000, 0, 2, false, "1K"},
      {1500, 0, 2, false, "1.5K"},
      {1234567, 0, 2, false, "1.24M"},
      {1234567, 0, 2, true, "1.23M"},
      {1e15, 0, 2, false, "1aa"},
      {-5000, 0, 2, false, "-5000"},
      {5, 2, 2, false, "5.00"},
      {5.25, 0, 0, false, "5"},
      {0.125, 0, 2, false, "0.13"},
      {-2.5, 0, 0, false, "-3"},
      {1234.5, 0, 2, false, "1.24K"},
      {1239.9, 0, 2, true, "1.23K"},
      {2700, 0, 0, true, "2K"},
      {3000, 0, 2, false, "3K"},
      {0, 0, 2, false, "0"},
      {std::numeric_limits<double>::max(), 0, 2, true, "179.76dt"},
  };
  for (const Formatted& row : table) {
    EXPECT_EQ(NumberFormatter::FormatDouble(row.value, row.minDecimals, row.maxDecimals, row.roundDown), row.text)
        << row.value;
  }
  EXPECT_EQ(NumberFormatter::FormatDouble(1500), "1.5K");
  EXPECT_EQ(NumberFormatter::FormatDouble(5, 2), "5.00");
  // One 0 stands for the decimal that is required, and ## for the two that are optional.
  EXPECT_EQ(NumberFormatter::GetFormat(1, 3), "{0:0.0##}{1}");
}

TEST(NumberFormatterTest, NamesSuffixesAfterTheFourLetters) {
  // From 5 on, the pairs count in base 26: 102 - 5 is 97, which is 3 * 26 + 19, so d and t.
  const std::pair<int, const char*> table[] = {{0, ""},   {1, "K"},   {4, "T"},   {5, "aa"},
                                               {6, "ab"}, {30, "az"}, {31, "ba"}, {102, "dt"}};
  for (const auto& [e, suffix] : table) EXPECT_EQ(NumberFormatter::GetSuffix(e), suffix) << e;
}

TEST(NumberFormatterTest, RefusesWhatItCannotFormat) {
  // Gives the message of the failure, or an empty string when nothing was thrown, which none of
  // the checks below accepts.
  const auto message = [](auto format) {
    try {
      format();
    } catch (const NumberFormatterException& failure) {
      return std::string(failure.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([] { (void)NumberFormatter::FormatDouble(1, 3, 1); }),
            "Failed to format double, maxDecimals 1 is lower than minDecimals 3");
  EXPECT_THAT(message([] { (void)NumberFormatter::FormatDouble(std::nan("")); }),
              testing::StartsWith("Failed to format double, value"));
  EXPECT_THAT(message([] { (void)NumberFormatter::FormatDouble(-INFINITY); }),
              testing::StartsWith("Failed to format double, value"));
}

TEST(NumberFormatterTest, ParsesByTheTable) {
  // 2aa is 2 * 1000^5, or 2e15. In 1au, u is 20 places after a, and 20 + 5 makes 1000^25, or 1e75.
  const std::pair<const char*, double> table[] = {{"1.5K", 1500}, {"2aa", 2e15},   {"12", 12},  {"1cA", 1e75},
                                                  {"1au", 1e75},  {"1,500", 1500}, {"3M", 3e6}, {"-4", -4}};
  for (const auto& [text, value] : table) {
    double parsed = -1;
    EXPECT_TRUE(NumberFormatter::TryParse(text, parsed)) << text;
    EXPECT_DOUBLE_EQ(parsed, value) << text;
  }

  const std::pair<const char*, const char*> failures[] = {
      {"1k", "suffix"},   {"1.2.3K", "numeric"}, {"abc", "numeric"},
      {"1abc", "suffix"}, {"1AA", "suffix"},     {"", "numeric"},
  };
  for (const auto& [text, kind] : failures) {
    try {
      (void)NumberFormatter::Parse(text);
      ADD_FAILURE() << text;
    } catch (const NumberFormatterException& failure) {
      EXPECT_THAT(failure.what(), testing::HasSubstr(kind)) << text;
    }
    // Starts away from zero, so the last check proves that a failed TryParse writes 0.
    double parsed = -1;
    EXPECT_FALSE(NumberFormatter::TryParse(text, parsed));
    EXPECT_EQ(parsed, 0);
  }
}

// Beyond dt the factor leaves the double range; the tools refuse such values before they reach a save.
TEST(NumberFormatterTest, SuffixesBeyondTheRangeGiveNonFiniteValues) {
  EXPECT_EQ(NumberFormatter::Parse("1zz"), INFINITY);
  // The factor is infinite here, and zero times infinity is not a number.
  EXPECT_TRUE(std::isnan(NumberFormatter::Parse("0zz")));
}

}  // namespace
}  // namespace qf::cranwork
