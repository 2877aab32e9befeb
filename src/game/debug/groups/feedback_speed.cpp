/*
 * Shows and edits the feedback speed and the switch that overrides it, both kept by the device
 * settings.
 */
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

// Holds no values of its own: each row reads and writes game.device() directly, so the panel shows
// what is stored. Text that is no number is left to ParsedFloat to refuse.
struct FeedbackSpeedOptions final : OptionGroup {
  using OptionGroup::OptionGroup;
};

using Row = OptionRow<FeedbackSpeedOptions>;
constexpr Row kRows[] = {
    {.name = "Speed",
     .kind = DebugKind::Number,
     .get = [](FeedbackSpeedOptions& g) { return Format("{0}", g.game.device().GetFeedbackSpeed()); },
     .set = [](FeedbackSpeedOptions& g,
               std::string_view typed) { g.game.device().SetFeedbackSpeed(ParsedFloat(typed, false, "not a speed")); }},
    {.name = "OverrideSpeed",
     .kind = DebugKind::Toggle,
     .get = [](FeedbackSpeedOptions& g) { return FromBool(g.game.device().GetOverrideFeedbackSpeed()); },
     .set = [](FeedbackSpeedOptions& g, std::string_view on) { g.game.device().SetOverrideFeedbackSpeed(ToBool(on)); }},
};

}  // namespace

const OptionGroupKind& FeedbackSpeedGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Feedback Speed");
  return kKind;
}

}  // namespace qf::game
