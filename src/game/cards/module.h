/*
 * Declares the registration of card components and the binding of their services.
 */
#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddCardScreenComponents(ComponentRegistry& types);
void InstallCardScreens(Container& container);

}  // namespace qf::game
