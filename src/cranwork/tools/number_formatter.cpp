/*
 * Turns doubles into short text with a magnitude suffix and reads such text back. FormatDouble
 * finds the power of 1000, scales and rounds the value, and passes it to ApplyFormat, which writes
 * the digits and appends the letters from GetSuffix. Parse goes the other way and has its own
 * arithmetic for the letters, so it and GetSuffix must change together.
 */
#include "cranwork/tools/number_formatter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <regex>

#include "base/format.h"
#include "base/text.h"

namespace qf::cranwork {
namespace {

using Messages = NumberFormatterException;

/// The natural logarithm of 1000, as the scale is worked out.
constexpr double kLogOfThousand = 6.907755278982137;
/// Beyond this a double has no fraction left to round.
constexpr double kWholeNumbersFrom = 4503599627370496.0;

/// A number as the platform reads one: digits with group commas before the point, an optional sign and exponent.
std::optional<double> ReadNumber(std::string_view text) {
  std::string plain(Trim(text));
  const std::size_t point = plain.find_first_of(".eE");
  const std::string whole = plain.substr(0, point);
  if (whole.find(',') != std::string::npos) {
    // Commas may not open or close the whole part, but the size of the groups is not checked:
    // "1,234.5" reads as 1234.5 and "1,2" as 12.
    if (whole.front() == ',' || whole.ends_with(',')) return std::nullopt;
    std::erase(plain, ',');
  }
  return ParseNumber<double>(plain);
}

}  // namespace

std::string NumberFormatter::FormatDouble(double d, bool roundDown) { return FormatDouble(d, 0, 2, roundDown); }

std::string NumberFormatter::FormatDouble(double d, int decimals, bool roundDown) {
  return FormatDouble(d, decimals, decimals, roundDown);
}

std::string NumberFormatter::FormatDouble(double d, int minDecimals, int maxDecimals, bool roundDown) {
  // Infinities and not-a-number are stopped here, since the logarithm and the integer casts
  // further down need a finite value.
  if (!std::isfinite(d)) throw NumberFormatterException(Format(Messages::FORMAT_VALUE_INVALID_MESSAGE, d));
  if (maxDecimals < minDecimals) {
    throw NumberFormatterException(Format(Messages::FORMAT_DECIMALS_INVALID_MESSAGE, maxDecimals, minDecimals));
  }
  // The limits are applied after the check, which sees the caller's own values; a request for 20
  // fixed decimals yields 15.
  minDecimals = std::max(minDecimals, 0);
  maxDecimals = std::min(maxDecimals, 15);
  // Negative values take this way whatever their size, so -5000 gives "-5000". Nothing is scaled
  // after rounding: 999.999 at two decimals gives "1000", not "1K".
  if (d < 1000) return ApplyFormat(d, minDecimals, maxDecimals, "");

  // For 1500 the quotient of the logarithms is about 1.06, so e is 1 and q is 1.5.
  const int e = static_cast<int>(std::floor(std::log(std::abs(d)) / kLogOfThousand));
  const double q = d / std::pow(1000.0, e);
  const double scale = std::pow(10.0, maxDecimals);
  // With two decimals 1234 becomes 1.24K, or 1.23K with roundDown. The power is already fixed by
  // now, so 999999 rounds up to "1000K".
  const double v = (roundDown ? std::floor(q * scale) : std::ceil(q * scale)) / scale;
  return ApplyFormat(v, minDecimals, maxDecimals, GetSuffix(e));
}

std::string NumberFormatter::GetFormat(int minDecimals, int maxDecimals) {
  // For 1 and 3 decimals this gives "{0:0.0##}{1}": zeros for the required places, then hashes for
  // the optional ones.
  return "{0:0." + std::string(std::max(minDecimals, 0), '0') +
         std::string(std::max(maxDecimals - std::max(minDecimals, 0), 0), '#') + "}{1}";
}

std::string NumberFormatter::GetSuffix(int e) {
  if (e <= 0) return "";
  if (e <= static_cast<int>(SUFFIXES.size())) return std::string(1, SUFFIXES[e - 1]);
  // The letter pairs start at the fifth power and count in base 26: 5 gives "aa", 30 gives "az"
  // and 31 gives "ba".
  const int after = e - 5;
  return {static_cast<char>(ASCII_OFFSET + after / 26), static_cast<char>(ASCII_OFFSET + after % 26)};
}

// Nearest value at `maxDecimals`, halves away from zero; then the optional zeros at the end go.
std::string NumberFormatter::ApplyFormat(double value, int minDecimals, int maxDecimals, std::string_view suffix) {
  const double scale = std::pow(10.0, maxDecimals);
  const double magnitude = std::abs(value);
  std::string digits;
  if (magnitude * scale < kWholeNumbersFrom) {
    const auto scaled = static_cast<std::int64_t>(std::round(magnitude * scale));
    digits = std::to_string(scaled);
    if (maxDecimals > 0) {
      // Zeros are added so that a digit stands before the point: 0.05 at two decimals is scaled to
      // "5", padded to "005" and then split into "0.05".
      if (std::ssize(digits) <= maxDecimals) digits.insert(0, maxDecimals + 1 - digits.size(), '0');
      digits.insert(digits.size() - maxDecimals, ".");
    }
    // Clears the sign of a value that rounded to nothing, so that -0.001 at two decimals prints
    // "0" and not "-0".
    if (scaled == 0) value = 0;
  } else {
    // The largest double has 309 digits before the point; with the point and at most 15 decimals
    // it fits.
    std::array<char, 400> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, maxDecimals);
    digits.assign(buffer.data(), written.ptr);
  }
  if (maxDecimals > minDecimals) {
    // There is a point here, since maxDecimals is above zero. "1.50" becomes "1.5"; "2.00" loses
    // its point too, unless minDecimals is 1, which leaves "2.0".
    const std::size_t point = digits.find('.');
    std::size_t keep = digits.size();
    while (keep > point + 1 + minDecimals && digits[keep - 1] == '0') --keep;
    if (keep == point + 1) keep = point;
    digits.resize(keep);
  }
  return (value < 0 ? "-" : "") + digits + std::string(suffix);
}

double NumberFormatter::Parse(std::string_view s) {
  // The pattern takes no sign and no digits after the letters, so "-5" and "1e5" fall through to
  // the plain reading.
  static const std::regex kSuffixed("^([0-9,.]+)([a-zA-Z]+)$");
  const std::string text(s);
  std::smatch match;
  if (!std::regex_match(text, match, kSuffixed)) {
    if (const auto value = ReadNumber(text)) return *value;
    throw NumberFormatterException(Format(Messages::PARSE_NUMERIC_VALUE_INVALID_MESSAGE, text));
  }
  const auto value = ReadNumber(match.str(1));
  if (!value) throw NumberFormatterException(Format(Messages::PARSE_NUMERIC_VALUE_INVALID_MESSAGE, text));

  const std::string suffix = match.str(2);
  if (suffix.size() == 1) {
    const std::size_t position = SUFFIXES.find(suffix.front());
    // The single letters are case-sensitive: "K" is at position 0 and multiplies by 1000, while
    // "k" is not found and ends in the exception below.
    if (position != std::string_view::npos) return *value * std::pow(1000.0, static_cast<double>(position + 1));
  } else if (suffix.size() == 2) {
    // From the character codes alone, so a mixed-case pair whose sum lands in range reads as a lower-case one.
    const int c = 26 * suffix[0] + suffix[1];
    // "aa" sums to 26 * 97 + 97 = 2619 and gives power 5, and "ba" sums to 2645 and gives 31, the
    // same powers at which GetSuffix writes them.
    if (c >= 2619 && c < 3296) return *value * std::pow(1000.0, c - 2614);
  }
  throw NumberFormatterException(Format(Messages::PARSE_SUFFIX_VALUE_INVALID_MESSAGE, text));
}

bool NumberFormatter::TryParse(std::string_view s, double& d) {
  try {
    d = Parse(s);
    return true;
  } catch (const NumberFormatterException&) {
    d = 0;
    return false;
  }
}

}  // namespace qf::cranwork
