#pragma once

#include "base/fields.h"

namespace qf::cranwork {

/// Lets game data name the economy's static records.
void AddEconomyRecords(RecordRegistry& registry);

}  // namespace qf::cranwork
