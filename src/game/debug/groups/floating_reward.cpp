#include "game/adverts/floating_reward.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

struct FloatingRewardOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void ShowHoverboardReward() {
    // Also while its feature is still locked and it waits, switched off.
    auto* controller = game.app().scenes().Find<FloatingRewardController>(Search::All);
    FloatingRewardPointer* pointer = controller ? controller->floatingRewardPointer() : nullptr;
    if (!pointer) return LogError("FloatingRewardController is not in the scene!");
    // What is not set takes the flying object's own.
    if (duration <= 0) duration = pointer->duration();
    if (interval <= 0) interval = pointer->interval();
    if (amplitude <= 0) amplitude = pointer->amplitude();
    pointer->SetMotion(duration, amplitude, interval);
    controller->ShowFloatingReward();
  }

  // 0 or less: the flying object's own value, at the next show.
  float duration = 0;
  float amplitude = 0;
  float interval = 0;
};

using Row = OptionRow<FloatingRewardOptions>;
constexpr Row kRows[] = {
    {.name = "HoverboardDuration",
     .kind = DebugKind::Number,
     .number = &FloatingRewardOptions::duration,
     .negative = true},
    {.name = "HoverboardAmplitude",
     .kind = DebugKind::Number,
     .number = &FloatingRewardOptions::amplitude,
     .negative = true},
    {.name = "HoverboardInterval",
     .kind = DebugKind::Number,
     .number = &FloatingRewardOptions::interval,
     .negative = true},
    {"ShowHoverboardReward", [](FloatingRewardOptions& g) { g.ShowHoverboardReward(); }},
};

}  // namespace

const OptionGroupKind& FloatingRewardGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Floating Reward");
  return kKind;
}

}  // namespace qf::game
