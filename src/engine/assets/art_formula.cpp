/*
 * Fills the braces in a text by looking up names and working out formulas. `Formula` is a
 * recursive descent parser that computes as it reads, with no tree in between. Its levels run from
 * `Comparison`, the loosest, through `Sum`, `Product` and `Power` to `Factor`, and share `m_rest`,
 * the text not yet read. Any failure throws, so no partly filled text is returned.
 */
#include "engine/assets/art_formula.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/error.h"
#include "base/format.h"
#include "base/text.h"

namespace qf {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The dot counts as part of a word, so that "0.5" is read in one piece; the first character then
// tells a name from a number.
bool IsWordPart(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_'; }
bool IsName(std::string_view text) {
  return !text.empty() && IsLetter(text.front()) && std::ranges::all_of(text, IsWordPart);
}

class Formula {
 public:
  // Holds a view and a reference, so the text and the variables must outlive it.
  Formula(std::string_view text, const ArtVariables& variables) : m_text(text), m_rest(text), m_variables(variables) {}

  double Evaluate() {
    const double value = Comparison();
    // Text left over is an error, as in "1 2", and so is an infinite or undefined result, such as
    // that of "1/0".
    if (!IsBlank(m_rest) || !std::isfinite(value)) Fail();
    return value;
  }

 private:
  [[noreturn]] void Fail() const { throw Error(Format("bad formula '{0}'", m_text)); }

  bool Take(char sign) {
    // Blanks go even when the sign is not found. `Factor` relies on this: its first `Take` clears
    // the way for the word.
    m_rest = Trim(m_rest);
    if (!m_rest.starts_with(sign)) return false;
    m_rest.remove_prefix(1);
    return true;
  }

  double Comparison() {
    const double value = Sum();
    // Gives 1 or 0, and takes one `>` at most: "3 > 2 > 1" leaves "> 1" unread and fails in
    // `Evaluate`.
    return Take('>') ? static_cast<double>(value > Sum()) : value;
  }

  double Sum() {
    // The loop groups from the left: "8 - 3 - 2" is 5 - 2, which gives 3.
    for (double value = Product();;) {
      if (Take('+')) {
        value += Product();
      } else if (Take('-')) {
        value -= Product();
      } else {
        return value;
      }
    }
  }

  double Product() {
    for (double value = Power();;) {
      if (Take('*')) {
        value *= Power();
      } else if (Take('/')) {
        value /= Power();
      } else if (Take('%')) {
        // The result takes the sign of the left side: "-7 % 3" is -1.
        value = std::fmod(value, Power());
      } else {
        return value;
      }
    }
  }

  double Power() {
    const double value = Factor();
    // The recursion groups from the right: "2^3^2" is 2^9, or 512. A leading minus belongs to the
    // factor, so "-2^2" is 4.
    return Take('^') ? std::pow(value, Power()) : value;
  }

  double Factor() {
    if (Take('-')) return -Factor();
    const std::string_view word(m_rest.begin(), std::ranges::find_if_not(m_rest, IsWordPart));
    m_rest.remove_prefix(word.size());
    // A word before a bracket is a function, and an empty one means plain brackets.
    if (Take('(')) {
      const double inner = Comparison();
      if (!Take(')')) Fail();
      return Apply(word, inner);
    }
    const auto number = ParseNumber<double>(IsName(word) ? m_variables(word) : std::string(word));
    if (!number) Fail();
    return *number;
  }

  double Apply(std::string_view function, double x) const {
    constexpr double kDegree = std::numbers::pi / 180;
    if (function.empty()) return x;
    if (function == "sin") return std::sin(x * kDegree);
    if (function == "cos") return std::cos(x * kDegree);
    if (function == "floor") return std::floor(x);
    if (function == "noise") return std::fmod(std::abs(std::sin(x * 12.9898 + 1) * 43758.5453), 1);
    Fail();
  }

  std::string_view m_text;
  std::string_view m_rest;
  const ArtVariables& m_variables;
};

}  // namespace

std::string FillFormulas(std::string_view text, const ArtVariables& variables) {
  std::string filled;
  for (auto open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
    const auto close = text.find('}', open);
    if (close == std::string_view::npos) throw Error(Format("unclosed brace in '{0}'", text));
    const std::string_view inner = text.substr(open + 1, close - open - 1);
    // Values go straight to the output and are not scanned again, so a brace inside one stays as
    // it is. A lone name keeps its text, which need not be a number, while a formula is rounded to
    // three decimals: "{2/3}" becomes 0.667.
    filled += text.substr(0, open);
    // Adding zero turns a negative zero into a plain one.
    filled +=
        IsName(inner) ? variables(inner) : ToText(std::round(Formula(inner, variables).Evaluate() * 1000) / 1000 + 0.0);
    text.remove_prefix(close + 1);
  }
  return filled += text;
}

}  // namespace qf
