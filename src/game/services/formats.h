#pragma once

#include <string>
#include <string_view>

#include "base/numeric.h"
#include "base/time.h"

// Amounts and durations as the player sees them.
namespace qf::game {

/// "5", "1.23K", "4.50M", then B, T, "aa", "ab" and on; decimals are cut, not rounded. Below 0.98 it is "0".
/// `skipThousands` steps by millions ("5000", "5000.00M"). `roundValue` keeps a small amount's fraction ("3.50").
[[nodiscard]] std::string ToDisplayableString(double value, bool skipThousands = false, bool roundValue = false);
/// For a price.
[[nodiscard]] std::string ToDisplayableStringCeil(double value, bool skipThousands = false);
/// For what the player holds.
[[nodiscard]] std::string ToDisplayableStringFloor(double value, bool skipThousands = false);

/// Milliseconds of any numeric type, to the nearest whole one. A time that has run out shows as none left.
struct Duration {
  Duration(std::integral auto time) : milliseconds(time > 0 ? time : 0) {}
  Duration(std::floating_point auto time) : Duration(ClampCast<Millis>(std::round(time))) {}

  Millis milliseconds;
};

/// The largest parts that are not zero, filled up with the seconds: "1d 2h", "5m 0s", "1d 0s".
[[nodiscard]] std::string ToDisplayableDateTimeRelevantParts(Duration time, int relevantParts = 2);

/// At most that many neighbouring parts: "1m 30s", "1h". Under a minute it is "45.50s", or "45s" with
/// `truncateSeconds`. `truncateDays` counts days as hours.
[[nodiscard]] std::string ToDisplayableDateTime(Duration time, int digitsQuantity, bool truncateSeconds,
                                                bool truncateDays = false);
/// The same in words: "1 minute 30 seconds".
[[nodiscard]] std::string ToLongDateTime(Duration time, int digitsQuantity, bool truncateSeconds);

/// A text that somebody else chose, such as a name, for a label that reads markup: none of its '<' opens a tag.
[[nodiscard]] std::string AsPlainText(std::string_view text);

}  // namespace qf::game
