#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddRewardComponents(ComponentRegistry& types);
void AddRewardRecords(RecordRegistry& types);
/// For the container of "Game".
void InstallRewards(Container& container);

}  // namespace qf::game
