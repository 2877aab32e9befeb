#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf::game {

class AssetBundleManager;

/// Hands out sprites and templates by their long paths, "Assets/Assets/Dynamic/Sprites/Currencies/glow.png", in any
/// case. It mounts each bundle among the engine's assets for as long as the bundle is loaded. A bundle never replaces
/// a built-in file: those are the loading screens and popups that lead back from any failure.
class AssetManager : public Injectable, public IInitializable {
 public:
  using Injectable::Injectable;

  /// The archive, in the packed folder, of what is needed before any bundle is there.
  static constexpr std::string_view kBuiltInArchive = "built_in.zip";

  void Initialize() override;
  /// For the rest of the run. Throws `Error` when the content has not been packed.
  void MountBuiltIn(const Path& packedFolder);

  [[nodiscard]] bool HasAsset(std::string_view path) const;

  /// A `Sprite` or a `Template`; none when there is no such asset. The pointer keeps it usable after a reset.
  template <class T>
  [[nodiscard]] std::shared_ptr<const T> GetAsset(std::string_view path) const {
    const std::string enginePath = EnginePath(path);
    return enginePath.ends_with(ExtensionOf<T>()) ? T::Load(app(), enginePath) : nullptr;
  }

  /// Those of the loaded bundles.
  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<const T>> GetAllAssets() const {
    std::vector<std::shared_ptr<const T>> assets;
    for (const std::string& path : PathsEndingIn(ExtensionOf<T>())) assets.push_back(T::Load(app(), path));
    return assets;
  }

  /// Unmounts every bundle. It goes with `AssetBundleManager::Reset`, which signals nothing.
  void Reset() { m_mounts.clear(); }

 private:
  template <class T>
  [[nodiscard]] static constexpr std::string_view ExtensionOf() {
    return requires(const T& sprite) { sprite.png(); }
    ? ".png" : ".template";
  }

  /// Empty for a path outside the bundles' root.
  [[nodiscard]] static std::string EnginePath(std::string_view path);
  [[nodiscard]] std::vector<std::string> PathsEndingIn(std::string_view extension) const;
  [[nodiscard]] bool IsBuiltIn(const std::string& enginePath) const { return m_builtInPaths->contains(enginePath); }

  Injected<AssetBundleManager> m_assetBundleManager{this};
  std::shared_ptr<std::set<std::string>> m_builtInPaths = std::make_shared<std::set<std::string>>();
  std::map<std::string, Subscription> m_mounts;
  Lifetime m_lifetime;
};

}  // namespace qf::game
