#pragma once

#include "base/fields.h"
#include "engine/inject/container.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

void AddTutorialRecords(RecordRegistry& types);
void AddTutorialEvents(const cranwork::DependencyContainer& container);
/// For the application.
void InstallTutorials(Container& container);

}  // namespace qf::game
