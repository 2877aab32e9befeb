/*
 * Bridges bundle signals and the engine's assets: a load signal mounts the named bundle through a
 * filter, and an unload signal erases its entry in the mount map, which ends the mount. The
 * filters and the manager share one set of built-in paths, filled when the built-in archive is
 * mounted. Lookups turn a long path into the engine's lower-case one before asking the engine.
 */
#include "game/services/assets/asset_manager.h"

#include "base/format.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/bundles/loaded_asset_bundle.h"

namespace qf::game {
namespace {

/// A bundle without the files that are built in.
class BelowBuiltIn final : public AssetSource {
 public:
  BelowBuiltIn(std::shared_ptr<const LoadedAssetBundle> bundle, std::shared_ptr<const std::set<std::string>> builtIn)
      : m_bundle(std::move(bundle)), m_builtIn(std::move(builtIn)) {}

  [[nodiscard]] std::vector<std::string> Paths() const override {
    std::vector<std::string> paths = m_bundle->Paths();
    // The shared set is consulted at each call, so paths added to it after this wrapper was made
    // are left out too.
    std::erase_if(paths, [this](const std::string& path) { return m_builtIn->contains(path); });
    return paths;
  }

  [[nodiscard]] std::string Read(const std::string& path) const override {
    if (m_builtIn->contains(path)) throw Error(Format("'{0}' is built in", path));
    return m_bundle->Read(path);
  }

 private:
  std::shared_ptr<const LoadedAssetBundle> m_bundle;
  std::shared_ptr<const std::set<std::string>> m_builtIn;
};

}  // namespace

void AssetManager::Initialize() {
  SignalBus& signals = app().signalBus();
  m_lifetime += signals.Subscribe<OnAssetBundleWasLoadedSignal>([this](const OnAssetBundleWasLoadedSignal& loaded) {
    auto bundle = m_assetBundleManager->GetAssetBundle(loaded.AssetBundleName);
    const auto replaced = std::ranges::count_if(bundle->Paths(), [this](const auto& path) { return IsBuiltIn(path); });
    if (replaced > 0) {
      LogWarning("[AssetManager]: The bundle {0} has {1} built-in files, which are kept", loaded.AssetBundleName,
                 replaced);
    }
    m_mounts[loaded.AssetBundleName] = app().assets().Mount(std::make_shared<BelowBuiltIn>(bundle, m_builtInPaths));
  });
  m_lifetime += signals.Subscribe<OnAssetBundleWasUnloadedSignal>(
      [this](const OnAssetBundleWasUnloadedSignal& unloaded) { m_mounts.erase(unloaded.AssetBundleName); });
}

void AssetManager::MountBuiltIn(const Path& packedFolder) {
  const Path archive = packedFolder / kBuiltInArchive;
  try {
    const auto builtIn = std::make_shared<LoadedAssetBundle>(archive);
    for (std::string& path : builtIn->Paths()) m_builtInPaths->insert(std::move(path));
    // Held by the lifetime and not by m_mounts, so Reset leaves it mounted and PathsEndingIn does
    // not list it.
    m_lifetime += app().assets().Mount(builtIn);
  } catch (const ZipError& error) {
    throw Error(Format("{0}: {1}. Has quillfens-pack run?", archive.string(), error.what()));
  }
}

bool AssetManager::HasAsset(std::string_view path) const { return app().assets().Has(EnginePath(path)); }

// The root is compared after lowering, so kRoot must itself be lower case. The empty result has no
// extension, which makes GetAsset return null.
std::string AssetManager::EnginePath(std::string_view path) {
  const std::string lowered = ToLower(path);
  return lowered.starts_with(LoadedAssetBundle::kRoot) ? lowered.substr(LoadedAssetBundle::kRoot.size()) : "";
}

// Paths come out by bundle name, and one that two bundles hold appears twice. Each name in
// m_mounts must still be known to the bundle manager, hence the paired resets.
std::vector<std::string> AssetManager::PathsEndingIn(std::string_view extension) const {
  std::vector<std::string> paths;
  for (const auto& mount : m_mounts) {
    for (std::string& path : m_assetBundleManager->GetAssetBundle(mount.first)->Paths()) {
      if (path.ends_with(extension) && !IsBuiltIn(path)) paths.push_back(std::move(path));
    }
  }
  return paths;
}

}  // namespace qf::game
