/*
 * Plays a chosen memento from the debug panel. The typed id goes to the scene's MementoController,
 * which reports whether it could play.
 */
#include "base/log.h"
#include "game/debug/groups/groups.h"
#include "game/story/memento_controller.h"

namespace qf::game {
namespace {

struct MementoOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void Watch() {
    if (!game.scene().Resolve<MementoController>().PlayMemento(mementoId))
      LogError("[DebugOptions.Watch] The memento of {0} cannot play", mementoId);
    // Closes the panel in both cases, so a memento that cannot play shows only as an error in the
    // log.
    game.HidePanel();
  }

  std::string mementoId = "stage_001";
};

using Row = OptionRow<MementoOptions>;
constexpr Row kRows[] = {
    {.name = "MementoId", .kind = DebugKind::Text, .text = &MementoOptions::mementoId, .lowered = true},
    {"Watch", [](MementoOptions& g) { g.Watch(); }},
};

}  // namespace

const OptionGroupKind& MementosGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Mementos");
  return kKind;
}

}  // namespace qf::game
