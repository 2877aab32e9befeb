#include "game/store/screens_module.h"

#include "engine/inject/container.h"
#include "game/store/gacha_probabilities_screen.h"

namespace qf::game {

void AddStoreScreenComponents(ComponentRegistry& types) { types.Add<UIGachaProbabilitiesScreen, ProbabilityItem>(); }

void InstallStoreScreens(Container& /*container*/) {}

}  // namespace qf::game
