#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/format.h"
#include "engine/debug/debug_table.h"
#include "engine/inject/container.h"
#include "game/debug/debug_game.h"

namespace qf::game {

/// A group of the panel while the options live: the values of its fields, and its actions.
struct OptionGroup {
  explicit OptionGroup(DebugGame& debug) : game(debug) {}
  OptionGroup(const OptionGroup&) = delete;
  OptionGroup& operator=(const OptionGroup&) = delete;
  virtual ~OptionGroup() = default;

  DebugGame& game;
};

/// One row of a group's table, as data. A button has `press`, and is disabled outside "Game" unless `anyScene`. A
/// field is bound to a member of the group (`text`, kept as typed, or lower case without blanks when `lowered`;
/// `flag`; `number`, a float, not below 0 unless `negative`), or to a device switch of 0 and 1 (`deviceKey`), or
/// read and written by `get` and `set`. A `Choice` bound to `text` refuses what `choices` does not name; `after` runs
/// once a bound field has taken what was typed. A `set`, or a `press` that reads a typed value, refuses what it cannot
/// take by throwing an `Error`: the panel logs it, and the driver's command fails.
template <class G>
struct OptionRow {
  using Group = G;

  std::string_view name;
  void (*press)(G&) = nullptr;
  DebugKind kind = DebugKind::Button;
  bool anyScene = false;
  std::string G::*text = nullptr;
  bool lowered = false;
  bool G::*flag = nullptr;
  float G::*number = nullptr;
  bool negative = false;
  std::string_view deviceKey;
  std::string (*get)(G&) = nullptr;
  void (*set)(G&, std::string_view) = nullptr;
  std::vector<std::string> (*choices)() = nullptr;
  void (*after)(G&) = nullptr;
};

/// A group as the options know it: its name, its rows' names in the panel's order, and how it is made and described.
struct OptionGroupKind {
  std::string_view name;
  std::vector<std::string_view> rows;
  /// Makes the group's state and adds its rows, bound to it, to the table.
  std::unique_ptr<OptionGroup> (*make)(std::string_view group, DebugGame&, DebugTable&) = nullptr;
};

[[nodiscard]] inline std::string FromBool(bool on) { return on ? "true" : "false"; }
[[nodiscard]] inline bool ToBool(std::string_view text) { return text == "true" || text == "1" || text == "on"; }
/// What may go into an address, a cache path or a save's name: letters, digits, '_' and '-'.
[[nodiscard]] bool IsPlainName(std::string_view name);
/// A typed float as `DebugOptions::TryParseFloat` reads it; what it refuses throws, with `refusal` as the message.
[[nodiscard]] float ParsedFloat(std::string_view typed, bool mayBeNegative, const char* refusal);

namespace detail {

[[nodiscard]] std::string Typed(std::string_view typed, bool lowered);
void CheckChoice(const std::vector<std::string>& choices, std::string_view typed);
[[nodiscard]] std::string FormatFloat(float value);

template <class G>
DebugRow Bind(std::string_view group, const OptionRow<G>& row, G& state) {
  DebugRow out{.group = std::string(group), .name = std::string(row.name), .kind = row.kind};
  if (row.choices) out.choices = row.choices();
  DebugGame& game = state.game;
  if (row.press) {
    out.invoke = [&state, press = row.press] { press(state); };
    if (!row.anyScene) out.enabled = [&game] { return game.HasGame(); };
  }
  if (row.get) out.get = [&state, get = row.get] { return get(state); };
  if (row.set) out.set = [&state, set = row.set](std::string_view typed) { set(state, typed); };
  if (row.text) {
    out.get = [&state, text = row.text] { return state.*text; };
    out.set = [&state, text = row.text, lowered = row.lowered, choices = out.choices,
               choice = row.kind == DebugKind::Choice, after = row.after](std::string_view typed) {
      if (choice) CheckChoice(choices, typed);
      state.*text = Typed(typed, lowered);
      if (after) after(state);
    };
  }
  if (row.flag) {
    out.get = [&state, flag = row.flag] { return FromBool(state.*flag); };
    out.set = [&state, flag = row.flag](std::string_view typed) { state.*flag = ToBool(typed); };
  }
  if (row.number) {
    out.get = [&state, number = row.number] { return FormatFloat(state.*number); };
    out.set = [&state, number = row.number, negative = row.negative](std::string_view typed) {
      state.*number = ParsedFloat(typed, negative, "not a number for this");
    };
  }
  if (!row.deviceKey.empty()) {
    Preferences& prefs = game.prefs();
    out.get = [&prefs, key = row.deviceKey] { return FromBool(prefs.GetInt(key) == 1); };
    out.set = [&prefs, key = row.deviceKey](std::string_view typed) { prefs.SetInt(key, ToBool(typed) ? 1 : 0); };
  }
  return out;
}

}  // namespace detail

/// The kind of the group whose table is `Rows`, a static array of `OptionRow<G>`; `G` is made from a `DebugGame&`.
template <const auto& Rows>
[[nodiscard]] OptionGroupKind GroupOf(std::string_view name) {
  using G = typename std::remove_cvref_t<decltype(Rows[0])>::Group;
  OptionGroupKind kind{.name = name};
  for (const OptionRow<G>& row : Rows) kind.rows.push_back(row.name);
  kind.make = [](std::string_view group, DebugGame& game, DebugTable& table) -> std::unique_ptr<OptionGroup> {
    auto state = std::make_unique<G>(game);
    for (const OptionRow<G>& row : Rows) table.Add(detail::Bind(group, row, *state));
    return state;
  };
  return kind;
}

}  // namespace qf::game
