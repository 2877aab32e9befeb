#pragma once

#include "base/fields.h"

namespace qf::cranwork {

class DependencyContainer;
class EventPools;

/// Lets "$type" name every static record of the framework.
void AddFrameworkRecords(RecordRegistry& registry);

/// Gives each of the framework's event types a pool. Player events get their services from `container`.
void AddFrameworkEvents(EventPools& pools, const DependencyContainer& container);

}  // namespace qf::cranwork
