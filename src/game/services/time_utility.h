#pragma once

#include "base/numeric.h"
#include "base/time.h"

// The game's unit conversions. Seconds are single precision, as they are authored.
namespace qf::game::TimeUtility {

[[nodiscard]] constexpr Millis MinutesToMilliseconds(std::int64_t minutes) {
  return SaturatingMultiply(minutes, kMinute);
}
[[nodiscard]] constexpr float MillisecondsToSeconds(Millis time) { return static_cast<float>(time) * 0.001f; }
/// Truncates.
[[nodiscard]] constexpr Millis SecondsToMilliseconds(float seconds) { return ClampCast<Millis>(seconds * 1000); }
[[nodiscard]] constexpr float HoursToSeconds(float hours) { return hours * 3600; }

}  // namespace qf::game::TimeUtility
