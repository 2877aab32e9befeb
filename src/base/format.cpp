/*
 * Fills text patterns and writes numbers in a given style. `FormatList` scans the pattern from
 * left to right and hands a placeholder's style to its argument, whose held type picks a
 * `ValueText`. Styled numbers become decimal digits with a point position, which `Write` rounds
 * and lays out.
 */
#include "base/format.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace qf {
namespace {

/// 0.digits times ten to the power `point`. Rounding in decimal makes 1.005 show as 1.01, as it is written.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;

  // Positions outside the stored digits read as zeros, which gives `Write` its padding on both
  // sides.
  [[nodiscard]] char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

  // 9.96 to one decimal: digits 996 with point 1 keep two, the 6 rounds up, both nines turn to 0,
  // and the 1 put in front moves the point, giving 10.0.
  void RoundTo(int decimals) {
    int keep = point + decimals;
    const bool up = DigitAt(keep) >= '5';
    digits.resize(std::max(keep, 0), '0');
    if (!up) return;
    while (keep > 0 && digits[keep - 1] == '9') digits[--keep] = '0';
    if (keep > 0) {
      ++digits[keep - 1];
    } else {
      digits.insert(0, "1");
      ++point;
    }
  }
};

struct Style {
  int minWhole = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
};

// `text` must not be empty. A letter without a readable count takes 2, so "N" means "N2", but a
// bare "D" asks for one digit.
Style ParseStyle(std::string_view text) {
  const int count = ParseNumber<std::uint8_t>(text.substr(1)).value_or(2);
  switch (text.front()) {
    case 'N':
    case 'n': return {1, count, count, true};
    case 'F':
    case 'f': return {1, count, count};
    case 'D':
    case 'd': return {text.size() > 1 ? count : 1};
    default: break;
  }
  const std::string_view whole = text.substr(0, text.find('.'));
  const std::string_view fraction = text.substr(whole.size());
  const auto occurrences = [](std::string_view part, char c) { return static_cast<int>(std::ranges::count(part, c)); };
  return {occurrences(whole, '0'), occurrences(fraction, '0'), occurrences(fraction, '0') + occurrences(fraction, '#'),
          Contains(whole, ",")};
}

std::string Write(Decimal number, const Style& style) {
  number.RoundTo(style.maxDecimals);
  // Checked after rounding, so that -0.4 in style "0" gives "0" and not "-0".
  const bool zero = number.digits.find_first_not_of('0') == std::string::npos;

  std::string text = number.negative && !zero ? "-" : "";
  for (int left = std::max(zero ? 0 : number.point, style.minWhole); left > 0; --left) {
    text += number.DigitAt(number.point - left);
    // `left` still counts the digit just written: 1234 gets its comma at 4, with three digits to
    // go.
    if (style.grouped && left > 1 && left % 3 == 1) text += ',';
  }
  int decimals = style.maxDecimals;
  while (decimals > style.minDecimals && number.DigitAt(number.point + decimals - 1) == '0') --decimals;
  if (decimals > 0) text += '.';
  for (int i = 0; i < decimals; ++i) text += number.DigitAt(number.point + i);
  return text;
}

std::string ValueText(std::string_view text, std::string_view /*style*/) { return std::string(text); }

std::string ValueText(std::int64_t value, std::string_view style) {
  std::string text = std::to_string(value);
  if (style.empty()) return text;
  // The sign is cut from the text, because negating the smallest 64-bit integer would overflow.
  if (value < 0) text.erase(0, 1);
  return Write({value < 0, text, static_cast<int>(text.size())}, ParseStyle(style));
}

template <std::floating_point Float>
std::string ValueText(Float value, std::string_view style) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  char buffer[32];
  // 1234.5 becomes 1.2345e+03: digits 12345, exponent 3, point 4.
  char* end = std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific).ptr;
  char* e = std::find(buffer, end, 'e');
  const int exponent = *ParseNumber<int>({e + 1, end});
  const Decimal number{value < 0, ReplaceAll({buffer, e}, ".", ""), exponent + 1};
  if (!style.empty()) return Write(number, ParseStyle(style));
  // At most three zeros and 17 digits follow the point here, so 24 decimals round nothing off.
  if (exponent > -5 && exponent < 15) return Write(number, {.maxDecimals = 24});
  return fmt::format("{}{}E{:+03}", number.negative ? "-" : "", std::string_view(buffer, e), exponent);
}

}  // namespace

std::string FormatArg::ToText(std::string_view style) const {
  return std::visit([style](auto value) { return ValueText(value, style); }, m_value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
  std::string text;
  while (!pattern.empty()) {
    if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
      // Drops one brace of the pair; the other is copied below as plain text.
      pattern.remove_prefix(1);
    } else if (const std::size_t close = pattern.starts_with('{') ? pattern.find('}') : pattern.npos;
               close != pattern.npos) {
      const std::string_view inside = pattern.substr(1, close - 1);
      const std::string_view index = inside.substr(0, inside.find(':'));
      if (const auto at = ParseNumber<std::size_t>(index); at && *at < args.size()) {
        // Without a ':' the style would start past the end, where `substr` throws, hence the
        // `min`.
        text += args[*at].ToText(inside.substr(std::min(index.size() + 1, inside.size())));
        pattern.remove_prefix(close + 1);
        continue;
      }
    }
    // Only one character is passed over, so a placeholder after a malformed brace is still filled:
    // "{x{0}" with A gives "{xA".
    text += pattern.front();
    pattern.remove_prefix(1);
  }
  return text;
}

}  // namespace qf
