#pragma once

#include "base/fields.h"

namespace qf::cranwork {

/// Lets "$type" name the records of contents, stages, goals, live events, rewards and trunks.
void AddProgressionRecords(RecordRegistry& registry);

}  // namespace qf::cranwork
