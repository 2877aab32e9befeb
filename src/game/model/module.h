#pragma once

#include "base/fields.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

void AddModelRecords(RecordRegistry& types);

/// Gives the model's events their pools, in a container that holds the framework's services and the signal bus.
void AddModelEvents(const cranwork::DependencyContainer& container);

}  // namespace qf::game
