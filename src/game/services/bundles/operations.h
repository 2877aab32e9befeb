#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/inject/injected.h"
#include "engine/scene/routine.h"
#include "game/services/bundles/manifest.h"
#include "game/services/bundles/settings.h"

// The slow work of the bundle manager. A routine can await any operation or group.
namespace qf::game {

class CacheManager;
class LoadedAssetBundle;
class Request;

/// What the player can be told about a failure.
enum class OperationError { None, HttpRequest, InputOutput, Other };

/// Runs once, and always ends.
class AsyncOperation : public Injectable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] bool isDone() const { return m_isDone; }
  [[nodiscard]] bool isSuccess() const { return m_isDone && m_error == OperationError::None; }
  [[nodiscard]] const std::string& failMessage() const { return m_failMessage; }
  [[nodiscard]] OperationError error() const { return m_error; }

 protected:
  void Succeed() { m_isDone = true; }
  void Fail(OperationError error, std::string message);

  Injected<CacheManager> m_cacheManager{this};

 private:
  bool m_isDone = false;
  OperationError m_error = OperationError::None;
  std::string m_failMessage;
};

/// Fetches one file into the cache.
class DownloadAssetBundleAsyncOperation final : public AsyncOperation {
 public:
  struct Order {
    std::string uri;
    std::string cacheName;
    std::int64_t length = 0;
    /// Throws `Error` for bytes that must not be kept.
    std::function<void(std::string_view)> check;
    /// This version was refused before: it fails at once, without a request.
    bool refused = false;
    /// Called when this version is refused, before or now: puts an earlier version of the file in its place, and
    /// answers whether there was one. With one, the download succeeds.
    std::function<bool()> serveEarlier;
  };

  DownloadAssetBundleAsyncOperation(Container& container, std::string assetBundleName, Order order);
  ~DownloadAssetBundleAsyncOperation() override;

  [[nodiscard]] const std::string& assetBundleName() const { return m_assetBundleName; }
  [[nodiscard]] float progress() const { return m_progress; }
  [[nodiscard]] std::int64_t downloadLength() const { return m_order.length; }
  [[nodiscard]] std::int64_t downloadedBytes() const { return m_downloadedBytes; }

  Routine Begin();
  /// Ends it at once as failed, whether it has begun or not.
  void Abort();

 private:
  void Store(std::string_view bytes);
  void Refuse(std::string message);

  std::string m_assetBundleName;
  Order m_order;
  float m_progress = 0;
  std::int64_t m_downloadedBytes = 0;
  std::unique_ptr<Request> m_request;
};

/// Opens one cached bundle. A file that cannot be opened, or proves damaged later, is dropped from the cache.
class LoadAssetBundleAsyncOperation final : public AsyncOperation {
 public:
  LoadAssetBundleAsyncOperation(Container& container, std::string name, std::string cacheName);

  [[nodiscard]] const std::string& name() const { return m_name; }
  /// None unless it succeeded.
  [[nodiscard]] const std::shared_ptr<const LoadedAssetBundle>& assetBundle() const { return m_assetBundle; }

  Routine Begin();

 private:
  std::string m_name;
  std::string m_cacheName;
  std::shared_ptr<const LoadedAssetBundle> m_assetBundle;
  Lifetime m_lifetime;
};

/// Fetches the lengths and the manifest. Without a network, or with a manifest that cannot be kept, it makes do with
/// the manifest of an earlier run.
class InitAssetBundleManagerAsyncOperation final : public AsyncOperation {
 public:
  static constexpr int kDownloadTries = 10;

  InitAssetBundleManagerAsyncOperation(Container& container, AssetBundleLoadOptions options);

  /// Whether both files were fetched.
  [[nodiscard]] bool isInternetAvailable() const { return m_isInternetAvailable; }
  [[nodiscard]] const AssetBundleLengths& lengths() const { return m_lengths; }
  [[nodiscard]] const AssetBundleManifest& manifest() const { return m_manifest; }

  Routine Begin();

 private:
  Routine DownloadLengths();
  Routine DownloadManifest();
  Routine LoadManifest();

  AssetBundleLoadOptions m_options;
  bool m_isInternetAvailable = false;
  AssetBundleLengths m_lengths;
  AssetBundleManifest m_manifest;
};

/// Operations that were asked for together. An empty group is done and successful.
class AsyncOperationGroup {
 public:
  [[nodiscard]] bool isDone() const;
  [[nodiscard]] bool isSuccess() const { return LastUnsuccessful() == nullptr; }
  // Those of the last member that has not succeeded, which may be one that still runs.
  [[nodiscard]] std::string failMessage() const;
  [[nodiscard]] OperationError error() const;

 protected:
  std::vector<std::shared_ptr<const AsyncOperation>> m_operations;

 private:
  [[nodiscard]] const AsyncOperation* LastUnsuccessful() const;
};

class DownloadAssetBundleAsyncOperationGroup : public AsyncOperationGroup {
 public:
  void Add(std::shared_ptr<const DownloadAssetBundleAsyncOperation> download);

  [[nodiscard]] float totalProgress() const;
  [[nodiscard]] std::int64_t totalLength() const;
  [[nodiscard]] std::int64_t totalDownloadedBytes() const;

 private:
  [[nodiscard]] std::int64_t Sum(std::int64_t (DownloadAssetBundleAsyncOperation::*bytes)() const) const;
};

class LoadAssetBundleAsyncOperationGroup : public AsyncOperationGroup {
 public:
  void Add(std::shared_ptr<const LoadAssetBundleAsyncOperation> load) { m_operations.push_back(std::move(load)); }

  [[nodiscard]] float totalProgress() const;
};

}  // namespace qf::game
