/*
 * Tunes how the camera behaves at the end of a drag, while the game runs. Both fields go through
 * SetDragEnd, which keeps the value for display and hands it to the scene's CameraMover.
 */
#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "game/debug/groups/groups.h"
#include "game/world/camera/camera_mover.h"

namespace qf::game {
namespace {

struct CameraDragOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void SetDragEnd(float value, bool speed) {
    // Looked up at each change and not kept, as the mover belongs to a scene that may be replaced.
    auto* mover = game.app().scenes().Find<CameraMover>();
    // Without a camera mover there is nothing to tune, and the field keeps its value.
    if (!mover) return;
    if (speed) {
      dragEndSpeed = value;
      mover->SetDragEndSpeed(value);
    } else {
      dragEndSensibility = value;
      mover->SetDragEndSensibility(value);
    }
  }

  // Both values start at 0, not at the mover's own figures. A mover that comes with a later scene
  // gets them only when a field is set again.
  float dragEndSensibility = 0;
  float dragEndSpeed = 0;
};

using Row = OptionRow<CameraDragOptions>;
constexpr Row kRows[] = {
    {.name = "DragEndSensibility",
     .kind = DebugKind::Number,
     .get = [](CameraDragOptions& g) { return Format("{0}", g.dragEndSensibility); },
     .set = [](CameraDragOptions& g,
               std::string_view typed) { g.SetDragEnd(ParsedFloat(typed, false, "not a number for this"), false); }},
    {.name = "DragEndSpeed",
     .kind = DebugKind::Number,
     .get = [](CameraDragOptions& g) { return Format("{0}", g.dragEndSpeed); },
     .set = [](CameraDragOptions& g,
               std::string_view typed) { g.SetDragEnd(ParsedFloat(typed, false, "not a number for this"), true); }},
};

}  // namespace

const OptionGroupKind& CameraDragGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Camera Drag");
  return kKind;
}

}  // namespace qf::game
