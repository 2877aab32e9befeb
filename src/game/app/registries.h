#pragma once

#include "engine/scene/component.h"

namespace qf::cranwork {
class DependencyContainer;
}

// The closed lists of what data may name. Each folder lists its own classes in its module.cpp.
namespace qf::game {

/// For templates.
void AddGameComponents(ComponentRegistry& types);

/// For "$type" in game data, story data and saves.
void AddGameRecords(RecordRegistry& types);

/// For the framework's bus, once for each start. `container` holds the framework's services.
void AddGameEvents(const cranwork::DependencyContainer& container);

}  // namespace qf::game
