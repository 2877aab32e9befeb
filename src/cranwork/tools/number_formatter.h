#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace qf::cranwork {

/// A failure to format or to read a number; its message names the value.
class NumberFormatterException : public Error {
 public:
  static constexpr std::string_view FORMAT_VALUE_INVALID_MESSAGE = "Failed to format double, value {0} is invalid";
  static constexpr std::string_view FORMAT_DECIMALS_INVALID_MESSAGE =
      "Failed to format double, maxDecimals {0} is lower than minDecimals {1}";
  static constexpr std::string_view PARSE_NUMERIC_VALUE_INVALID_MESSAGE =
      "Failed to parse string \"{0}\", numeric value could not be parsed";
  static constexpr std::string_view PARSE_SUFFIX_VALUE_INVALID_MESSAGE =
      "Failed to parse string \"{0}\", suffix value is invalid";

  using Error::Error;
};

/// The tools' text form of large numbers: a value of 1000 or more is scaled by the largest power of 1000 not above it
/// and gets a suffix (K, M, B, T, then aa, ab, ... az, ba, ...). Its own rounding differs from the game's number
/// format on purpose, artefacts included, and must stay: texts written with it are read back by `Parse`.
class NumberFormatter {
 public:
  static constexpr int ASCII_OFFSET = 97;
  static constexpr std::string_view SUFFIXES = "KMBT";

  /// Up to two decimals. A scaled value is rounded up, or down with `roundDown`, to the last decimal; below 1000 the
  /// value is rounded to the nearest, halves away from zero, and negative values never take a suffix.
  /// Throws `NumberFormatterException` for a value that is not finite, or for `maxDecimals` below `minDecimals`.
  [[nodiscard]] static std::string FormatDouble(double d, bool roundDown = false);
  [[nodiscard]] static std::string FormatDouble(double d, int decimals, bool roundDown = false);
  [[nodiscard]] static std::string FormatDouble(double d, int minDecimals, int maxDecimals, bool roundDown = false);

  /// Reads "1.5K", "2aa" or a plain number. A suffix beyond the double range gives an infinity, or not-a-number for
  /// 0: callers that keep the value must refuse those. Throws `NumberFormatterException`.
  [[nodiscard]] static double Parse(std::string_view s);
  /// False and 0 where `Parse` throws.
  [[nodiscard]] static bool TryParse(std::string_view s, double& d);

  /// The number with at least `minDecimals` and at most `maxDecimals` decimals, then the suffix.
  [[nodiscard]] static std::string GetFormat(int minDecimals, int maxDecimals);
  [[nodiscard]] static std::string GetSuffix(int e);

 private:
  [[nodiscard]] static std::string ApplyFormat(double value, int minDecimals, int maxDecimals, std::string_view suffix);
};

}  // namespace qf::cranwork
