/*
 * Searches the pool for an actor that fits a record, and takes its entry out.
 */
#include "cranwork/story/plot_point_actor.h"

#include <algorithm>

namespace qf::cranwork {

IPlotPointActor* PlotPointActorPool::GetActor(const IPlotPointActorData& data) {
  const auto found = std::ranges::find_if(_pool, [&](const Handle<IPlotPointActor>& actor) {
    // A handle can be empty and an actor may have no record yet; both are passed over before
    // `typeid` reads the record.
    const IPlotPointActorData* shown = actor ? actor->data() : nullptr;
    return shown && typeid(*shown) == typeid(data) && actor->ShouldReuse(data);
  });
  if (found == _pool.end()) return nullptr;
  IPlotPointActor* actor = found->get();
  _pool.erase(found);
  return actor;
}

}  // namespace qf::cranwork
