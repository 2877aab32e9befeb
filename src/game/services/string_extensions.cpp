/*
 * Cuts UTF-8 text, converts names to snake case and reads ISO 8601 periods. Both period functions
 * rely on `ReadPeriod`, which splits a period into counts with units; one adds them up as
 * milliseconds and the other words them for display.
 */
#include "game/services/string_extensions.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"

namespace qf::game {
namespace {

struct Unit {
  char letter;
  std::string_view word;
  Millis length;

  [[nodiscard]] bool isTimeOfDay() const { return length < kDay; }
};

// Years and months have fixed lengths, so "P1Y" is 365 days but "P12M" is 360.
constexpr Unit kUnits[] = {{'Y', "year", 365 * kDay}, {'M', "month", 30 * kDay}, {'W', "week", 7 * kDay},
                           {'D', "day", kDay},        {'H', "hour", kHour},      {'M', "minute", kMinute},
                           {'S', "second", kSecond}};

struct Term {
  std::int64_t count;
  const Unit& unit;
};

std::vector<Term> ReadPeriod(std::string_view period, std::string_view reader) {
  std::vector<Term> terms;
  std::int64_t number = 0;
  bool inTimePart = false;
  for (const char c : period) {
    const Unit* unit = std::ranges::find_if(
        kUnits, [&](const Unit& each) { return each.letter == c && (c != 'M' || each.isTimeOfDay() == inTimePart); });
    if (c >= '0' && c <= '9') {
      number = SaturatingAdd(SaturatingMultiply(number, 10), c - '0');
    } else if (c == 'P' || c == 'T') {
      inTimePart = c == 'T';
    } else if (unit != std::end(kUnits)) {
      // Taking the number also resets it, so the next unit starts from 0: "PT1H30M" gives 1 hour
      // and 30 minutes.
      terms.push_back({std::exchange(number, 0), *unit});
      // Lets a period without its 'T' be read as well: in "1H30M" the hour makes the following 'M'
      // mean minutes.
      inTimePart = unit->isTimeOfDay();
    } else {
      LogError("[{0}].[{1}] Unexpected character: {2}", "StringExtensions", reader, std::string_view(&c, 1));
    }
  }
  return terms;
}

}  // namespace

std::string_view Truncate(std::string_view text, int size) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only first bytes count and no character
    // is split. A `size` of 0 or less gives an empty text.
    const bool beginsCharacter = (text[i] & 0xc0) != 0x80;
    if (beginsCharacter && size-- <= 0) return text.substr(0, i);
  }
  return text;
}

std::string ToSnakeCase(std::string_view text) {
  // A single letter comes back unchanged, capitals included: "A" stays "A".
  if (text.size() < 2) return std::string(text);
  std::string separated;
  for (const char c : text) {
    // Each capital but a leading one starts a new word, so "FooBar" becomes "foo_bar" and "ABTest"
    // becomes "a_b_test".
    if (c >= 'A' && c <= 'Z' && !separated.empty()) separated += '_';
    separated += c;
  }
  return ToLower(separated);
}

Millis TimeSpanFromISO8601(std::string_view period) {
  Millis span = 0;
  for (const auto& [count, unit] : ReadPeriod(period, "TimeSpanFromISO8601")) {
    span = SaturatingAdd(span, SaturatingMultiply(count, unit.length));
  }
  return span;
}

std::string TimeStringFromISO8601(std::string_view period,
                                  const std::function<std::string(std::string_view)>& localize) {
  std::vector<std::string> parts;
  for (const auto& [count, unit] : ReadPeriod(period, "TimeStringFromISO8601")) {
    // "P1M" looks up "screen.store.month" and "P3D" "screen.store.days"; a count of 0 takes the
    // plural. Without `localize`, the key itself is shown.
    const std::string key = Format("screen.store.{0}{1}", unit.word, count == 1 ? "" : "s");
    parts.push_back(Format("{0} {1}", count, localize ? localize(key) : key));
  }
  return Join(parts, " ");
}

}  // namespace qf::game
