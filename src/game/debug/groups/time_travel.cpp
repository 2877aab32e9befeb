/*
 * Moves the game's server clock ahead by a typed number of seconds. The field keeps its text, and
 * the Travel button parses it again and hands the result to ServerClock.
 */
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/services/server_clock.h"

namespace qf::game {
namespace {

// Forward only: a clock sent back would run the timers again.
struct TimeTravelOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  std::string seconds = "60";
};

using Row = OptionRow<TimeTravelOptions>;
constexpr Row kRows[] = {
    {.name = "Seconds",
     .kind = DebugKind::Number,
     .get = [](TimeTravelOptions& g) { return g.seconds; },
     .set =
         [](TimeTravelOptions& g, std::string_view typed) {
           (void)ParsedFloat(typed, false, "not a number of seconds");
           // The parse above serves only to refuse bad text by throwing. The text itself is kept,
           // without outer blanks, so the panel shows what was typed and not a reformatted float.
           g.seconds = Trim(typed);
         }},
    {"Travel",
     [](TimeTravelOptions& g) {
       float seconds = 0;
       // The last argument refuses negative numbers, as the field does, which keeps travel
       // forward.
       if (!DebugOptions::TryParseFloat(g.seconds, seconds, false))
         throw Error("[DebugOptions.Travel]: Invalid number of seconds");
       g.game.scene().Resolve<ServerClock>().AddDebugTime(seconds);
     }},
};

}  // namespace

const OptionGroupKind& TimeTravelGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Time Travel");
  return kKind;
}

}  // namespace qf::game
