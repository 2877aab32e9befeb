#include "game/live_events/module.h"

#include "game/live_events/content_event_manager.h"

namespace qf::game {

void AddLiveEventComponents(ComponentRegistry& types) { types.Add<ContentEventManager>(); }

}  // namespace qf::game
