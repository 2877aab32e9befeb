#pragma once

#include "base/fields.h"
#include "engine/inject/container.h"
#include "engine/scene/component.h"

namespace qf::game {

void AddTutorialRecords(RecordRegistry& types);
void AddTutorialComponents(ComponentRegistry& types);
/// For the application.
void InstallTutorials(Container& container);

}  // namespace qf::game
