#pragma once

#include "engine/scene/component.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

void AddUiComponents(ComponentRegistry& types);
void AddUiEvents(const cranwork::DependencyContainer& container);

/// For the application's container. A scene gets its screens through the piece "ui/screen_module".
void InstallLoadingScreen(Container& container);
/// For the container of "Game".
void InstallEffects(Container& container);

}  // namespace qf::game
