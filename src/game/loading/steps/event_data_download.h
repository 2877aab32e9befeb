#pragma once

#include "game/loading/steps/archive_download.h"

namespace qf::game {

class ABGroupManager;
struct DownloadedContent;
class OrvikPlayerEventsService;
class SettingsManager;

/// Keeps the records of each live event's content unpacked in the cache, of its A/B group where the network has that
/// variant, and maps their files in `DownloadedContent`. Run by the loading and by each poll for new editions.
class EventDataDownload : public ArchiveLoadingOperation {
 public:
  explicit EventDataDownload(Container& container);

  /// Every content of the listed editions, and the starter event's. One whose data cannot be had is left out and
  /// keeps what it had; the versions that no content uses any more are deleted.
  Routine Load(LoadingArguments& args) override;

 protected:
  EventDataDownload(Container& container, Traits traits) : ArchiveLoadingOperation(container, std::move(traits)) {}

  /// Fills the content in, and the A/B group unless the network has no variant for it.
  Routine ChooseVariant(Archive& archive, std::string contentId);
  /// Of two files with one name, the first registered holds: an event cannot replace the main game's.
  void Register(const Archive& archive);

  Injected<DownloadedContent> m_downloaded{this};
  Injected<OrvikPlayerEventsService> m_eventsService{this};

 private:
  void OnChecked(const Archive& archive, bool needsDownload) const override;
  /// A content's archive holds its own file, and each file is one object. The records are read when the content
  /// starts, and a failure there drops the folder.
  [[nodiscard]] bool IsSound(const Archive& archive) override;

  [[nodiscard]] std::vector<std::string> EventContentIds() const;
  /// The cached versions that hold the content's own file.
  [[nodiscard]] std::vector<std::string> CachedVersionsOf(const std::string& cacheFolder,
                                                          const std::string& contentId) const;

  Injected<SettingsManager> m_settingsReader{this};
  Injected<ABGroupManager> m_abGroupManager{this};
};

}  // namespace qf::game
