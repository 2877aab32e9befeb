#include "game/app/registries.h"

#include "cranwork/runtime/framework_types.h"
#include "game/model/module.h"
#include "game/services/module.h"

namespace qf::game {

void AddGameComponents(ComponentRegistry& types) { AddServiceComponents(types); }

void AddGameRecords(RecordRegistry& types) {
  cranwork::AddFrameworkRecords(types);
  AddModelRecords(types);
}

void AddGameEvents(const cranwork::DependencyContainer& container) { AddModelEvents(container); }

}  // namespace qf::game
