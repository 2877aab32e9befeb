/*
 * Binds the converter, the cache and the two managers by their types into whichever container the
 * caller passes, and keeps no state.
 */
#include "game/services/assets/module.h"

#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/cache/cache_manager.h"

namespace qf::game {

void InstallAssets(Container& container) {
  container.Bind<JsonwellConverter>();
  container.Bind<CacheManager>();
  container.Bind<AssetBundleManager>();
  container.Bind<AssetManager>();
}

}  // namespace qf::game
