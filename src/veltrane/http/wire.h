#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/time.h"

// How values look in the back end's JSON, beyond what base/fields.h knows.
namespace qf::veltrane {

/// The back end's member names are matched whatever their case.
inline constexpr FieldOptions kWireOptions{.ignoreCase = true};

/// The response of a request whose answer says nothing but that it worked.
struct NoData {
  void Describe(Fields& /*f*/) {}
};

/// A member that is computed from the others: written, and never read.
template <class T>
void Derived(Fields& f, std::string_view name, T value) {
  if (!f.reading()) f(name, value);
}

/// An "m_" member that the back end may also send without the prefix.
template <class T>
void PrefixOptional(Fields& f, std::string_view name, T& value) {
  if (f.reading()) f(name.substr(2), value);
  f(name, value);
}

/// A duration in the back end's ticks of 100 ns. On the wire: "[-][d.]hh:mm:ss[.fffffff]".
struct TimeSpan {
  static constexpr std::int64_t kTicksPerMilli = 10'000;

  std::int64_t ticks = 0;

  [[nodiscard]] static TimeSpan FromMillis(Millis duration);
  /// These two round to a whole millisecond, halves away from zero.
  [[nodiscard]] static TimeSpan FromMinutes(double minutes);
  [[nodiscard]] static TimeSpan FromHours(double hours);
  [[nodiscard]] static std::optional<TimeSpan> Parse(std::string_view text);

  [[nodiscard]] Millis millis() const { return ticks / kTicksPerMilli; }
  [[nodiscard]] std::string ToText() const;

  [[nodiscard]] TimeSpan operator+(TimeSpan other) const;
  auto operator<=>(const TimeSpan&) const = default;
};

/// A moment from the year 1 to 9999. It keeps the digits and the zone that it was read with, so that a record goes
/// back to the server as it came. A default one is the minimum date, which the back end uses for "never".
class DateTime {
 public:
  DateTime() = default;
  [[nodiscard]] static DateTime FromUtc(Millis moment);
  /// ISO 8601. A text without a zone counts as UTC.
  [[nodiscard]] static std::optional<DateTime> Parse(std::string_view text);

  /// Since 1970, in UTC.
  [[nodiscard]] Millis millis() const { return kMinDate + m_ticks / TimeSpan::kTicksPerMilli; }
  [[nodiscard]] bool isMin() const { return m_ticks == 0; }
  /// The calendar's reading in the moment's own zone.
  [[nodiscard]] CivilTime civil() const { return ToCivil(millis() + m_zoneOffset); }
  [[nodiscard]] std::string ToText() const;

  /// Stops at the ends of the calendar.
  [[nodiscard]] DateTime operator+(TimeSpan span) const;
  [[nodiscard]] TimeSpan operator-(const DateTime& other) const { return {m_ticks - other.m_ticks}; }
  bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
  auto operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

 private:
  enum class Kind { Unspecified, Utc, Local };

  /// Since the minimum date, in UTC.
  std::int64_t m_ticks = 0;
  Millis m_zoneOffset = 0;
  Kind m_kind = Kind::Unspecified;
};

}  // namespace qf::veltrane

template <class T>
requires std::same_as<T, qf::veltrane::DateTime> || std::same_as<T, qf::veltrane::TimeSpan>
struct qf::FieldCodec<T> {
  static void Read(const Json& json, T& value, const FieldOptions&) {
    if (json.isNull()) return;
    const std::optional<T> parsed = T::Parse(json.AsString());
    if (!parsed) throw JsonError("expected a " + TypeName<T>());
    value = *parsed;
  }
  static Json Write(const T& value, const FieldOptions&) { return value.ToText(); }
};
