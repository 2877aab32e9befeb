/*
 * Numbers the owners of cached lookups and fills the pools: registering a blueprint and resetting
 * both end in `Refill`, which discards idle events and builds new ones.
 */
#include "cranwork/runtime/event_pools.h"

#include <atomic>

#include "base/type_name.h"
#include "cranwork/runtime/cranwork_log.h"

namespace qf::cranwork {

std::uint64_t NewEventOwnerId() {
  constinit static std::atomic<std::uint64_t> last = 0;
  // The first number given is 1, so the 0 in a fresh `Found` or `Last` matches no owner.
  return ++last;
}

void EventPools::ResetPools() {
  _pools.ForEach([this](Pool& pool) { Refill(pool); });
}

void EventPools::AddBlueprint(const std::type_info& type, Pool::Blueprint blueprint) {
  Pool& pool = _pools[type];
  if (pool._blueprint) CranworkLog::LogWarning("Replacing blueprint method for event type: {0}", TypeName(type));
  pool._blueprint = std::move(blueprint);
  Refill(pool);
}

void EventPools::Refill(Pool& pool) const {
  pool._last = nullptr;
  pool._idle.clear();
  pool._idle.shrink_to_fit();
  for (int i = 0; i < _poolSize; ++i) pool._idle.push_back(pool._blueprint());
}

}  // namespace qf::cranwork
