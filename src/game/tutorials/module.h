#pragma once

#include "base/fields.h"
#include "engine/inject/container.h"

namespace qf::game {

void AddTutorialRecords(RecordRegistry& types);
/// For the application.
void InstallTutorials(Container& container);

}  // namespace qf::game
