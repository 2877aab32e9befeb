#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddLiveEventComponents(ComponentRegistry& types);
void AddLiveEventsRecords(RecordRegistry& types);
/// The event board, the way into events and back, and the picture downloader of "Game".
void InstallLiveEvents(Container& container);

}  // namespace qf::game
