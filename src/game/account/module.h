#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types);

}  // namespace qf::game
