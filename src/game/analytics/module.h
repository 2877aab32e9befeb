#pragma once

namespace qf {
class Container;
}

namespace qf::game {

/// For the container of "Game": what the scene reports, created with it.
void InstallGameSceneAnalytics(Container& container);

}  // namespace qf::game
