#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddUiComponents(ComponentRegistry& types);

}  // namespace qf::game
