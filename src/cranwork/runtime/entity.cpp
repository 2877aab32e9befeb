/*
 * Ends the entity's lifetime first, because leaving the cache may destroy it.
 */
#include "cranwork/runtime/entity.h"

#include "cranwork/runtime/entity_cache.h"

namespace qf::cranwork {

void EntityController::Cleanup(IEntityCache& entityCache) {
  _lifetime.End();
  entityCache.RemoveEntity(*this);
}

}  // namespace qf::cranwork
