#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace qf {

/// One value for a text pattern. It does not own a text that it is given.
class FormatArg {
 public:
  FormatArg(std::string_view text) : m_value(text) {}
  FormatArg(const std::string& text) : m_value(std::string_view(text)) {}
  FormatArg(const char* text) : m_value(std::string_view(text)) {}
  FormatArg(bool value) : m_value(std::string_view(value ? "True" : "False")) {}
  FormatArg(std::integral auto value) : m_value(static_cast<std::int64_t>(value)) {}
  FormatArg(float value) : m_value(value) {}
  FormatArg(double value) : m_value(value) {}

  [[nodiscard]] std::string ToText(std::string_view style) const;

 private:
  std::variant<std::string_view, std::int64_t, float, double> m_value;
};

/// A number as text, with '.' for the point and ',' between thousands. Halves round away from zero.
///
/// | style            | 1234.5 gives                                                       |
/// |------------------|--------------------------------------------------------------------|
/// | none             | "1234.5": the shortest that reads back; "1E+15" from there upwards |
/// | "00", "D2"       | "1235", padded to two digits                                       |
/// | "0.00", "F2"     | "1234.50"                                                          |
/// | "0.##"           | "1234.5"                                                           |
/// | "N0", "#,0"      | "1,235"                                                            |
[[nodiscard]] inline std::string ToText(FormatArg value, std::string_view style = {}) { return value.ToText(style); }

/// Fills "{0}" and "{1:00}" in; "{{" and "}}" are braces. Patterns can come from downloaded texts, so a
/// placeholder that is malformed or has no argument is left as it stands.
[[nodiscard]] std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
[[nodiscard]] std::string Format(std::string_view pattern, const Args&... args) {
  return FormatList(pattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

}  // namespace qf
