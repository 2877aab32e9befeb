#pragma once

namespace qf {
class Container;
}

namespace qf::game {

/// The JSON converter, the file cache, and the bundle and asset managers. They outlive scenes.
void InstallAssets(Container& container);

}  // namespace qf::game
