#include "game/loading/steps/archive_download.h"

#include "base/log.h"
#include "engine/assets/zip_archive.h"
#include "engine/device/workers.h"
#include "engine/net/http_client.h"
#include "game/services/cache/cache_manager.h"

namespace qf::game {
namespace {

/// A version that the cache could not take: the archive was refused, or the disk would not hold it.
class VersionNotKept : public Error {
 public:
  using Error::Error;
};

std::string FolderOf(const std::string& cacheFolder, const HttpCall& response, std::string_view label) {
  if (!response.isSuccess()) throw Error(response.answered() ? response.statusText() : response.error());
  return cacheFolder + '/' + VersionOf(response, label);
}

}  // namespace

std::string VersionOf(const HttpCall& response, std::string_view label) {
  // In lower case, as the cache names it; otherwise the clean-up would not know the new folder.
  std::string tag = ToLower(ReplaceAll(response.header("ETag").value_or(""), "\"", ""));
  if (tag.empty()) {
    throw Error(Format("{0} The request StatusCode is '{1}' but the ETag is empty.", label, response.status()));
  }
  if (tag.starts_with("w/")) tag.erase(0, 2);
  if (!IsSafePathComponent(tag)) throw Error(Format("{0} The ETag cannot name a folder.", label));
  return tag;
}

bool AreObjects(const Path& folder) {
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
    if (file.path().extension() != ".json") continue;
    if (!file.is_regular_file(error)) return false;
    const auto text = ReadFile(file.path());
    const auto json = text ? Json::TryParse(*text) : std::nullopt;
    if (!json || !json->isObject()) return false;
  }
  return !error;
}

float ArchiveLoadingOperation::Progress() const {
  return ((m_download ? m_download->progress() : 0) + (m_unpacking ? m_unpacking->progress() : 0)) / 2;
}

ArchiveLoadingOperation::Archive ArchiveLoadingOperation::ArchiveOf(const LoadingArguments& args,
                                                                    std::string_view kind) {
  return {args.GetString(Format("{0}_end_point", kind)), Format(args.GetString("cache_folder"), kind),
          args.GetString(Format("{0}_cache", kind)), ReplaceAll(kind, "_", " ")};
}

// An archive may be whole and still not hold what the game needs, and the entity tag of a damaged one may be the
// right one: kept, it would stop every later start.
Routine ArchiveLoadingOperation::Fetch(Archive& archive) {
  std::optional<std::string> refusal;
  try {
    co_await FetchAsIs(archive);
  } catch (const VersionNotKept& error) {
    refusal = error.what();
  }
  if (refusal) {
    if (UseCachedVersion(archive)) co_return;
    throw Error(*refusal);
  }
  if (IsSound(archive)) co_return;
  m_cacheManager->DeleteDirectory(archive.versionFolder);
  if (!archive.downloaded) {
    LogWarning("{0} The {1} in the cache cannot be read, and is downloaded again", LabelOf("Check"), archive.title);
    co_await FetchAsIs(archive);
    if (IsSound(archive)) co_return;
    m_cacheManager->DeleteDirectory(archive.versionFolder);
  }
  throw Error(Format("{0} The {1} that was downloaded cannot be read", LabelOf("Check"), archive.title));
}

Routine ArchiveLoadingOperation::FetchAsIs(Archive& archive) {
  const auto head = Send("HEAD", archive.endPoint);
  co_await head;
  const std::string headLabel = LabelOf("OnHeadRequestFinished");
  if (head->status() / 100 == 4) {
    throw Error(Format("{0} Download failed, file:{1} Message:{2}", headLabel, head->url(), head->statusText()));
  }
  // A check that names no version fails with its status. One that names a version with a server error is refused
  // all the same: what would come with it could pass for that version.
  if (head->answered()) (void)VersionOf(*head, headLabel);
  archive.versionFolder = FolderOf(archive.cacheFolder, *head, headLabel);
  const bool needsDownload = !m_cacheManager->DirectoryExists(archive.versionFolder);
  OnChecked(archive, needsDownload);
  if (!needsDownload) co_return;
  if (m_cacheManager->WasRefused(PlaceOf(archive), archive.versionFolder)) {
    throw VersionNotKept(Format("{0} The {1} {2} was refused, and is not downloaded again until it changes", headLabel,
                                archive.title, archive.versionFolder));
  }

  m_unpacking = nullptr;
  m_download = Send("GET", archive.endPoint);
  co_await m_download;
  const std::string getLabel = LabelOf("OnGetRequestFinished");
  archive.versionFolder = FolderOf(archive.cacheFolder, *m_download, getLabel);
  // Its table of contents is read before anything is written: an archive that states more than the bounds is refused
  // unopened, and remembered by its version. One that is damaged, as a transfer may leave it, fails below: the
  // cached version serves, and it is downloaded again next time.
  try {
    m_cacheManager->CheckArchiveBounds(PlaceOf(archive), archive.versionFolder, m_download->body());
  } catch (const ZipTooLargeError& error) {
    LogError("{0} The {1} {2} is refused: {3}", getLabel, archive.title, archive.versionFolder, error.what());
    throw VersionNotKept(error.what());
  }

  // The folder appears only once it is complete, so a failure here is never taken for the current version.
  try {
    m_unpacking = m_cacheManager->ExtractZipToAsync(archive.cacheFolder + '/' + archive.fileName, m_download->body(),
                                                    archive.versionFolder, CacheManager::Overwrite::Yes);
  } catch (const FileError& error) {
    LogError("{0} The {1} {2} cannot be kept: {3}", getLabel, archive.title, archive.versionFolder, error.what());
    throw VersionNotKept(error.what());
  }
  m_lifetime += Subscription([task = m_unpacking] { task->Cancel(); });
  co_await m_unpacking;
  if (!m_unpacking->isSuccess()) {
    LogError("{0} Error downloading {1} at path: {2}\n{3}", getLabel, archive.title, archive.versionFolder,
             m_unpacking->error());
    throw VersionNotKept(m_unpacking->error());
  }
  archive.downloaded = true;
}

Routine ArchiveLoadingOperation::FetchAndCleanUp(Archive& archive) {
  co_await Fetch(archive);
  if (archive.downloaded) m_cacheManager->DeleteDatasAndDirectory({&archive.versionFolder, 1}, archive.cacheFolder);
}

bool ArchiveLoadingOperation::UseCachedVersion(Archive& archive) {
  const std::string refused = archive.versionFolder;
  std::optional<std::pair<std::filesystem::file_time_type, std::string>> newest;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(m_cacheManager->MountFilePath(archive.cacheFolder), error)) {
    if (!entry.is_directory(error)) continue;
    // By time, then by name, so that no order of the folder decides.
    const std::pair version(entry.last_write_time(error), archive.cacheFolder + '/' + entry.path().filename().string());
    archive.versionFolder = version.second;
    if ((!newest || version > *newest) && IsSound(archive)) newest = version;
  }
  archive.versionFolder = newest ? newest->second : refused;
  if (newest) {
    LogWarning("{0} The {1} {2} serves in place of {3}", LabelOf("Check"), archive.title, archive.versionFolder,
               refused);
  }
  return newest.has_value();
}

std::string ArchiveLoadingOperation::PlaceOf(const Archive& archive) {
  return archive.cacheFolder + '/' + archive.fileName;
}

std::string ArchiveLoadingOperation::LabelOf(std::string_view phase) const {
  return Format("[{0}.{1}]:", TypeName(typeid(*this)), phase);
}

}  // namespace qf::game
