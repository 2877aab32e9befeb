#pragma once

#include "engine/scene/component.h"

namespace qf {

/// Lets templates name the engine's own components.
void AddEngineComponents(ComponentRegistry& types);

}  // namespace qf
