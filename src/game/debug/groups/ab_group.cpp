/*
 * Lets the makers choose a content AB group by hand: the typed name and the override switch are
 * stored on the device, and the last button asks the application to quit.
 */
#include "base/text.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

// While nothing is stored under this key, the field shows "default".
constexpr std::string_view kABGroupKey = "content_ab_group";

// Read at the next start, which the button brings about.
struct ABGroupOptions final : OptionGroup {
  using OptionGroup::OptionGroup;
};

using Row = OptionRow<ABGroupOptions>;
constexpr Row kRows[] = {
    {.name = "ContentABGroup",
     .kind = DebugKind::Text,
     .get = [](ABGroupOptions& g) { return g.game.prefs().GetString(kABGroupKey, "default"); },
     .set =
         [](ABGroupOptions& g, std::string_view typed) {
           // Normalised lowers the text and drops inner blanks too, so "Group B" is stored as
           // "groupb".
           g.game.prefs().SetString(kABGroupKey, Trim(DebugOptions::Normalised(typed)));
         }},
    {.name = "OverrideABGroup", .kind = DebugKind::Toggle, .deviceKey = "override_content_ab_group"},
    {.name = "ApplyABGroup", .press = [](ABGroupOptions& g) { g.game.app().RequestQuit(); }, .anyScene = true},
};

}  // namespace

const OptionGroupKind& ABGroupGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Content AB Group");
  return kKind;
}

}  // namespace qf::game
