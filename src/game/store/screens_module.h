#pragma once

#include "engine/scene/component.h"

namespace qf::game {

/// The store's screens and the widgets on them.
void AddStoreScreenComponents(ComponentRegistry& types);
/// For the container of "Game".
void InstallStoreScreens(Container& container);

}  // namespace qf::game
