#pragma once

#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/inject/container.h"
#include "game/services/bundles/operations.h"

namespace qf::game {

/// Sent by `AssetBundleManager`.
struct OnAssetBundleWasLoadedSignal {
  std::string AssetBundleName;
};

/// Sent by `AssetBundleManager`.
struct OnAssetBundleWasUnloadedSignal {
  std::string AssetBundleName;
};

/// Knows which bundles the server offers, downloads them into the cache, and opens them (see docs/content.md).
///
/// A question about bundles throws `Error` before the initialisation has succeeded, or for a bundle that does not
/// exist. By the time an operation is done, the manager's answers reflect it.
class AssetBundleManager : public Injectable, public ITickable, public IDisposable {
 public:
  using Injectable::Injectable;

  /// Starts queued downloads.
  void Tick() override;
  void Dispose() override;

  /// After a failure or a reset it may be called again.
  std::shared_ptr<const AsyncOperation> Init(AssetBundleLoadOptions options);
  [[nodiscard]] bool IsInitialized() const { return m_initOperation && m_initOperation->isSuccess(); }
  [[nodiscard]] bool IsInitializing() const { return m_initOperation && !m_initOperation->isDone(); }
  /// Whether the initialisation reached the server.
  [[nodiscard]] bool IsInternetAvailable() const { return IsInitialized() && m_initOperation->isInternetAvailable(); }

  [[nodiscard]] bool DoesAssetBundleExists(std::string_view name) const;
  /// Those that begin with `group`.
  [[nodiscard]] std::vector<std::string> GetAssetBundleNames(std::string_view group = {}) const;
  [[nodiscard]] std::vector<std::string> GetMissingAssetBundleNames(std::string_view group = {}) const;
  [[nodiscard]] std::int64_t GetAssetBundleSize(std::string_view name) const;
  [[nodiscard]] bool IsAssetBundleInDisk(std::string_view name) const;

  [[nodiscard]] bool IsAssetBundleDownloading(std::string_view name) const;
  /// It starts with a later frame, in its turn.
  std::shared_ptr<DownloadAssetBundleAsyncOperation> DownloadAssetBundle(const std::string& name);
  DownloadAssetBundleAsyncOperationGroup DownloadAssetBundles(std::span<const std::string> names);
  /// Every download, queued or running, ends as failed.
  void AbortDownloadsInProgress();

  [[nodiscard]] bool IsAssetBundleLoaded(std::string_view name) const;
  [[nodiscard]] bool IsAssetBundleLoading(std::string_view name) const;
  std::shared_ptr<const LoadAssetBundleAsyncOperation> LoadAssetBundle(const std::string& name);
  /// Skips those that are loaded.
  LoadAssetBundleAsyncOperationGroup LoadAssetBundles(std::span<const std::string> names);
  [[nodiscard]] std::shared_ptr<const LoadedAssetBundle> GetAssetBundle(std::string_view name) const;
  void UnloadAssetBundle(const std::string& name);

  /// Back to uninitialised, without signals.
  void Reset();

 private:
  struct Bundle {
    /// None when the manifest has only variants that this device does not take.
    const AssetBundleManifest::File* file = nullptr;
    std::shared_ptr<DownloadAssetBundleAsyncOperation> download;
    std::shared_ptr<LoadAssetBundleAsyncOperation> load;
    /// The hash of an earlier version in the cache, which serves while the one that the manifest names is refused.
    std::string servedHash;

    /// The cache's folder for the file's versions, which is also the place that a refusal is remembered by.
    [[nodiscard]] std::string place() const;
    /// The version that is loaded.
    [[nodiscard]] std::string cacheName() const;
  };

  void CheckInitialized() const;
  [[nodiscard]] const Bundle& Existing(std::string_view name) const;
  [[nodiscard]] std::int64_t LengthOf(std::string_view key, const Bundle& bundle) const;
  void AssignVariants();
  /// Chooses the newest earlier version in the cache whose bytes still match its hash, or none. Answers whether
  /// there was one.
  bool ServeEarlierVersion(Bundle& bundle);
  Routine RunInit(std::shared_ptr<InitAssetBundleManagerAsyncOperation> init);
  Routine RunLoad(std::shared_ptr<LoadAssetBundleAsyncOperation> load);

  Injected<CacheManager> m_cacheManager{this};
  AssetBundleLoadOptions m_loadOptions;
  std::shared_ptr<InitAssetBundleManagerAsyncOperation> m_initOperation;
  OrderedMap<std::string, Bundle> m_bundles;
  std::deque<std::shared_ptr<DownloadAssetBundleAsyncOperation>> m_downloadQueue;
  std::vector<std::shared_ptr<DownloadAssetBundleAsyncOperation>> m_downloadsInProgress;
  Lifetime m_lifetime;
};

}  // namespace qf::game
