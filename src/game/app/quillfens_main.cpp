/*
 * Takes a start from a content id to a running game scene. StartGame loads the game data, the
 * saved content and the stage in turn, and LoadStage ends by requesting the scene; the rest
 * happens in callbacks, where BindGameScene fills the scene's container and OnGameSceneLoaded
 * settles the outcome. An exception from those steps is sorted by cause and goes through Fail to
 * the recovery, and faulty game data is dropped from the cache first. Subscriptions live in
 * m_whileBound, which Terminate ends.
 */
#include "game/app/quillfens_main.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/host/engine_listener.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/scenes.h"
#include "game/app/json_loader.h"
#include "game/app/quillfens_context.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/content_resources.h"
#include "game/model/currencies.h"
#include "game/model/downloaded_content.h"
#include "game/model/game_events.h"
#include "game/model/orvik_event_settings_data.h"
#include "game/model/scene_names.h"
#include "game/save/quillfens_serializer.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/local_save.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"
#include "game/ui/loading/loading_screen.h"

namespace qf::game {
namespace {

using Cause = StartRecovery::Cause;

/// A failure that is certainly not the save's.
class GameDataError : public Error {
 public:
  using Error::Error;
};

}  // namespace

QuillfensMain::QuillfensMain() { _saveFolder = kSaveFolderName; }

std::unique_ptr<cranwork::Context> QuillfensMain::CreateContext(cranwork::ContextEnvironment environment) {
  return std::make_unique<QuillfensContext>(std::move(environment), app().container());
}

// StartGame catches its own exceptions, so whatever arrives here is a failure of the set-up and
// not of the data or the save.
void QuillfensMain::OnStart() {
  try {
    MainComponent::OnStart();
  } catch (const std::exception& exception) {
    LogException(exception);
    Fail(Cause::SetUp, exception.what());
  }
}

std::string QuillfensMain::ContentToLoad() const { return m_activeContent->contentToLoad; }

void QuillfensMain::Init() {
  ReportStart("Init");
  MainComponent::Init();
  ReportEnd("Init");
  dependencyContainer().Bind<CacheManager>(*m_cacheManager);

  cranwork::IEventManager& events = eventManager();
  m_offlineProgressInfo.emplace(events);
  m_whileBound += events.Subscribe<cranwork::OfflineProgressEvent>(
      [this](const auto& event) { m_offlineProgressInfo->SetOfflineProgressEvent(event); });
  // The stage can be initialized while its scene is still loading, so the announcement waits in a
  // routine. The lambda copies what it needs from the event, because the reference is not to be
  // used after the handler returns.
  m_whileBound += events.Subscribe<cranwork::StageInitializedEvent>([this](const auto& event) {
    StartRoutine(OnceInGame([this, stage = event.entity, wasNew = event.wasNew] { AnnounceStage(stage, wasNew); }));
  });
  m_whileBound += events.Subscribe<cranwork::EventEndedEvent>([this](const auto& event) {
    StartRoutine(OnceInGame([this, id = event.eventContentId] {
      eventManager().SendFor<OrvikEventEndedEvent>(this, [&](auto& ended) { ended.eventContentId = id; });
    }));
  });
  // Comes last, so that a listener finds the cache bound and the subscriptions above in place.
  app().signalBus().Fire(OnFrameworkBoundSignal{dependencyContainer()});
}

// The handlers go first, so that none of them runs while the base takes the framework down.
void QuillfensMain::Terminate() {
  m_whileBound.End();
  MainComponent::Terminate();
}

void QuillfensMain::StartGame(const std::string& contentId) {
  _contentId = contentId;
  m_activeContent->experimentVariant = m_settingsReader ? GetExperimentVariant(m_settingsReader.get()) : "";
  // Going from "main" to "event1" leaves "main" as the previous id and "event1" as the current
  // one. Starting the same content again makes the two equal.
  m_activeContent->previousContentId = std::exchange(m_activeContent->currentContentId, contentId);
  if (_content) ClearContent();

  try {
    // The order matters: the content is made from the records that LoadData reads, and the stage
    // to load is known only from the content.
    LoadData();
    SetupContent();
    LoadContent();
    LoadStage();
    // Reached when no step threw, but the scene load that LoadStage requested may still be under
    // way.
    ResetLoadingAttempts(app().preferences());
  } catch (const GameDataError& error) {
    LogException(error);
    Fail(Cause::GameData, error.what());
  } catch (const std::exception& exception) {
    LogException(exception);
    Fail(Cause::Save, exception.what());
  }
}

void QuillfensMain::LoadData() {
  ReportStart("LoadGameData");
  MainComponent::LoadData();
  // An event comes first, so that its records win over the main game's of the same id.
  if (m_activeContent->IsEvent()) LoadGameContentData(_contentId);
  LoadGameContentData(std::string(MAIN_GAME_CONTENT_ID));
  // LoadGameContentData only logs an id that has no file, so this test is what ends such a start.
  // The same test catches a file that was read but lacks the record.
  if (!context().Resolve<cranwork::IStaticDataManager>().HasData<cranwork::ContentData>(_contentId)) {
    DropGameData(_contentId);
    throw GameDataError(Format("There is no content with the id {0}", _contentId));
  }
  ReportEnd("LoadGameData");
}

// Reads one content's file into the static data, with the story records handed to the plot point
// provider through the callback. An id without a path is logged and skipped, so a caller that
// needs the records has to check for them. Any exception while reading becomes a GameDataError,
// which keeps StartGame from taking it for a fault of the save.
void QuillfensMain::LoadGameContentData(const std::string& contentId) {
  const auto entry = m_downloads->contentPath.find(contentId);
  if (entry == m_downloads->contentPath.end()) {
    return LogError(
        "Content with id '{0}' was not found in the OrvikPlayerEventService::ContentPath! This content will be "
        "ignored!",
        contentId);
  }
  try {
    auto& story = context().Resolve<cranwork::PlotPointDataProvider>();
    LoadGameDataJson(*m_cacheManager->GetText(entry->second, CacheManager::SaveOnCache::Yes), *m_recordTypes,
                     context().Resolve<cranwork::IStaticDataManager>(),
                     [&story](auto record) { story.AddData(std::move(record)); });
  } catch (const std::exception& exception) {
    DropGameData(contentId);
    LogError("[QuillfensMain].[LoadGameContentData] Error loading content:{0}", contentId);
    throw GameDataError(exception.what());
  }
}

/// Deletes the whole download that holds the file, so that the next loading fetches it again.
void QuillfensMain::DropGameData(const std::string& contentId) {
  auto& paths = m_downloads->contentPath;
  const auto entry = paths.find(contentId);
  if (entry == paths.end()) return;
  RunContained([&] {
    const auto folderOf = [this](const auto& file) { return m_cacheManager->MountFilePath(file.second).parent_path(); };
    // Kept as a value because the erasure below invalidates the entry. Every path in the same
    // folder goes with it: with a in d1/x, b in d1/y and c in d2/z, dropping a also removes b and
    // leaves c.
    const Path folder = folderOf(*entry);
    std::erase_if(paths, [&](const auto& file) { return folderOf(file) == folder; });
    if (m_cacheManager->DirectoryExists(folder.string())) {
      m_cacheManager->DeleteDirectory(folder.string(), /*deleteAll=*/false);
    }
  });
  // The paths have just changed, so the list of playable events is worked out again.
  if (m_liveEvents) m_liveEvents->RefreshPlayableEvents();
}

void QuillfensMain::LoadContent() {
  ReportStart("LoadContent");
  cranwork::DependencyContainer& framework = dependencyContainer();
  framework.Bind<cranwork::Content>(loaderService().LoadEntity<cranwork::Content, cranwork::ContentData>(_contentId));
  framework.Bind<ContentResourcesManager>(
      std::make_shared<ContentResourcesManager>(framework.Resolve<cranwork::IStaticDataManager>()));
  // The events get their durations and start dates before the base loads the content.
  if (m_liveEvents) TimeLiveEvents();
  MainComponent::LoadContent();
  ReportEnd("LoadContent");
}

// Carries the schedule over to the event settings. An edition whose settings or settings data
// cannot be found is skipped, which also keeps the last line of the loop from using null settings.
void QuillfensMain::TimeLiveEvents() {
  const auto& staticData = context().Resolve<cranwork::IStaticDataManager>();
  for (const ILiveEventSchedule::Edition& edition : m_liveEvents->PlayableEditions()) {
    const auto settings = context().Resolve<cranwork::EventContentService>().GetEventSettings(edition.contentId);
    const auto data = settings ? staticData.GetData<OrvikEventSettingsData>(settings->staticDataId()) : nullptr;
    if (!data) continue;
    // The schedule counts in hours and the data in seconds, so 48 hours become 172800.
    if (edition.isCurrent) data->SetEventDurationInSeconds(edition.durationInHours * 3600);
    // Starts from the edition's own start date and not from the present moment, and leaves
    // settings that are already active alone.
    if (m_activeContent->IsEvent() && !settings->isActive()) settings->StartEvent(edition.startDate);
  }
}

void QuillfensMain::LoadStage() {
  ReportStart("LoadStageGameData");
  const std::string stageId = _content->currentStageId();
  // A negative index means that the saved stage is not in the content's list. This is a plain
  // Error on purpose of sorting: StartGame then reports it as a fault of the save. Content without
  // any stages passes.
  if (!_content->contentData()._stageIds.empty() && _content->currentStageIndex() < 0) {
    throw Error(Format("The save names the stage {0}, which {1} does not have", stageId, _contentId));
  }
  LoadGameContentData(stageId);
  if (!m_downloads->contentPath.contains(stageId) ||
      !context().Resolve<cranwork::IStaticDataManager>().HasData<cranwork::StageData>(stageId)) {
    // The stage may have no path of its own to drop, so the download of the content that names it
    // is dropped instead.
    DropGameData(_contentId);
    throw GameDataError(Format("There is no stage with the id {0}", stageId));
  }
  // The content's currencies were made before the stage's file was read: those in it, such as an event's cards, are
  // made now, or a start that nothing else makes them on would find its stands without their cards.
  loaderService().LoadAllEntitiesOfType<cranwork::Currency, cranwork::CurrencyData>();

  if (m_activeContent->IsEvent()) {
    BuyFreeCollectors();
  } else {
    // Only the main game writes this index, so playing an event leaves the main game's value as it
    // was.
    app().preferences().SetInt("main_current_stage_index", _content->currentStageIndex());
  }
  LoadGameScene();
}

void QuillfensMain::BuyFreeCollectors() {
  for (const auto& collector : _content->collectorEntities()) {
    // Only a collector that is not yet bought and costs nothing gets past this line, so a repeated
    // start does not buy it again.
    if (collector->IsBought() || collector->costToBuy() > 0) continue;
    collector->Buy();
    // Any change makes a card count as obtained.
    const auto card = loaderService().LoadEntity<cranwork::UpgradeableCurrency, cranwork::UpgradeableCurrencyData>(
        GetUpgradeableCurrencyId(collector->collectorData()));
    if (card) card->Add(0);
  }
}

void QuillfensMain::LoadGameScene() {
  ReportStart("LoadGameScene");
  // This node has to outlive the change of scene that it is about to request, until
  // OnGameSceneLoaded places it in the new one.
  node().KeepAcrossScenes();
  const auto load = app().scenes().LoadAsync(kGameScene, [this](Container& scene) { BindGameScene(scene); });
  m_whileBound += load->completed().Subscribe([this, &load = *load] { OnGameSceneLoaded(load); });
  // A load that gives way to another never completes.
  m_whileBound += app().scenes().loaded().Subscribe([this](const std::string& name) {
    // The game's own scene is left to OnGameSceneLoaded. Any other scene means that this start has
    // been replaced, so it stops itself.
    if (name == kGameScene) return;
    Stop();
    node().Destroy();
  });
  m_loadingScreen->ProcessAsyncOperationAndHideScreen(load, lifetime().Guard([this] { ReportEnd("LoadGameScene"); }));
}

// Runs while the scene is being set up, and its order is the point: the framework is bound first,
// then what has to hear the stage's events, then the rewards and boosts, and only then is the
// stage loaded.
void QuillfensMain::BindGameScene(Container& scene) {
  ReportStart("ExtraBinding");
  // As the scene's first instance it is freed last, after every service that refers to the framework's.
  scene.BindFrom<cranwork::Context>([context = _ownedContext](Container&) { return context; });
  scene.BindInstance(scene.Resolve<cranwork::Context>().dependencyContainer());
  scene.BindInstance<IGameHost>(*this);
  scene.BindInstance(*m_offlineProgressInfo);
  // Before the stage loads and the time away is paid, so that the event's board can count those gains.
  scene.BindFrom<LeaderboardOfflineScoreTracker>(
      [](Container&) { return std::make_shared<LeaderboardOfflineScoreTracker>(); });
  scene.Resolve<LeaderboardOfflineScoreTracker>().Initialize(eventManager());

  loaderService().LoadAllEntitiesOfType<cranwork::Reward, cranwork::RewardData>();
  for (const auto& boost : loaderService().LoadAllEntitiesOfType<cranwork::Boost, cranwork::BoostData>()) {
    if (const auto timed = std::dynamic_pointer_cast<cranwork::TimedBoost>(boost)) timed->Initialize();
  }
  dependencyContainer().Bind<Container>(scene);

  context().Resolve<cranwork::PlotPointDataProvider>().SendDataAddedEvent();
  // Has to precede the loading of the stage, while hasStarted can still tell a new stage from one
  // that is being resumed.
  MakeStageCardsAvailable();
  // The base version is named on purpose. This class's own LoadStage has already run and requested
  // this very scene, so an unqualified call would start the load again.
  MainComponent::LoadStage();
  // Closes the report that LoadStage opened, so the reported span includes the wait for the scene.
  ReportEnd("LoadStageGameData");
  eventManager().Send<cranwork::CranworkInitializedEvent>();
  node().Get<cranwork::OrvikVessaEventListener>()->OnGameInitialized();
  ReportEnd("ExtraBinding");
}

// Acts only on a stage that has not started. With the stage "s3", a card whose _availableAt is
// "s3" is switched on and one with "s2" is left as it is. Cards with another type of data give a
// null cast and are skipped.
void QuillfensMain::MakeStageCardsAvailable() {
  const std::string stageId = _content->currentStageId();
  if (loaderService().LoadEntity<cranwork::Stage, cranwork::StageData>(stageId)->stageSavedData().hasStarted()) return;
  for (const auto& card : context().Resolve<cranwork::CurrencyManager>().GetAllUpgradeableCurrencies()) {
    const auto* data = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData());
    if (!data || data->_availableAt != stageId) continue;
    LogInfo("[QuillfensMain.LoadStage]: {0} is becoming available", data->id());
    eventManager().SendFor<cranwork::ToggleAvailablePlayerEvent>(card, card, /*available=*/true);
  }
}

void QuillfensMain::OnGameSceneLoaded(const SceneLoad& load) {
  // The recovery hears of every scene that could not be set up, once this has stopped.
  if (!load.error().empty()) {
    Stop();
    node().Destroy();
    return;
  }

  // As the scene's last node it is told of the end last, so the others may use the framework until then.
  node().SetParent(app().scenes().scene());
  // Saves whenever a scene change is announced, until Terminate ends the subscription.
  m_whileBound += app().scenes().changing().Subscribe(
      [this] { context().Resolve<cranwork::ISavedDataManager>().SerializeSavedData(); });
  // Success is noted here and not in StartGame, because only now is the scene known to have loaded
  // without an error.
  m_recovery->NoteSuccess();
}

// The action is taken by value so that the coroutine owns it while it waits. Both conditions are
// needed: the node joins the scene only in OnGameSceneLoaded, and the current scene must be the
// game's. If that never comes about, the action does not run.
Routine QuillfensMain::OnceInGame(std::function<void()> action) {
  co_await Until(
      [this] { return node().IsWithin(app().scenes().scene()) && app().scenes().currentName() == kGameScene; });
  action();
}

void QuillfensMain::AnnounceStage(const std::shared_ptr<cranwork::IEntityController>& stage, bool wasNew) {
  // Set before the events go out, so that a handler that asks already finds the stage ready. For a
  // new stage, its own event precedes the general one.
  m_isStageReady = true;
  if (wasNew) eventManager().Send<OrvikNewStagePlayerEvent>();
  eventManager().Send<OrvikStageInitializedEvent>([&](OrvikStageInitializedEvent& event) {
    event.entity = stage;
    event.wasNew = wasNew;
  });
}

void QuillfensMain::Reload() {
  // The managers are reset only when bundles are known to be missing; otherwise what they have
  // loaded is kept for the next start.
  if (m_assetBundleManager->IsInitialized() && !m_assetBundleManager->GetMissingAssetBundleNames().empty()) {
    m_assetBundleManager->Reset();
    m_assetManager->Reset();
  }
  m_loadingScreen->ShowScreenAndLoadScene(LoadingScreenStates::Initial, kLoadingScene);
}

void QuillfensMain::StopSaving() { dependencyContainer().Resolve<QuillfensJsonSerializer>().Close(); }

void QuillfensMain::Fail(Cause cause, std::string_view message) {
  // This start is stopped and its node given up before the recovery is told, so that whatever the
  // recovery does next does not meet a start that is still active.
  Stop();
  node().Destroy();
  m_recovery->Recover(cause, message);
}

// Pairs with ReportEnd by the operation's name, so both calls must use the same text. A step that
// throws leaves its start without an end.
void QuillfensMain::ReportStart(std::string_view operation) const {
  app().signalBus().Fire(OnMainInitializingSignal{operation, OnMainInitializingSignal::START_ACTION_EVENT_NAME,
                                                  m_activeContent->contentToLoad});
}

void QuillfensMain::ReportEnd(std::string_view operation) const {
  app().signalBus().Fire(OnMainInitializingSignal{operation, OnMainInitializingSignal::END_ACTION_EVENT_NAME,
                                                  m_activeContent->contentToLoad});
}

}  // namespace qf::game
