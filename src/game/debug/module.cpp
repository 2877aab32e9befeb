/*
 * Binds the debug options into a container, created at once rather than on first use.
 */
#include "game/debug/module.h"

#include "game/debug/debug_options.h"

namespace qf::game {

void InstallDebugOptions(Container& container) { container.Bind<DebugOptions>().NonLazy(); }

}  // namespace qf::game
