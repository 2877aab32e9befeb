#include "engine/components.h"

namespace qf {

void AddEngineComponents([[maybe_unused]] ComponentRegistry& types) {}

}  // namespace qf
