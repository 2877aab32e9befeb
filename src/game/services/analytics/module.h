#pragma once

namespace qf {
class Container;
}

namespace qf::game {

/// For the application's container. Each service writes to a file of its own below "analytics" in the data folder.
void InstallAnalytics(Container& container);

}  // namespace qf::game
