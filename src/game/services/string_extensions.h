#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/time.h"

namespace qf::game {

/// The first `size` characters, never cut in the middle of one.
[[nodiscard]] std::string_view Truncate(std::string_view text, int size);

/// "PlayerName" gives "player_name". A single character stays as it is.
[[nodiscard]] std::string ToSnakeCase(std::string_view text);

// A period is written as the stores do: "P1M", "P1DT12H". An unexpected character is logged and skipped.

/// A month counts 30 days and a year 365.
[[nodiscard]] Millis TimeSpanFromISO8601(std::string_view period);

/// "1 day 12 hours". `localize` gives the text for a key such as "screen.store.days"; without it the key stands.
[[nodiscard]] std::string TimeStringFromISO8601(std::string_view period,
                                                const std::function<std::string(std::string_view)>& localize = {});

}  // namespace qf::game
