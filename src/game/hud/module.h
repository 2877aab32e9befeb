#pragma once

#include "engine/scene/component.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

void AddHudComponents(ComponentRegistry& types);
void AddHudEvents(const cranwork::DependencyContainer& container);
/// For the scene "Game".
void InstallHud(Container& container);

}  // namespace qf::game
