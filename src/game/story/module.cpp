/*
 * Registers the story's components, records and events, and wires its services into the
 * framework's container and the application's. BindStoryServices has to run before InstallStory,
 * which resolves the manager and the provider that the former binds. InstallStory passes on those
 * same instances instead of making new ones, so both containers work with one manager and one
 * provider.
 */
#include "game/story/module.h"

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/records.h"
#include "engine/inject/container.h"
#include "game/hud/tabs.h"
#include "game/model/downloaded_content.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/live_events_service.h"
#include "game/story/background.h"
#include "game/story/bubble_actor.h"
#include "game/story/figure_actor.h"
#include "game/story/memento_controller.h"
#include "game/story/memento_room.h"
#include "game/story/pp_controller.h"
#include "game/story/pp_main.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/story/story_actions.h"
#include "game/story/title_screens.h"
#include "game/story/ui_memento_screen.h"

namespace qf::game {

void AddStoryComponents(ComponentRegistry& types) {
  types.Add<PPMain, PPController, PPPlaybackPanel>();
  types.Add<OrvikPlotPointBackground, OrvikPlotPointBackgroundPoint, OrvikPlotPointBackgroundPan>();
  types.Add<OrvikPlotPointImageActor, PlotPointActorRenderer, OrvikPlotPointSpeechBubbleActor, SpeechBubbleBodyData>();
  types.Add<SeasonOpeningScreen, MementosRewardScreen, StoryEndScreen, PlotPointScreenshotsTransitionScreen>();
  types.Add<UIMementoScreen, UIMementoRoomShortcut, UIMementosTransitionScreen>();
  types.Add<UIMementoRoom, MementoRoom, MementoRoomArrow, UIMementoObject, UIMementoOverlay>();
}

void AddStoryRecords(RecordRegistry& types) {
  // The qualifier matters: without it, the name would find this very function and call itself
  // without end.
  cranwork::AddStoryRecords(types);
  types.Add<OrvikPlotPointFrameData, OrvikPlotPointImageActorData, OrvikPlotPointSpeechBubbleActorData,
            OrvikPlotPointStageData>();
  types.Add<OrvikPromptNotificationScreenPlotPointActionData>();
  types.Add<OrvikAscensionConfirmedActivationConditionData, OrvikPlotPointCompletedActivationConditionData>();
  types
      .Add<OrvikNextFramePlotPointActionData, OrvikPanPlotPointActionData, OrvikStageOpeningPlotPointActionData,
           OrvikInformationScreenPlotPointActionData, OrvikRewardPlotPointActionData, OrvikBossFightPlotPointActionData,
           OrvikCoolKidsListPlotPointActionData, OrvikNextStagePlotPointActionData, OrvikStoryEndPlotPointActionData>();
}

// The framework can be const although the pools are filled here, because the container is only
// asked for the pools it holds and gains no binding.
void AddStoryEvents(const cranwork::DependencyContainer& framework) {
  auto& pools = framework.Resolve<cranwork::EventPools>();
  cranwork::AddStoryEvents(pools);
  pools.AddEventToPool<OrvikStageOpeningEndEvent>();
}

void BindStoryServices(cranwork::DependencyContainer& framework, Container& application) {
  // An empty folder name gives the provider an empty path, and in that case the cache manager is
  // not asked to mount anything.
  const std::string& folder = application.Resolve<DownloadedContent>().plotPointsPath;
  const auto scenes = std::make_shared<OrvikPlotPointDataProvider>(
      framework.Resolve<cranwork::IEventManager>(), framework.Resolve<cranwork::IStaticDataManager>(),
      application.Resolve<RecordRegistry>(),
      folder.empty() ? Path() : application.Resolve<CacheManager>().MountFilePath(folder));
  // One object is bound under both its own type and its base, so code that asks for either gets
  // the same provider and the same state.
  framework.Bind<OrvikPlotPointDataProvider>(scenes);
  framework.Bind<cranwork::PlotPointDataProvider>(scenes);
  // Created after the provider is bound, so the framework handed to it can already resolve one.
  framework.Bind<PPManager>(std::make_shared<PPManager>(framework, application.Resolve<OrvikPlayerEventsService>()));
}

void InstallStory(Container& container) {
  BindTabScreen<UIMementoScreen>(container, MenuTab::MEMENTOS);
  const auto& framework = container.Resolve<cranwork::DependencyContainer>();
  container.BindInstance(framework.Resolve<PPManager>());
  container.BindInstance(framework.Resolve<OrvikPlotPointDataProvider>());
  // The approved actors are read when this factory runs, not during installation, and the provider
  // is looked up in the container passed in.
  container.BindFrom<PlotPointApprovedActors>([](Container& scene) {
    return std::make_shared<PlotPointApprovedActors>(scene.Resolve<OrvikPlotPointDataProvider>().ReadApprovedActors());
  });
}

}  // namespace qf::game
