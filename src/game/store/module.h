#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddStoreRecords(RecordRegistry& types);
void InstallStoreApplication(Container& application);
/// For the container of "Game".
void InstallStore(Container& container);

}  // namespace qf::game
