#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddLoadingComponents(ComponentRegistry& types);

/// What the steps leave behind for the whole run, and the outside services that they start.
void InstallStartUp(Container& application);
/// For each scene that runs a group.
void InstallLoading(Container& scene);

}  // namespace qf::game
