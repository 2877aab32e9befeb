/*
 * Carries out the slow steps between a server, the cache and an opened bundle, each as an
 * operation that keeps its outcome for whoever polls it. A download checks the bytes and only then
 * stores them; a load opens the stored file on a worker. Start-up chains these: the lengths, the
 * manifest's download, then its load from the cache, which alone decides whether start-up
 * succeeds. Groups work out progress and errors from their operations on each call.
 */
#include "game/services/bundles/operations.h"

#include <algorithm>

#include "base/format.h"
#include "base/numeric.h"
#include "engine/application.h"
#include "engine/assets/zip_archive.h"
#include "game/services/bundles/loaded_asset_bundle.h"
#include "game/services/bundles/request.h"
#include "game/services/cache/cache_manager.h"

namespace qf::game {
namespace {

constexpr double kProgressInterval = 0.1;
constexpr std::string_view kManifestCacheName = "asset_bundles/asset_bundles";

void CheckManifest(std::string_view bytes) {
  const auto text = ZipArchive::FromBytes(std::string(bytes)).Read(AssetBundleManifest::kEntry);
  std::ignore = AssetBundleManifest::Parse(text.value_or(""));
}

std::string NotLoadedMessage(std::string_view cacheName) {
  return Format("The asset bundle '{0}' could not be loaded.", cacheName);
}

}  // namespace

void AsyncOperation::Fail(OperationError error, std::string message) {
  m_isDone = true;
  m_error = error;
  m_failMessage = std::move(message);
}

DownloadAssetBundleAsyncOperation::DownloadAssetBundleAsyncOperation(Container& container, std::string assetBundleName,
                                                                     Order order)
    : AsyncOperation(container), m_assetBundleName(std::move(assetBundleName)), m_order(std::move(order)) {}

DownloadAssetBundleAsyncOperation::~DownloadAssetBundleAsyncOperation() = default;

Routine DownloadAssetBundleAsyncOperation::Begin() {
  if (isDone()) co_return;
  if (m_order.refused) {
    Refuse(Format("The download of '{0}' was refused, and is not tried again until it changes", m_assetBundleName));
    co_return;
  }
  m_request = Request::Get(container(), m_order.uri);
  while (!m_request->isDone()) {
    co_await Seconds(kProgressInterval);
    m_progress = m_request->progress();
    m_downloadedBytes = m_request->downloadedBytes();
  }

  const auto request = std::move(m_request);
  // After an Abort the failure is already recorded, and the request's own outcome must not replace
  // it.
  if (isDone()) co_return;
  if (request->isSuccess()) {
    Store(request->data());
  } else {
    Fail(OperationError::HttpRequest, request->failMessage());
  }
}

void DownloadAssetBundleAsyncOperation::Store(std::string_view bytes) {
  try {
    // The check comes first, so bytes it throws on never reach the cache. It is called without a
    // test, so an Order needs one, while serveEarlier may be left empty.
    m_order.check(bytes);
    m_cacheManager->SetBytes(m_order.cacheName, bytes);
    Succeed();
  } catch (const FileError& error) {
    Fail(OperationError::InputOutput, Format("Could not save file! {0}", error.what()));
  } catch (const ZipTooLargeError& error) {
    // Only this error asks for an earlier version; the other two fail outright.
    Refuse(Format("The download of '{0}' is damaged: {1}", m_assetBundleName, error.what()));
  } catch (const Error& error) {
    Fail(OperationError::Other, Format("The download of '{0}' is damaged: {1}", m_assetBundleName, error.what()));
  }
}

void DownloadAssetBundleAsyncOperation::Refuse(std::string message) {
  if (m_order.serveEarlier && m_order.serveEarlier()) {
    Succeed();
  } else {
    Fail(OperationError::Other, std::move(message));
  }
}

void DownloadAssetBundleAsyncOperation::Abort() {
  // The request is null before Begin and once its result is taken. An operation that is already
  // done keeps its outcome.
  if (m_request) m_request->Abort();
  if (!isDone()) Fail(OperationError::HttpRequest, std::string(Request::kAbortedMessage));
}

LoadAssetBundleAsyncOperation::LoadAssetBundleAsyncOperation(Container& container, std::string name,
                                                             std::string cacheName)
    : AsyncOperation(container), m_name(std::move(name)), m_cacheName(std::move(cacheName)) {}

Routine LoadAssetBundleAsyncOperation::Begin() {
  if (!m_cacheManager->Exists(m_cacheName)) {
    Fail(OperationError::Other, Format("The asset bundle '{0}' does not exists in disk.", m_cacheName));
    co_return;
  }

  const Path file = m_cacheManager->MountFilePath(m_cacheName);
  // Holds its own copy of the path, as the bundle may call it after this operation is gone. A
  // failed removal is ignored, so that Read still throws the error it found.
  const auto drop = [file] {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  };
  const auto opened = std::make_shared<std::optional<LoadedAssetBundle>>();
  // The worker shares ownership of the slot and copies the path, so it uses no member of this
  // operation.
  const auto task = app().workers().Start([opened, file](TaskControl&) { opened->emplace(file); }, m_lifetime);
  co_await task;

  if (task->isSuccess()) {
    (*opened)->onDamaged = drop;
    // Points at the bundle inside the optional while owning the optional. Holders see the bundle
    // as const, so onDamaged has to be set before this.
    m_assetBundle = {opened, &**opened};
    Succeed();
  } else {
    drop();
    Fail(OperationError::Other, NotLoadedMessage(m_cacheName));
  }
}

InitAssetBundleManagerAsyncOperation::InitAssetBundleManagerAsyncOperation(Container& container,
                                                                           AssetBundleLoadOptions options)
    : AsyncOperation(container), m_options(std::move(options)) {}

// LoadManifest runs whatever the downloads did, so start-up can succeed from a cached manifest
// with isInternetAvailable() false.
Routine InitAssetBundleManagerAsyncOperation::Begin() {
  co_await DownloadLengths();
  if (m_isInternetAvailable) co_await DownloadManifest();
  co_await LoadManifest();
}

Routine InitAssetBundleManagerAsyncOperation::DownloadLengths() {
  for (int tries = 0; tries < kDownloadTries && !m_isInternetAvailable; ++tries) {
    const auto request = Request::Get(container(), m_options.AddressOf(kLengthsFileName));
    co_await *request;
    if (auto lengths = ParseLengths(request->data())) {
      m_lengths = std::move(*lengths);
      m_isInternetAvailable = true;
    }
  }
}

Routine InitAssetBundleManagerAsyncOperation::DownloadManifest() {
  const std::string name(AssetBundleManifest::kFileName);
  const DownloadAssetBundleAsyncOperation::Order order{
      .uri = m_options.AddressOf(name), .cacheName = std::string(kManifestCacheName), .check = CheckManifest};
  // Until here the flag said that the lengths had come. It is cleared so that it ends up true only
  // if the manifest comes too.
  m_isInternetAvailable = false;
  // Only the network is tried again: a manifest that is refused for what it holds, or that the disk cannot take, would
  // be refused as often. The cached one serves then.
  for (int tries = 0; tries < kDownloadTries && !m_isInternetAvailable; ++tries) {
    // Each try needs a new operation, as one that is done returns from Begin at once. The order
    // has no serveEarlier, so a refusal ends as Other and leaves the loop.
    DownloadAssetBundleAsyncOperation download(container(), name, order);
    co_await download.Begin();
    m_isInternetAvailable = download.isSuccess();
    if (!download.isSuccess() && download.error() != OperationError::HttpRequest) break;
  }
}

Routine InitAssetBundleManagerAsyncOperation::LoadManifest() {
  LoadAssetBundleAsyncOperation load(container(), "", std::string(kManifestCacheName));
  co_await load.Begin();
  if (!load.isSuccess()) {
    Fail(load.error(), load.failMessage());
    co_return;
  }
  try {
    m_manifest = AssetBundleManifest::Parse(load.assetBundle()->Read(std::string(AssetBundleManifest::kEntry)));
    Succeed();
  } catch (const Error&) {
    Fail(OperationError::Other, NotLoadedMessage(kManifestCacheName));
    // Parse can reject a text that the archive reads without error, and then onDamaged has not
    // dropped the file. It goes here, so that a later start does not load it again.
    m_cacheManager->Delete(kManifestCacheName);
  }
}

bool AsyncOperationGroup::isDone() const { return std::ranges::all_of(m_operations, &AsyncOperation::isDone); }

std::string AsyncOperationGroup::failMessage() const {
  const AsyncOperation* operation = LastUnsuccessful();
  return operation ? operation->failMessage() : "";
}

OperationError AsyncOperationGroup::error() const {
  const AsyncOperation* operation = LastUnsuccessful();
  return operation ? operation->error() : OperationError::None;
}

const AsyncOperation* AsyncOperationGroup::LastUnsuccessful() const {
  // Searches from the back, and an operation still running counts as unsuccessful. With one
  // succeeded, one failed and one running, in that order, error() is None though isSuccess() is
  // false.
  const auto found = std::ranges::find(m_operations.rbegin(), m_operations.rend(), false, &AsyncOperation::isSuccess);
  return found == m_operations.rend() ? nullptr : found->get();
}

void DownloadAssetBundleAsyncOperationGroup::Add(std::shared_ptr<const DownloadAssetBundleAsyncOperation> download) {
  m_operations.push_back(std::move(download));
}

float DownloadAssetBundleAsyncOperationGroup::totalProgress() const {
  // Avoids a division by zero. Otherwise 30 of 120 bytes give 0.25. A download refused at once
  // adds its length but no bytes, so isDone(), not a progress of 1, tells the end.
  if (totalLength() == 0) return isDone() ? 1 : 0;
  return static_cast<float>(Clamp01(static_cast<double>(totalDownloadedBytes()) / static_cast<double>(totalLength())));
}

std::int64_t DownloadAssetBundleAsyncOperationGroup::totalLength() const {
  return Sum(&DownloadAssetBundleAsyncOperation::downloadLength);
}

std::int64_t DownloadAssetBundleAsyncOperationGroup::totalDownloadedBytes() const {
  return Sum(&DownloadAssetBundleAsyncOperation::downloadedBytes);
}

std::int64_t DownloadAssetBundleAsyncOperationGroup::Sum(std::int64_t (DownloadAssetBundleAsyncOperation::*bytes)()
                                                             const) const {
  std::int64_t sum = 0;
  for (const auto& operation : m_operations) {
    // Add takes nothing but downloads, which the cast relies on. The sum stops at the type's limit
    // instead of overflowing.
    sum = SaturatingAdd(sum, (static_cast<const DownloadAssetBundleAsyncOperation&>(*operation).*bytes)());
  }
  return sum;
}

float LoadAssetBundleAsyncOperationGroup::totalProgress() const {
  if (m_operations.empty()) return 1;
  // Failed loads count too: two done of four give 0.5, whatever their outcome.
  const auto done = std::ranges::count_if(m_operations, &AsyncOperation::isDone);
  return static_cast<float>(done) / static_cast<float>(m_operations.size());
}

}  // namespace qf::game
