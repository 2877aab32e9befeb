#pragma once

#include "engine/inject/container.h"

namespace qf::game {

/// For the application: the panel's options outlive every scene.
void InstallDebugOptions(Container& container);

}  // namespace qf::game
