/*
 * Makes the trunk's controller, which shares ownership of the data through SharedFrom instead of
 * copying it.
 */
#include "game/store/timer_trunk.h"

#include "cranwork/runtime/shared_from.h"

namespace qf::game {

std::shared_ptr<cranwork::IEntityController> OrvikTimerTrunkData::Create(
    cranwork::DependencyContainer& container) const {
  return std::make_shared<OrvikTimerTrunk>(cranwork::SharedFrom(this), container);
}

}  // namespace qf::game
