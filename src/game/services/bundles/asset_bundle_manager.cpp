/*
 * Follows each bundle from the manifest through download and cache to an opened archive. Init
 * obtains the manifest, after which AssignVariants picks one file for each bundle. Downloads wait
 * in a queue that Tick empties up to a limit, while loads start at once and need the file on the
 * disk. Bundles point into the manifest reached through m_initOperation, so the two must be
 * replaced together. RunInit and RunLoad check after their wait that their operation is still the
 * current one, since a Reset may have come between.
 */
#include "game/services/bundles/asset_bundle_manager.h"

#include <algorithm>

#include "base/files.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/assets/zip_archive.h"
#include "engine/inject/signal_bus.h"
#include "game/services/cache/cache_manager.h"

namespace qf::game {
namespace {

constexpr auto ALREADY_INITIALIZED_EX_MSG = "Asset bundle module was asked to initialize, but is already initialized";
constexpr auto ALREADY_INITIALIZING_EX_MSG =
    "Asset bundle module was asked to initialize, but is already initializing.";
constexpr auto NOT_INITIALIZED_EX_MSG = "Asset bundle module is not initialized yet.";
constexpr auto ASSET_BUNDLE_DOES_NOT_EXISTS_EX_MSG = "Asset bundle does not exist.";
constexpr auto ASSET_BUNDLE_ALREADY_LOADED_EX_MSG = "Asked to load asset bundle, but it is already loaded.";
constexpr auto ASSET_BUNDLE_ALREADY_LOADING_EX_MSG = "Asked to load asset bundle, but it is already loading.";
constexpr auto ASSET_BUNDLE_NOT_LOADED_EX_MSG = "Trying to access a asset bundle that is not loaded yet.";
constexpr auto ASSET_BUNDLE_NOT_IN_DISK_EX_MSG = "Asked to load asset bundle, but it is not in the disk.";
constexpr auto ASSET_BUNDLE_ALREADY_DOWNLOADING_EX_MSG =
    "Asked to downlaod asset bundle, but it is already in download.";

/// The first of the preferred variants that there is, or else the file without one.
const AssetBundleManifest::File* ChooseFile(const AssetBundleManifest& manifest, const std::string& name,
                                            std::span<const std::string> variants) {
  const auto find = [&](const std::string& fileName) {
    const auto found = std::ranges::find(manifest.files, fileName, &AssetBundleManifest::File::name);
    return found == manifest.files.end() ? nullptr : &*found;
  };
  for (const std::string& variant : variants) {
    // Variants are tried in the order of the options: for "ui" with "hd" and "sd", "ui.hd" comes
    // before "ui.sd". The hasVariant test passes over a bundle whose plain name merely looks like
    // a variant.
    if (const auto* file = find(Format("{0}.{1}", name, variant)); file && file->hasVariant) return file;
  }
  return find(name);
}

}  // namespace

std::string AssetBundleManager::Bundle::place() const { return Format("asset_bundles/{0}", file->name); }

std::string AssetBundleManager::Bundle::cacheName() const {
  // While an earlier version serves, its hash takes the place of the manifest's, so the disk check
  // and the load both look at that version.
  return Format("{0}/{1}", place(), servedHash.empty() ? file->hash : servedHash);
}

void AssetBundleManager::Tick() {
  // Finished downloads leave first, so that their places can be filled in the same frame.
  std::erase_if(m_downloadsInProgress, [](const auto& download) { return download->isDone(); });
  while (!m_downloadQueue.empty() && m_downloadsInProgress.size() < m_loadOptions.MaxSimultaneousDownloads) {
    const auto download = m_downloadsInProgress.emplace_back(std::move(m_downloadQueue.front()));
    m_downloadQueue.pop_front();
    // The routine holds its own share of the download, which therefore outlives its removal from
    // the list by an abort.
    app().routines().Start(m_lifetime, Run([download] { return download->Begin(); }));
  }
}

void AssetBundleManager::Dispose() {
  Reset();
  m_lifetime.End();
}

std::shared_ptr<const AsyncOperation> AssetBundleManager::Init(AssetBundleLoadOptions options) {
  if (IsInitialized()) throw Error(ALREADY_INITIALIZED_EX_MSG);
  // An operation that failed is done without success, so it passes both checks and is replaced
  // below.
  if (IsInitializing()) throw Error(ALREADY_INITIALIZING_EX_MSG);
  m_loadOptions = std::move(options);
  m_initOperation = container().Make<InitAssetBundleManagerAsyncOperation>(m_loadOptions);
  app().routines().Start(m_lifetime, RunInit(m_initOperation));
  return m_initOperation;
}

Routine AssetBundleManager::RunInit(std::shared_ptr<InitAssetBundleManagerAsyncOperation> init) {
  co_await init->Begin();
  // If Reset or a newer Init came during the wait, this manifest is no longer the current one and
  // must not fill m_bundles.
  if (init == m_initOperation && init->isSuccess()) AssignVariants();
}

void AssetBundleManager::AssignVariants() {
  const AssetBundleManifest& manifest = m_initOperation->manifest();
  for (const auto& file : manifest.files) {
    // Variants of one bundle share a bundle name, so a name can come round several times.
    // ChooseFile searches the whole manifest, so the choice is the same each time.
    m_bundles.TryAdd(file.bundleName(), {ChooseFile(manifest, file.bundleName(), m_loadOptions.Variants)});
  }
  // A version refused at an earlier start is not asked for again: an earlier one serves at once, if there is one.
  for (auto& [name, bundle] : m_bundles) {
    // The file is tested first because place() reads it, and it is null for a bundle with no
    // suitable variant.
    if (bundle.file && m_cacheManager->WasRefused(bundle.place(), bundle.file->hash)) ServeEarlierVersion(bundle);
  }
}

bool AssetBundleManager::ServeEarlierVersion(Bundle& bundle) {
  namespace fs = std::filesystem;
  // Cleared first, so that when nothing is found the bundle is back on the version that the
  // manifest names.
  bundle.servedHash.clear();
  struct Version {
    fs::file_time_type written;
    Path path;
  };
  std::vector<Version> versions;
  // A folder that cannot be listed holds nothing to serve.
  RunContained([&] {
    std::error_code missing;
    // With the error code a missing folder gives an empty loop. Stepping to the next entry takes
    // no error code and can still throw, hence the RunContained around the loop.
    for (const auto& entry : fs::directory_iterator(m_cacheManager->MountFilePath(bundle.place()), missing)) {
      std::error_code failed;
      const std::string hash = entry.path().filename().string();
      // Only a plain file named by a hash is a version; a link is never followed.
      if (hash == bundle.file->hash || !IsAssetBundleHash(hash)) continue;
      if (entry.symlink_status(failed).type() != fs::file_type::regular) continue;
      // An archive that large would unpack beyond the bounds, and is not read.
      if (const auto size = entry.file_size(failed); failed || size > ZipArchive::kMaxUnpackedBytes) continue;
      if (const auto written = entry.last_write_time(failed); !failed) versions.push_back({written, entry.path()});
    }
  });
  // The newest first, and among those written at once, a fixed order.
  std::ranges::sort(versions, [](const Version& a, const Version& b) {
    return a.written != b.written ? a.written > b.written : a.path < b.path;
  });
  for (const Version& version : versions) {
    const std::string hash = version.path.filename().string();
    std::optional<std::string> bytes;
    RunContained([&] { bytes = ReadFile(version.path, Links::Refuse); });
    // A file that gave no bytes is removed below just like one whose hash differs, and the next
    // newest is tried.
    if (bytes && AssetBundleHash(*bytes) == hash) {
      LogWarning("The version of '{0}' that the manifest names was refused; the cached version {1} serves in its place",
                 bundle.file->name, hash);
      bundle.servedHash = hash;
      return true;
    }
    // One that no longer matches its hash is damaged, and is dropped as a damaged bundle is.
    std::error_code ignored;
    fs::remove(version.path, ignored);
  }
  return false;
}

void AssetBundleManager::CheckInitialized() const {
  if (!IsInitialized()) throw Error(NOT_INITIALIZED_EX_MSG);
}

bool AssetBundleManager::DoesAssetBundleExists(std::string_view name) const {
  CheckInitialized();
  const Bundle* bundle = m_bundles.Find(name);
  // A bundle that has only variants this device does not take is in the table with a null file,
  // and counts as not existing.
  return bundle && bundle->file;
}

// Whoever gets a bundle from here may use its file without a null check, and may index m_bundles
// by the same name without adding an entry.
const AssetBundleManager::Bundle& AssetBundleManager::Existing(std::string_view name) const {
  if (!DoesAssetBundleExists(name)) throw Error(ASSET_BUNDLE_DOES_NOT_EXISTS_EX_MSG);
  return *m_bundles.Find(name);
}

std::vector<std::string> AssetBundleManager::GetAssetBundleNames(std::string_view group) const {
  CheckInitialized();
  std::vector<std::string> names;
  for (const auto& [name, bundle] : m_bundles) {
    if (bundle.file && name.starts_with(group)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> AssetBundleManager::GetMissingAssetBundleNames(std::string_view group) const {
  std::vector<std::string> names = GetAssetBundleNames(group);
  std::erase_if(names, [this](const std::string& name) { return IsAssetBundleInDisk(name); });
  return names;
}

std::int64_t AssetBundleManager::GetAssetBundleSize(std::string_view name) const {
  return LengthOf(name, Existing(name));
}

std::int64_t AssetBundleManager::LengthOf(std::string_view key, const Bundle& bundle) const {
  // Offline there are no lengths. The download is still tried, and so fails as any other would.
  if (!IsInternetAvailable()) return bundle.file->size;
  // Online, a key without a length is an error; the manifest's size does not step in for it.
  const AssetBundleLengths& lengths = m_initOperation->lengths();
  if (const auto found = lengths.find(key); found != lengths.end()) return found->second;
  const std::string message = Format("There's no asset with name {0}.", key);
  LogError(message);
  throw Error(message);
}

bool AssetBundleManager::IsAssetBundleInDisk(std::string_view name) const {
  const Bundle& bundle = Existing(name);
  // An earlier version was checked against its hash when it was chosen; a load that finds it damaged drops it.
  if (!bundle.servedHash.empty()) return m_cacheManager->Exists(bundle.cacheName());
  std::error_code missing;
  const auto size = std::filesystem::file_size(m_cacheManager->MountFilePath(bundle.cacheName()), missing);
  // The size must match exactly, so a file cut short counts as missing, but the content is not
  // hashed here. The error is tested first because a failed file_size returns the largest value,
  // and cmp_equal compares the unsigned size with the signed one without converting either.
  return !missing && std::cmp_equal(size, bundle.file->size);
}

bool AssetBundleManager::IsAssetBundleDownloading(std::string_view name) const {
  const auto& download = Existing(name).download;
  // A finished download stays with its bundle until the next one replaces it, so having one is not
  // enough.
  return download && !download->isDone();
}

std::shared_ptr<DownloadAssetBundleAsyncOperation> AssetBundleManager::DownloadAssetBundle(const std::string& name) {
  if (IsAssetBundleDownloading(name)) throw Error(ASSET_BUNDLE_ALREADY_DOWNLOADING_EX_MSG);
  // The question above has thrown for an unknown name, so this finds an entry and never adds one.
  Bundle& bundle = m_bundles[name];
  // A version is its hash in the manifest.
  const std::string place = bundle.place();
  // The hash and the place are copied because the bundle may be gone after a Reset by the time the
  // bytes arrive. The hash is compared first, so the bounds are checked only for the file that the
  // manifest lists.
  const auto check = [&cache = *m_cacheManager, place, hash = bundle.file->hash](std::string_view bytes) {
    if (AssetBundleHash(bytes) != hash) throw Error("it is not the file that the manifest lists");
    // One that states more than the bounds is refused unopened; one that is damaged otherwise fails when it is
    // opened, and is dropped then.
    cache.CheckArchiveBounds(place, hash, bytes);
  };
  // LengthOf can throw here, before the bundle or the queue has been changed.
  const DownloadAssetBundleAsyncOperation::Order order{.uri = m_loadOptions.AddressOf(bundle.file->name),
                                                       .cacheName = bundle.cacheName(),
                                                       .length = LengthOf(bundle.file->name, bundle),
                                                       .check = check,
                                                       .refused = m_cacheManager->WasRefused(place, bundle.file->hash),
                                                       .serveEarlier = [this, name, hash = bundle.file->hash] {
                                                         // Looked up again by name, since a Reset would leave
                                                         // a captured bundle dangling. Comparing the hash
                                                         // makes sure that a newer manifest has not given the
                                                         // name another version in the meantime.
                                                         Bundle* named = m_bundles.Find(name);
                                                         return named && named->file && named->file->hash == hash &&
                                                                ServeEarlierVersion(*named);
                                                       }};
  bundle.download = container().Make<DownloadAssetBundleAsyncOperation>(name, order);
  // The bundle and the queue share the operation: the bundle answers questions about it, and Tick
  // starts it.
  return m_downloadQueue.emplace_back(bundle.download);
}

DownloadAssetBundleAsyncOperationGroup AssetBundleManager::DownloadAssetBundles(std::span<const std::string> names) {
  CheckInitialized();
  DownloadAssetBundleAsyncOperationGroup group;
  for (const std::string& name : names) group.Add(DownloadAssetBundle(name));
  return group;
}

void AssetBundleManager::AbortDownloadsInProgress() {
  // The lists are emptied before anything is aborted, so code that an abort sets off cannot change
  // the list being walked.
  for (const auto& download : std::exchange(m_downloadsInProgress, {})) download->Abort();
  for (const auto& download : std::exchange(m_downloadQueue, {})) download->Abort();
}

bool AssetBundleManager::IsAssetBundleLoaded(std::string_view name) const {
  const auto& load = Existing(name).load;
  // A failed load stays with the bundle but counts as neither loaded nor loading, so
  // LoadAssetBundle may be called again.
  return load && load->isSuccess();
}

bool AssetBundleManager::IsAssetBundleLoading(std::string_view name) const {
  const auto& load = Existing(name).load;
  return load && !load->isDone();
}

std::shared_ptr<const LoadAssetBundleAsyncOperation> AssetBundleManager::LoadAssetBundle(const std::string& name) {
  if (IsAssetBundleLoaded(name)) throw Error(ASSET_BUNDLE_ALREADY_LOADED_EX_MSG);
  if (IsAssetBundleLoading(name)) throw Error(ASSET_BUNDLE_ALREADY_LOADING_EX_MSG);
  if (!IsAssetBundleInDisk(name)) throw Error(ASSET_BUNDLE_NOT_IN_DISK_EX_MSG);
  Bundle& bundle = m_bundles[name];
  // Stored before the routine starts, so that RunLoad finds its own operation in the bundle when
  // it compares them.
  auto load = bundle.load = container().Make<LoadAssetBundleAsyncOperation>(name, bundle.cacheName());
  app().routines().Start(m_lifetime, RunLoad(load));
  return load;
}

Routine AssetBundleManager::RunLoad(std::shared_ptr<LoadAssetBundleAsyncOperation> load) {
  co_await load->Begin();
  const Bundle* bundle = m_bundles.Find(load->name());
  // After a Reset the bundle may be gone, or hold a newer load of the same name; the signal is
  // sent only for the load that the bundle still holds.
  if (bundle && bundle->load == load && load->isSuccess()) {
    app().signalBus().Fire(OnAssetBundleWasLoadedSignal{load->name()});
  }
}

LoadAssetBundleAsyncOperationGroup AssetBundleManager::LoadAssetBundles(std::span<const std::string> names) {
  CheckInitialized();
  LoadAssetBundleAsyncOperationGroup group;
  for (const std::string& name : names) {
    // One that is still loading is not skipped, and LoadAssetBundle throws for it.
    if (!IsAssetBundleLoaded(name)) group.Add(LoadAssetBundle(name));
  }
  return group;
}

std::shared_ptr<const LoadedAssetBundle> AssetBundleManager::GetAssetBundle(std::string_view name) const {
  if (!IsAssetBundleLoaded(name)) throw Error(ASSET_BUNDLE_NOT_LOADED_EX_MSG);
  // The caller gets a share of the opened bundle, which stays valid for as long as it is held,
  // even after UnloadAssetBundle.
  return Existing(name).load->assetBundle();
}

void AssetBundleManager::UnloadAssetBundle(const std::string& name) {
  if (!IsAssetBundleLoaded(name)) throw Error(ASSET_BUNDLE_NOT_LOADED_EX_MSG);
  // Gives up only the manager's share. It comes before the signal, so a listener that asks is told
  // that the bundle is not loaded.
  m_bundles[name].load = nullptr;
  app().signalBus().Fire(OnAssetBundleWasUnloadedSignal{name});
}

void AssetBundleManager::Reset() {
  // Aborting comes first, while the bundles and the manifest are still there. The bundles then go
  // before the operation, because their file pointers lead into its manifest.
  AbortDownloadsInProgress();
  m_bundles.clear();
  m_initOperation = nullptr;
  m_loadOptions = {};
}

}  // namespace qf::game
