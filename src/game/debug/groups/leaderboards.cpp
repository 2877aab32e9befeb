/*
 * Edits the leaderboard's debug preferences: the debug names switch, the fake players switch and
 * their number. The toggles are bound by device key alone, while the amount has its own get and
 * set so that it can be checked.
 */
#include "base/error.h"
#include "base/text.h"
#include "engine/device/preferences.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

// Shared by the getter and setter below; both must use the same key for the row to show what was
// stored.
constexpr std::string_view kFakePlayersAmountKey = "leaderboard_fake_players_amount";

struct LeaderboardOptions final : OptionGroup {
  using OptionGroup::OptionGroup;
};

using Row = OptionRow<LeaderboardOptions>;
constexpr Row kRows[] = {
    {.name = "DebugNames", .kind = DebugKind::Toggle, .deviceKey = "leaderboard_debug_enabled"},
    {.name = "FakePlayersAmount",
     .kind = DebugKind::Integer,
     .get = [](LeaderboardOptions& g) { return Format("{0}", g.game.prefs().GetInt(kFakePlayersAmountKey)); },
     .set =
         [](LeaderboardOptions& g, std::string_view typed) {
           const auto amount = ParseNumber<int>(Trim(typed));
           // Zero is accepted. Text such as abc or -1 throws before SetInt, so the stored amount
           // survives.
           if (!amount || *amount < 0) throw Error("not a number of players");
           g.game.prefs().SetInt(kFakePlayersAmountKey, *amount);
         }},
    {.name = "AddFakePlayers", .kind = DebugKind::Toggle, .deviceKey = "leaderboard_debug_fake_players"},
};

}  // namespace

const OptionGroupKind& LeaderboardsGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Leaderboards");
  return kKind;
}

}  // namespace qf::game
