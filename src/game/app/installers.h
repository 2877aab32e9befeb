#pragma once

namespace qf {
class Container;
}

// What each container holds. Each folder binds its own classes in its module.cpp.
namespace qf::game {

/// What outlives a scene.
void InstallApplication(Container& container);

void InstallLoadingScene(Container& container);
void InstallGameScene(Container& container);

}  // namespace qf::game
