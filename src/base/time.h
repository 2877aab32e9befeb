#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

/// A duration, or a moment counted from 1970-01-01 UTC. Do arithmetic on stored values with base/numeric.h.
using Millis = std::int64_t;

inline constexpr Millis kSecond = 1000;
inline constexpr Millis kMinute = 60 * kSecond;
inline constexpr Millis kHour = 60 * kMinute;
inline constexpr Millis kDay = 24 * kHour;

/// 0001-01-01T00:00:00 and 9999-12-31T23:59:59.999.
inline constexpr Millis kMinDate = -62'135'596'800'000;
inline constexpr Millis kMaxDate = 253'402'300'799'999;

/// A moment in the Gregorian calendar, in UTC.
struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

/// Moments outside the years 1 to 9999 are clamped to them.
[[nodiscard]] CivilTime ToCivil(Millis moment);
[[nodiscard]] Millis FromCivil(const CivilTime& time);

/// "2024-05-01T12:00:00Z", with as many decimals of a second as are not zero.
[[nodiscard]] std::string ToIso8601(Millis moment);
/// A date, with or without a time, decimals and a zone. No zone means UTC.
[[nodiscard]] std::optional<Millis> ParseIso8601(std::string_view text);

/// The outside's time. Safe to read from any thread.
class Clock {
 public:
  virtual ~Clock() = default;
  /// The device's date, which the player can change.
  [[nodiscard]] virtual Millis UtcNow() const = 0;
  /// Seconds since the clock was made. Never runs backwards, and keeps running while the device sleeps.
  [[nodiscard]] virtual double RealSeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  [[nodiscard]] Millis UtcNow() const override;
  [[nodiscard]] double RealSeconds() const override;

 private:
  double m_start;
};

/// Stands still until it is moved.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(Millis utcNow = 1'700'000'000'000) : m_startUtc(utcNow) {}
  [[nodiscard]] Millis UtcNow() const override { return m_startUtc + m_elapsedMicros / 1000; }
  [[nodiscard]] double RealSeconds() const override { return static_cast<double>(m_elapsedMicros) / 1e6; }

  void Advance(double seconds);
  /// Changes the date alone, as a player would in the device's settings.
  void SetUtcNow(Millis utcNow) { m_startUtc = utcNow - m_elapsedMicros / 1000; }

 private:
  std::atomic<Millis> m_startUtc;
  std::atomic<std::int64_t> m_elapsedMicros = 0;
};

}  // namespace qf
