#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddStoreRecords(RecordRegistry& types);
/// For the container of "Game".
void InstallStore(Container& container);

}  // namespace qf::game
