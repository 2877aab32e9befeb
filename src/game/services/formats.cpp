/*
 * Turns amounts and durations into display text. An amount is divided by the power of 1000 that
 * `Magnitude` finds, cut to two decimals and given the letters from `Suffix`. A duration is split
 * into units by `TimeSpan`, and `AppendPart` joins the chosen ones with spaces. `ToDateTime`
 * counts neighbouring units, zeros included, while `ToDisplayableDateTimeRelevantParts` passes
 * over zeros. Nothing is kept between calls.
 */
#include "game/services/formats.h"

#include <algorithm>
#include <array>

#include "base/format.h"

namespace qf::game {
namespace {

/// `index` stands for that power of 1000.
std::string Suffix(int index) {
  // Past the named ones come two letters: index 5 is "aa", 6 is "ab" and 31 is "ba". The largest
  // finite double reaches index 102, "dt", so two letters are enough.
  constexpr std::array kNamed{"", "K", "M", "B", "T"};
  const int beyond = index - static_cast<int>(kNamed.size());
  if (beyond < 0) return kNamed[index];
  return {static_cast<char>('a' + beyond / 26), static_cast<char>('a' + beyond % 26)};
}

/// The power of 1000, in multiples of `step`, that the value has reached.
int Magnitude(double value, int step) { return std::max(static_cast<int>(std::log10(value)), 0) / (3 * step) * step; }

struct TimeSpan {
  // Days are the whole count, and the other fields are what the next larger unit leaves over:
  // 90,061,001 ms is 1 day, 1 hour, 1 minute, 1 second and 1 ms. A `Duration` is never negative,
  // so no field is either.
  explicit TimeSpan(Duration time)
      : days(time.milliseconds / kDay),
        hours(time.milliseconds / kHour % 24),
        minutes(time.milliseconds / kMinute % 60),
        seconds(time.milliseconds / kSecond % 60),
        milliseconds(time.milliseconds % kSecond) {}

  std::int64_t days, hours, minutes, seconds, milliseconds;
};

struct Unit {
  // The letter joins the number directly, while the words bring their own leading space.
  const char* letter;
  const char* singular;
  const char* plural;

  [[nodiscard]] const char* SuffixFor(bool isOne, bool small) const {
    return small ? letter : isOne ? singular : plural;
  }
};

constexpr Unit kSeconds{"s", " second", " seconds"};
constexpr Unit kMinutes{"m", " minute", " minutes"};
constexpr Unit kHours{"h", " hour", " hours"};
constexpr Unit kDays{"d", " day", " days"};

void AppendPart(std::string& text, std::int64_t value, const char* suffix) {
  text += Format(text.empty() ? "{0}{1}" : " {0}{1}", value, suffix);
}

std::string ToDateTime(Duration time, int digitsQuantity, bool truncateSeconds, bool small, bool truncateDays) {
  const TimeSpan span(time);
  std::string text;
  int partsLeft = std::max(digitsQuantity, 1);
  // After the first part a zero uses one up, and is written only when it leads on to another.
  const auto add = [&](std::int64_t value, std::int64_t nextValue, const Unit& unit) {
    // A leading zero costs no part. With two parts, 1 h 0 min 5 s gives "1h", since the zero takes
    // the second; with three it gives "1h 0m 5s".
    if (partsLeft < 1 || (value == 0 && text.empty())) return;
    if (value != 0 || (nextValue != 0 && partsLeft > 1)) AppendPart(text, value, unit.SuffixFor(value == 1, small));
    --partsLeft;
  };

  if (truncateDays) {
    add(span.days * 24 + span.hours, span.hours, kHours);
  } else {
    add(span.days, span.hours, kDays);
    add(span.hours, span.minutes, kHours);
  }
  add(span.minutes, span.seconds, kMinutes);
  if (!text.empty()) {
    add(span.seconds, span.milliseconds, kSeconds);
    return text;
  }

  const bool whole = truncateSeconds || span.milliseconds == 0;
  // Hundredths are cut: 45,507 ms has 507 / 10 = 50 and gives "45.50s".
  return Format(whole ? "{0}{2}" : "{0}.{1:00}{2}", span.seconds, span.milliseconds / 10,
                kSeconds.SuffixFor(time.milliseconds == kSecond, small));
}

}  // namespace

std::string ToDisplayableString(double value, bool skipThousands, bool roundValue) {
  value = ClampFinite(value);
  if (value < 0.98) return "0";
  // The logarithm needs a positive value, which the check above ensures. In steps of two, 1e9 has
  // index 9 / 6 * 2 = 2 and shows as "1000.00M".
  const int index = Magnitude(value, skipThousands ? 2 : 1);
  const double shown = std::floor(value / std::pow(1000.0, index) * 100) / 100;
  // Without a suffix the cut amount is then rounded, so 999.999 shows as "1000". That must stay.
  const bool decimals = index > 0 || (roundValue && shown != std::floor(shown));
  return ToText(shown, decimals ? "0.00" : "0") + Suffix(index);
}

std::string ToDisplayableStringCeil(double value, bool skipThousands) {
  // The fraction goes up before the cut, so 0.2 shows as "1" and not as "0".
  return ToDisplayableString(std::ceil(value), skipThousands);
}

std::string ToDisplayableStringFloor(double value, bool skipThousands) {
  // 0.99 shows as "0" and 999.999 as "999", where the plain call gives "1" and "1000".
  return ToDisplayableString(std::floor(value), skipThousands);
}

std::string ToDisplayableDateTimeRelevantParts(Duration time, int relevantParts) {
  const TimeSpan span(time);
  std::string text;
  int partsLeft = std::max(relevantParts, 1);
  for (const auto& [value, unit] : {std::pair{span.days, kDays}, {span.hours, kHours}, {span.minutes, kMinutes}}) {
    // A zero uses up no part, so 1 d 0 h 5 min gives "1d 5m", where `ToDateTime` with two parts
    // gives "1d".
    if (partsLeft == 0 || value == 0) continue;
    AppendPart(text, value, unit.letter);
    --partsLeft;
  }
  // Written even when zero, so the text is never empty: no time left gives "0s".
  if (partsLeft > 0) AppendPart(text, span.seconds, kSeconds.letter);
  return text;
}

std::string ToDisplayableDateTime(Duration time, int digitsQuantity, bool truncateSeconds, bool truncateDays) {
  return ToDateTime(time, digitsQuantity, truncateSeconds, /*small=*/true, truncateDays);
}

std::string ToLongDateTime(Duration time, int digitsQuantity, bool truncateSeconds) {
  return ToDateTime(time, digitsQuantity, truncateSeconds, /*small=*/false, /*truncateDays=*/false);
}

std::string AsPlainText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  // A look-alike, since labels know no escape.
  for (const char c : text) {
    if (c == '<') {
      // Three bytes in UTF-8, so the result can outgrow the reserve. Going byte by byte works
      // because '<' never occurs inside a longer UTF-8 sequence.
      plain.append("\u2039");
    } else {
      plain.push_back(c);
    }
  }
  return plain;
}

}  // namespace qf::game
