#include "game/app/registries.h"

#include "cranwork/runtime/framework_types.h"
#include "game/model/module.h"

namespace qf::game {

void AddGameComponents([[maybe_unused]] ComponentRegistry& types) {}

void AddGameRecords(RecordRegistry& types) {
  cranwork::AddFrameworkRecords(types);
  AddModelRecords(types);
}

void AddGameEvents(const cranwork::DependencyContainer& container) { AddModelEvents(container); }

}  // namespace qf::game
