#pragma once

#include <optional>
#include <string>

#include "cranwork/host/main_component.h"
#include "game/app/start_recovery.h"
#include "game/model/game_host.h"
#include "game/model/offline_progress_info.h"

namespace qf {
class SceneLoad;
}

namespace qf::game {

struct DownloadedContent;
class AssetBundleManager;
class AssetManager;
class CacheManager;
class ILiveEventSchedule;
class SettingsManager;

/// Starts a content. It is the scene "CranworkInit", loads "Game", moves into that and ends with it; so every stage
/// and every switch of content gets fresh services.
class QuillfensMain final : public cranwork::MainComponent, public IGameHost {
 public:
  QuillfensMain();

  void StartGame(const std::string& contentId) override;

  void Reload() override;
  void StopSaving() override;
  void LoadGameContentData(const std::string& contentId) override;

  /// Whether "Game" is up, with its stage announced.
  [[nodiscard]] bool isStageReady() const { return m_isStageReady; }

 private:
  std::unique_ptr<cranwork::Context> CreateContext(cranwork::ContextEnvironment environment) override;
  void OnStart() override;

  std::string ContentToLoad() const override;
  void Init() override;
  void Terminate() override;
  void LoadData() override;
  void LoadContent() override;
  void LoadStage() override;
  /// The next stage starts from a fresh load of the scenes.
  void OnAdvanceStage() override {}

  void DropGameData(const std::string& contentId);
  void TimeLiveEvents();
  void BuyFreeCollectors();
  void MakeStageCardsAvailable();

  void LoadGameScene();
  void BindGameScene(Container& scene);
  void OnGameSceneLoaded(const SceneLoad& load);
  Routine OnceInGame(std::function<void()> action);
  void AnnounceStage(const std::shared_ptr<cranwork::IEntityController>& stage, bool wasNew);

  void Fail(StartRecovery::Cause cause, std::string_view message);
  void ReportStart(std::string_view operation) const;
  void ReportEnd(std::string_view operation) const;

  Injected<ActiveContent> m_activeContent{this};
  Injected<AssetBundleManager> m_assetBundleManager{this};
  Injected<AssetManager> m_assetManager{this};
  Injected<CacheManager> m_cacheManager{this};
  Injected<DownloadedContent> m_downloads{this};
  Injected<ILiveEventSchedule> m_liveEvents{this};
  Injected<LoadingScreen> m_loadingScreen{this};
  Injected<RecordRegistry> m_recordTypes{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<StartRecovery> m_recovery{this};

  std::optional<OfflineProgressInfo> m_offlineProgressInfo;
  bool m_isStageReady = false;
  /// From `Init` to `Terminate`.
  Lifetime m_whileBound;
};

}  // namespace qf::game
