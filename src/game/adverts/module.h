#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddAdvertComponents(ComponentRegistry& types);
/// The advert network and attribution, for the application's container.
void InstallAdvertNetwork(Container& application);
/// For the container of "Game".
void InstallAdverts(Container& container);

}  // namespace qf::game
