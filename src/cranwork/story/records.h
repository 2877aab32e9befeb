#pragma once

#include "base/fields.h"

namespace qf::cranwork {

class EventPools;

/// Lets "$type" name the story's sequences, collections, conditions and actions.
void AddStoryRecords(RecordRegistry& registry);
void AddStoryEvents(EventPools& pools);

}  // namespace qf::cranwork
