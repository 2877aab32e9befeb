#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddLiveEventComponents(ComponentRegistry& types);

}  // namespace qf::game
