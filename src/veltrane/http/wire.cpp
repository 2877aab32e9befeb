#include "veltrane/http/wire.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/numeric.h"
#include "base/text.h"

namespace qf::veltrane {
namespace {

constexpr std::int64_t kTicksPerSecond = kSecond * TimeSpan::kTicksPerMilli;
constexpr std::int64_t kMaxTicks = (kMaxDate - kMinDate + 1) * TimeSpan::kTicksPerMilli - 1;
constexpr std::string_view kDigits = "0123456789";

std::optional<std::int64_t> ParseDigits(std::string_view text, std::int64_t max) {
  if (text.find_first_not_of(kDigits) != std::string_view::npos) return std::nullopt;
  const auto value = ParseNumber<std::int64_t>(text);
  return value <= max ? value : std::nullopt;
}

/// The ticks that the decimals of a second stand for.
std::optional<std::int64_t> ParseFraction(std::string_view decimals) {
  std::string padded(decimals);
  padded.resize(7, '0');
  return ParseDigits(padded, kTicksPerSecond);
}

/// Cuts `text` at its first point and returns what stood behind it.
std::string_view CutAtPoint(std::string_view& text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return {};
  return std::exchange(text, text.substr(0, point)).substr(point + 1);
}

}  // namespace

TimeSpan TimeSpan::FromMillis(Millis duration) { return {SaturatingMultiply(duration, kTicksPerMilli)}; }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromMillis(ClampCast<Millis>(std::round(minutes * kMinute))); }
TimeSpan TimeSpan::FromHours(double hours) { return FromMillis(ClampCast<Millis>(std::round(hours * kHour))); }
TimeSpan TimeSpan::operator+(TimeSpan other) const { return {SaturatingAdd(ticks, other.ticks)}; }

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::vector<std::string> pieces = Split(text.substr(negative ? 1 : 0), ':');
  if (pieces.size() != 3) return std::nullopt;

  std::string_view dayText = pieces[0];
  const std::string_view hourText = Contains(dayText, ".") ? CutAtPoint(dayText) : std::exchange(dayText, "0");
  std::string_view secondText = pieces[2];
  const auto fraction = ParseFraction(CutAtPoint(secondText));
  const auto days = ParseDigits(dayText, INT64_MAX / kTicksPerMilli / kDay);
  const auto hours = ParseDigits(hourText, 23);
  const auto minutes = ParseDigits(pieces[1], 59);
  const auto seconds = ParseDigits(secondText, 59);
  if (!days || !hours || !minutes || !seconds || !fraction) return std::nullopt;

  const TimeSpan span =
      FromMillis(*days * kDay + *hours * kHour + *minutes * kMinute + *seconds * kSecond) + TimeSpan{*fraction};
  return TimeSpan{negative ? -span.ticks : span.ticks};
}

std::string TimeSpan::ToText() const {
  const Millis length = std::abs(millis());
  const std::int64_t fraction = std::abs(ticks % kTicksPerSecond);
  return Format("{0}{1}{2:00}:{3:00}:{4:00}{5}", ticks < 0 ? "-" : "",
                length >= kDay ? Format("{0}.", length / kDay) : "", length / kHour % 24, length / kMinute % 60,
                length / kSecond % 60, fraction != 0 ? Format(".{0:D7}", fraction) : "");
}

DateTime DateTime::FromUtc(Millis moment) {
  DateTime time = DateTime() + TimeSpan::FromMillis(SaturatingSubtract(moment, kMinDate));
  time.m_kind = Kind::Utc;
  return time;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  text = Trim(text);
  const std::optional<Millis> moment = ParseIso8601(text);
  if (!moment) return std::nullopt;
  DateTime time = FromUtc(*moment);

  constexpr std::size_t kDateLength = 10;
  const std::size_t zone = std::min(text.find_first_of("Z+-", kDateLength), text.size());
  std::string_view local = text.substr(0, zone);
  if (zone == text.size()) {
    time.m_kind = Kind::Unspecified;
  } else if (text[zone] != 'Z') {
    time.m_kind = Kind::Local;
    time.m_zoneOffset = ParseIso8601(local).value_or(*moment) - *moment;
  }
  return time + TimeSpan{ParseFraction(CutAtPoint(local)).value_or(0) % TimeSpan::kTicksPerMilli};
}

std::string DateTime::ToText() const {
  const CivilTime t = civil();
  std::string fraction = Format(".{0:D7}", m_ticks % kTicksPerSecond);
  while (fraction.ends_with('0') || fraction.ends_with('.')) fraction.pop_back();

  std::string zone = m_kind == Kind::Utc ? "Z" : "";
  if (m_kind == Kind::Local) {
    const Millis offset = std::abs(m_zoneOffset);
    zone = Format("{0}{1:00}:{2:00}", m_zoneOffset < 0 ? "-" : "+", offset / kHour, offset / kMinute % 60);
  }
  return Format("{0:0000}-{1:00}-{2:00}T{3:00}:{4:00}:{5:00}{6}{7}", t.year, t.month, t.day, t.hour, t.minute, t.second,
                fraction, zone);
}

DateTime DateTime::operator+(TimeSpan span) const {
  DateTime moved = *this;
  moved.m_ticks = std::clamp<std::int64_t>(SaturatingAdd(m_ticks, span.ticks), 0, kMaxTicks);
  return moved;
}

}  // namespace qf::veltrane
