/*
 * Downloads the game's data, texts and plot points as versioned archives and tells the rest of the
 * game where they lie. Each step builds an Archive from the loading arguments, has the base class
 * fetch and check it, and then publishes its version folder. Game data goes into the shared
 * content paths, plot points into their own path, and the texts' folder into the loading
 * arguments, where the next step picks it up. The overrides of IsSound decide whether the files of
 * an archive can be used.
 */
#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "engine/scene/scenes.h"
#include "game/loading/steps/archive_download.h"
#include "game/loading/steps/event_data_download.h"
#include "game/loading/steps/steps.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/model/scene_names.h"
#include "game/services/ab_group_manager.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/i18n.h"
#include "game/services/live_events_service.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

// Fetches the main game's archive first and then, through the base class, those of the events.
class DownloadGameDataLoadingOperation final : public EventDataDownload {
 public:
  explicit DownloadGameDataLoadingOperation(Container& container)
      : EventDataDownload(container, Keyed("download_game_data", "Downloading Game Data", "Failed to check game data",
                                           "There was an error checking the game data. Please try again. If the "
                                           "error persists, contact the support.")) {}

  Routine Load(LoadingArguments& args) override {
    Archive mainGame = ArchiveOf(args, "game_data");
    // Settles the address and file name for the main content, so it has to come before the fetch.
    co_await ChooseVariant(mainGame, std::string(MAIN_GAME_CONTENT_ID));
    co_await FetchAndCleanUp(mainGame);
    // The old paths are cleared only once the new archive is there; a failed fetch throws above
    // and leaves them as they were.
    m_downloaded->contentPath.clear();
    // The main game is registered before the events. Register keeps the first entry for a name, so
    // an event file of the same name does not replace the main one.
    Register(mainGame);
    LogInfo("[DownloadGameDataLoadingOperation.LoadMainGameData] Game Data path set as: {0}", mainGame.versionFolder);

    co_await EventDataDownload::Load(args);
    // Comes last, when the paths of the main game and of the events are in place.
    m_eventsService->RefreshPlayableEvents();
  }
};

class DownloadLocalizationLoadingOperation final : public ArchiveLoadingOperation {
 public:
  explicit DownloadLocalizationLoadingOperation(Container& container)
      : ArchiveLoadingOperation(
            container,
            WithFixedFailure("download_localization", "Painting the shop signs", "Failed to check localization",
                             "There was an error checking the localization. Please try again. If the error "
                             "persists, contact support.")) {}

  Routine Load(LoadingArguments& args) override {
    Archive archive = ArchiveOf(args, "localization");
    co_await FetchAndCleanUp(archive);
    // The value is the version folder, not a single file, and LoadLocalizationLoadingOperation
    // builds its file names from it.
    args.SetString("localization_file", archive.versionFolder);
  }

 private:
  /// Reads the texts that the next step uses; the cache keeps them, so that they are read only once.
  [[nodiscard]] bool IsSound(const Archive& archive) override {
    const std::string& folder = archive.versionFolder;
    const auto isTable = [this](const std::string& name) {
      return I18N::IsTable(*m_cacheManager->GetData<Json>(name, CacheManager::SaveOnCache::Yes));
    };
    try {
      const std::string own = Format("{0}/{1}.json", folder, app().device().language());
      // The device's language may be missing, but a file that exists has to be a table, and
      // English has to be there in any case. For French, an absent "French.json" passes while a
      // damaged one fails the archive.
      return (!m_cacheManager->Exists(own) || isTable(own)) && isTable(folder + "/English.json");
    } catch (const Error&) {
      return false;
    }
  }
};

// Hands the downloaded tables to the translation service.
class LoadLocalizationLoadingOperation final : public LoadingOperation {
 public:
  explicit LoadLocalizationLoadingOperation(Container& container)
      : LoadingOperation(container,
                         WithFixedFailure("load_localization", "Riding the new wave", "Processing Localization Failed",
                                          "Processing Localization Failed")) {}

  Routine Load(LoadingArguments& args) override {
    const std::string folder = args.GetString("localization_file");
    const std::string own = Format("{0}/{1}.json", folder, app().device().language());
    try {
      // When the device's language has no file, an empty Json takes its place beside the English
      // table.
      m_i18N->Deserialize(m_cacheManager->Exists(own) ? *m_cacheManager->GetData<Json>(own) : Json(),
                          *m_cacheManager->GetData<Json>(folder + "/English.json"));
    } catch (const Error&) {
      // The damaged folder is removed so that it is not used again, and the error is passed on so
      // that the step still fails.
      m_cacheManager->DeleteDirectory(folder);
      throw;
    }
    co_return;
  }

  /// The damaged texts are gone, and only a new run from the top downloads them again.
  [[nodiscard]] std::function<void()> FailCallback() const override {
    // Captures the scenes rather than the step, so the callback does not depend on the step being
    // alive when it is called.
    return [&scenes = app().scenes()] { scenes.Load(kLoadingScene); };
  }

 private:
  Injected<CacheManager> m_cacheManager{this};
};

// Fetches the plot points with a progress bar of its own and no time limit.
class DownloadPlotPointsLoadingOperation final : public ArchiveLoadingOperation {
 public:
  explicit DownloadPlotPointsLoadingOperation(Container& container)
      : ArchiveLoadingOperation(container,
                                Keyed("download_plot_points", "Checking Plot Points", "Checking Plot Points",
                                      "There was an error checking the plot points. Please try again. If the "
                                      "error persists, contact the support.")) {
    m_traits.hasOwnBar = true;
    m_traits.hasTimeout = false;
  }

  Routine Load(LoadingArguments& args) override {
    Archive archive = ArchiveOf(args, "plot_points");
    // A zip still lying in the folder makes the whole folder go, all versions included. This has
    // to happen before the fetch, which then starts from an empty folder.
    if (m_cacheManager->HasAnyZip(archive.cacheFolder)) m_cacheManager->DeleteDirectory(archive.cacheFolder);
    co_await FetchAndCleanUp(archive);
    if (archive.downloaded) LogInfo("[PlotPointsOperation]: Finish Download PlotPoints");
    // Set after the fetch, so a failed one leaves the former path in place.
    m_downloaded->plotPointsPath = archive.versionFolder;
  }

 private:
  void OnChecked(const Archive& /*archive*/, bool needsDownload) const override {
    if (needsDownload) LogInfo("[PlotPointsOperation]: Download PlotPoints");
  }

  /// The scenes are read only when they play, so one that was damaged is caught here.
  [[nodiscard]] bool IsSound(const Archive& archive) override {
    return AreObjects(m_cacheManager->MountFilePath(archive.versionFolder));
  }

  Injected<DownloadedContent> m_downloaded{this};
};

}  // namespace

// The localization download is listed before the load, which reads the folder name that the
// download leaves in the arguments.
void AddDownloadSteps(LoadingOperationFactory& factory) {
  factory.Add<DownloadGameDataLoadingOperation, DownloadLocalizationLoadingOperation, LoadLocalizationLoadingOperation,
              DownloadPlotPointsLoadingOperation>();
}

}  // namespace qf::game
