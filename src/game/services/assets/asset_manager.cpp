#include "game/services/assets/asset_manager.h"

#include "base/format.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/bundles/loaded_asset_bundle.h"

namespace qf::game {

void AssetManager::Initialize() {
  SignalBus& signals = app().signalBus();
  m_lifetime += signals.Subscribe<OnAssetBundleWasLoadedSignal>([this](const OnAssetBundleWasLoadedSignal& loaded) {
    m_mounts[loaded.AssetBundleName] =
        app().assets().Mount(m_assetBundleManager->GetAssetBundle(loaded.AssetBundleName));
  });
  m_lifetime += signals.Subscribe<OnAssetBundleWasUnloadedSignal>(
      [this](const OnAssetBundleWasUnloadedSignal& unloaded) { m_mounts.erase(unloaded.AssetBundleName); });
}

void AssetManager::MountBuiltIn(const Path& packedFolder) {
  const Path archive = packedFolder / kBuiltInArchive;
  try {
    m_lifetime += app().assets().Mount(std::make_shared<LoadedAssetBundle>(archive));
  } catch (const ZipError& error) {
    throw Error(Format("{0}: {1}. Has quillfens-pack run?", archive.string(), error.what()));
  }
}

bool AssetManager::HasAsset(std::string_view path) const { return app().assets().Has(EnginePath(path)); }

std::string AssetManager::EnginePath(std::string_view path) {
  const std::string lowered = ToLower(path);
  return lowered.starts_with(LoadedAssetBundle::kRoot) ? lowered.substr(LoadedAssetBundle::kRoot.size()) : "";
}

std::vector<std::string> AssetManager::PathsEndingIn(std::string_view extension) const {
  std::vector<std::string> paths;
  for (const auto& mount : m_mounts) {
    for (std::string& path : m_assetBundleManager->GetAssetBundle(mount.first)->Paths()) {
      if (path.ends_with(extension)) paths.push_back(std::move(path));
    }
  }
  return paths;
}

}  // namespace qf::game
