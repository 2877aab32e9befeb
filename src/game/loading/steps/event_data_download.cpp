/*
 * Downloads the data archive of each event and maps the files inside to their content ids. Load
 * takes the old event paths out of the shared map, then for each id chooses the address, fetches
 * the archive and registers its files. One event's failure does not stop the others: its cached
 * versions are kept and its old paths can come back. Old versions are cleaned up at the end, and
 * only if something new was downloaded.
 */
#include "game/loading/steps/event_data_download.h"

#include <algorithm>

#include "base/log.h"
#include "engine/net/http_client.h"
#include "game/model/downloaded_content.h"
#include "game/services/ab_group_manager.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/live_events_service.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

// "data/v2/quest.json" gives "data/v2". A path without a slash is returned whole, since substr
// then takes everything.
std::string FolderOf(const std::string& file) { return file.substr(0, file.rfind('/')); }

}  // namespace

EventDataDownload::EventDataDownload(Container& container)
    : EventDataDownload(container, Keyed("download_event_data", "Downloading Event Data", "Failed to check event data",
                                         "There was an error checking the event data. Please try again.")) {}

Routine EventDataDownload::Load(LoadingArguments& args) {
  constexpr std::string_view kLabel = "[DownloadGameDataLoadingOperation].[LoadEventsGameData]";
  // Serves as a template: each event works on a copy, because ChooseVariant fills the id into the
  // address and the file name.
  Archive pattern = ArchiveOf(args, "game_data");
  pattern.cacheFolder = Format(args.GetString("cache_folder"), "event_data");

  // An event's files are mapped again from the version that this run keeps, which may be newer.
  auto& paths = m_downloaded->contentPath;
  // The closing slash keeps a neighbour such as "event_data2/" from matching.
  const std::string below = pattern.cacheFolder + '/';
  std::vector<std::pair<std::string, std::string>> earlier;
  // Erasing gives back the next valid position, so the loop steps forward by itself only for
  // entries that stay.
  for (auto entry = paths.begin(); entry != paths.end();) {
    if (!entry->second.starts_with(below)) {
      ++entry;
      continue;
    }
    earlier.emplace_back(entry->first, entry->second);
    entry = paths.erase(entry);
  }

  std::vector<std::string> kept;
  bool downloaded = false;
  for (const std::string& contentId : EventContentIds()) {
    try {
      Archive archive = pattern;
      co_await ChooseVariant(archive, contentId);
      co_await Fetch(archive);
      Register(archive);
      kept.push_back(archive.versionFolder);
      // One new archive among all the events is enough to start the clean-up below.
      downloaded |= archive.downloaded;
      LogInfo("{0}: Content {1} path set as: {2}", kLabel, contentId, archive.versionFolder);
    } catch (const Error&) {
      LogError(
          "{0}: Failed to load data for event: {1}! Please check if the event exists and his game data was already "
          "built for the current bucket.",
          kLabel, contentId);
      // What was cached serves until the network answers again.
      if (IsSafePathComponent(contentId))
        std::ranges::move(CachedVersionsOf(pattern.cacheFolder, contentId), std::back_inserter(kept));
    }
  }
  // An old path returns only if its version folder is kept, and never over a new one: if "quest"
  // was mapped to v1 and now to v2, v2 stays.
  for (const auto& [id, file] : earlier) {
    if (std::ranges::count(kept, FolderOf(file)) > 0) paths.try_emplace(id, file);
  }
  // Runs after all the events, when the list of versions to keep is complete. Without a new
  // download nothing is deleted.
  if (downloaded) m_cacheManager->DeleteDatasAndDirectory(kept, pattern.cacheFolder);
}

// The id is taken by value because the coroutine can be suspended while it is still needed. The
// archive is a reference, so the caller has to keep it alive until the end.
Routine EventDataDownload::ChooseVariant(Archive& archive, std::string contentId) {
  // The id becomes part of a file name and an address, so it is checked before either is built.
  if (!IsSafePathComponent(contentId)) throw Error("A content's id cannot name a file");
  const auto endPointWith = [&](std::string_view suffix) {
    return Format(ReplaceAll(archive.endPoint, kABGroupMark, suffix), contentId);
  };
  std::string suffix = m_abGroupManager->GetABGroupFileSuffix();
  if (!suffix.empty()) {
    const auto probe = Send("HEAD", endPointWith(suffix));
    co_await probe;
    // Any 4xx answer means a return to the plain file: 404 / 100 is 4. A 503 gives 5 and keeps the
    // group's variant.
    if (probe->status() / 100 == 4) suffix.clear();
  }
  archive.endPoint = endPointWith(suffix);
  archive.fileName = Format(archive.fileName, contentId);
}

// The file name without its extension is the key: "quest.json" is stored as "quest". The stored
// path is relative to the cache, while the listing uses the mounted one. An existing entry wins,
// so the order of the calls matters.
void EventDataDownload::Register(const Archive& archive) {
  for (const auto& file : std::filesystem::directory_iterator(m_cacheManager->MountFilePath(archive.versionFolder))) {
    m_downloaded->contentPath.try_emplace(file.path().stem().string(),
                                          archive.versionFolder + '/' + file.path().filename().string());
  }
}

void EventDataDownload::OnChecked(const Archive& archive, bool needsDownload) const {
  LogInfo("DownloadGameDataLoadingOperation.OnHeadRequestFinished]: Need to download: {0}. Game data path: {1}",
          ToText(needsDownload), archive.versionFolder);
}

// The archive has to hold the file named after its content, and the files in its folder have to
// pass as objects.
bool EventDataDownload::IsSound(const Archive& archive) {
  return m_cacheManager->Exists(archive.versionFolder + '/' + archive.fileName) &&
         AreObjects(m_cacheManager->MountFilePath(archive.versionFolder));
}

std::vector<std::string> EventDataDownload::EventContentIds() const {
  std::vector<std::string> ids;
  for (const auto& content : m_eventsService->Events().EventEditionsByContentId()) ids.push_back(content.first);
  const std::string starter = m_settingsReader->Get("starter_event_content_id", "");
  // The starter event is added only if it is set and not already listed, so it is not fetched
  // twice.
  if (!starter.empty() && std::ranges::count(ids, starter) == 0) ids.push_back(starter);
  return ids;
}

std::vector<std::string> EventDataDownload::CachedVersionsOf(const std::string& cacheFolder,
                                                             const std::string& contentId) const {
  std::vector<std::string> versions;
  std::error_code error;
  // With the error code passed in, a folder that does not exist yet gives an empty list instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(m_cacheManager->MountFilePath(cacheFolder), error)) {
    const std::string version = cacheFolder + '/' + entry.path().filename().string();
    if (entry.is_directory(error) && m_cacheManager->Exists(version + '/' + contentId + ".json")) {
      versions.push_back(version);
    }
  }
  return versions;
}

}  // namespace qf::game
