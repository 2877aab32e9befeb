#pragma once

#include "engine/scene/component.h"

// The closed lists of what data may name. Each folder lists its own classes in its module.cpp.
namespace qf::game {

/// For templates.
void AddGameComponents(ComponentRegistry& types);

/// For "$type" in game data, story data and saves.
void AddGameRecords(RecordRegistry& types);

}  // namespace qf::game
