/*
 * Converts between milliseconds since 1970 and calendar fields, writes and reads ISO 8601 text,
 * and implements the clocks. Both text directions go through `CivilTime`; the reader checks its
 * fields before they become a moment. `SystemClock` takes its date from the wall clock but its
 * elapsed seconds from the boot clock, so a changed date does not disturb them.
 */
#include "base/time.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "base/numeric.h"
#include "base/text.h"

namespace qf {
namespace {

namespace chrono = std::chrono;

chrono::year_month_day DateOf(const CivilTime& time) { return chrono::year(time.year) / time.month / time.day; }

double SecondsSinceBoot() {
  timespec now{};
  // Unlike CLOCK_MONOTONIC, this clock also counts the time spent suspended.
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Consumes a text from the front; one mismatch fails the whole reading.
struct Scanner {
  std::string_view rest;
  bool failed = false;

  bool Skip(char c) {
    if (!rest.starts_with(c)) return false;
    rest.remove_prefix(1);
    return true;
  }

  [[nodiscard]] bool AtDigit() const { return !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; }

  // Wants exactly `digits` digits. Too few, or a value above `max`, only sets `failed`, so callers
  // can read on and check once at the end.
  int Number(int digits, int max) {
    int value = 0;
    for (; digits > 0 && AtDigit(); --digits, rest.remove_prefix(1)) value = value * 10 + (rest.front() - '0');
    failed |= digits > 0 || value > max;
    return value;
  }

  int NumberAfter(char separator, int max) {
    failed |= !Skip(separator);
    return Number(2, max);
  }
};

}  // namespace

CivilTime ToCivil(Millis moment) {
  const chrono::sys_time<chrono::milliseconds> time{chrono::milliseconds(std::clamp(moment, kMinDate, kMaxDate))};
  // Rounding down keeps the time of day positive before 1970: -1 falls on 1969-12-31, 86,399,999
  // ms into the day.
  const auto midnight = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date(midnight);
  const Millis inDay = (time - midnight).count();
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(inDay / kHour),
          static_cast<int>(inDay / kMinute % 60),
          static_cast<int>(inDay / kSecond % 60),
          static_cast<int>(inDay % kSecond)};
}

Millis FromCivil(const CivilTime& time) {
  return chrono::sys_days(DateOf(time)).time_since_epoch().count() * kDay + time.hour * kHour + time.minute * kMinute +
         time.second * kSecond + time.millisecond;
}

std::string ToIso8601(Millis moment) {
  const CivilTime t = ToCivil(moment);
  // Trailing zeros go, and then the dot: 250 ms gives ".25", and 0 gives nothing.
  std::string fraction = fmt::format(".{:03}", t.millisecond);
  while (fraction.ends_with('0') || fraction.ends_with('.')) fraction.pop_back();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}Z", t.year, t.month, t.day, t.hour, t.minute, t.second,
                     fraction);
}

std::optional<Millis> ParseIso8601(std::string_view text) {
  Scanner in{Trim(text)};
  // Braces evaluate from left to right, which the scanner needs to read year, month and day in
  // order.
  CivilTime time{in.Number(4, 9999), in.NumberAfter('-', 12), in.NumberAfter('-', 31)};
  Millis zone = 0;
  if (in.Skip('T') || in.Skip(' ')) {
    time.hour = in.Number(2, 23);
    time.minute = in.NumberAfter(':', 59);
    if (in.Skip(':')) time.second = in.Number(2, 59);
    if (in.Skip('.')) {
      // The weight runs 100, 10, 1 and then 0, so further digits are consumed without effect:
      // ".1239" gives 123.
      for (int weight = 100; in.AtDigit(); weight /= 10) time.millisecond += weight * in.Number(1, 9);
    }
    if (const int sign = in.Skip('+') ? 1 : in.Skip('-') ? -1 : 0) {
      zone = in.Number(2, 23) * kHour;
      in.Skip(':');
      zone = sign * (zone + in.Number(2, 59) * kMinute);
    } else {
      in.Skip('Z');
    }
  }
  // The limit of 31 lets February 30 through, and `ok` refuses it. Year 0 is valid to chrono but
  // lies before `kMinDate`.
  if (in.failed || !in.rest.empty() || time.year == 0 || !DateOf(time).ok()) return std::nullopt;
  // Zones ahead of UTC are subtracted: 12:00+02:00 has a zone of 7,200,000 and means 10:00Z.
  return FromCivil(time) - zone;
}

SystemClock::SystemClock() : m_start(SecondsSinceBoot()) {}

Millis SystemClock::UtcNow() const {
  return chrono::floor<chrono::milliseconds>(chrono::system_clock::now()).time_since_epoch().count();
}

double SystemClock::RealSeconds() const { return SecondsSinceBoot() - m_start; }

void SteppedClock::Advance(double seconds) {
  // Negative steps count as 0. NaN passes through `max` and `round`, and `ClampCast` makes it 0.
  // Whole microseconds keep small steps from gathering rounding errors in a double.
  m_elapsedMicros = SaturatingAdd(m_elapsedMicros, ClampCast<std::int64_t>(std::round(std::max(seconds, 0.0) * 1e6)));
}

}  // namespace qf
