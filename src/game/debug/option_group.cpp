/*
 * Holds the parts of the option table that need no template: checking names, parsing and printing
 * floats, and preparing typed text for a bound field.
 */
#include "game/debug/option_group.h"

#include <algorithm>

#include "base/error.h"
#include "base/format.h"
#include "game/debug/debug_options.h"

namespace qf::game {

// The ranges are spelled out, so the result does not hang on the locale: "save_1-b" passes, while
// "a/b", "a b" and an empty name do not.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

float ParsedFloat(std::string_view typed, bool mayBeNegative, const char* refusal) {
  float parsed = 0;
  if (!DebugOptions::TryParseFloat(typed, parsed, mayBeNegative)) throw Error(refusal);
  return parsed;
}

namespace detail {

std::string Typed(std::string_view typed, bool lowered) {
  return lowered ? DebugOptions::Normalised(typed) : std::string(typed);
}

// The match is exact, so "Dev" is refused where "dev" is listed. Bind calls this before storing,
// so a refused choice leaves the field unchanged.
void CheckChoice(const std::vector<std::string>& choices, std::string_view typed) {
  if (std::ranges::find(choices, typed) == choices.end()) throw Error("not one of its names");
}

std::string FormatFloat(float value) { return Format("{0}", value); }

}  // namespace detail
}  // namespace qf::game
