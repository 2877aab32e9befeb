#include "game/app/registries.h"

#include "game/model/orvik_stage_data.h"

namespace qf::game {

void AddGameComponents([[maybe_unused]] ComponentRegistry& types) {}

void AddGameRecords(RecordRegistry& types) { types.Add<OrvikStageData>(); }

}  // namespace qf::game
