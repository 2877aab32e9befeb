#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8. Case and blanks mean their ASCII forms here, and nothing depends on the C locale.
namespace qf {

[[nodiscard]] std::string ToLower(std::string_view text);
[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b);

[[nodiscard]] inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

[[nodiscard]] std::string_view Trim(std::string_view text);
[[nodiscard]] inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Keeps empty pieces, so "" gives one piece and "a," two.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator);
/// The pieces between runs of blanks.
[[nodiscard]] std::vector<std::string> SplitWords(std::string_view text);
[[nodiscard]] std::string Join(std::span<const std::string> pieces, std::string_view separator);

/// The whole text as a number, allowing blanks around it and a leading '+'. None when malformed or out of range.
template <class Number>
[[nodiscard]] std::optional<Number> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// "true" or "false" in any case.
[[nodiscard]] std::optional<bool> ParseBool(std::string_view text);

/// Lets an unordered container keyed by `std::string` be searched with a view. Pair it with `std::equal_to<>`.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace qf
