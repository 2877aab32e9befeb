#pragma once

#include "engine/components.h"

namespace qf::cranwork {

/// Lets templates name the sample front end, its debug tools and dialogs, the story sample and the framework's host.
void AddToolComponents(ComponentRegistry& types);

}  // namespace qf::cranwork
