#include "game/app/registries.h"

namespace qf::game {

void AddGameComponents([[maybe_unused]] ComponentRegistry& types) {}

void AddGameRecords([[maybe_unused]] RecordRegistry& types) {}

}  // namespace qf::game
