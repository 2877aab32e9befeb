/*
 * Fills the containers that the loading feature lives in. One function registers scene component
 * types, one binds what lasts for the whole run, and one binds the manager for a scene. Objects
 * that need more than the container gives by itself come from small functions that receive the
 * container and reach the device through it.
 */
#include "game/loading/module.h"

#include "engine/application.h"
#include "engine/device/device.h"
#include "game/loading/loading_initializer.h"
#include "game/loading/loading_manager.h"
#include "game/loading/social_manager.h"
#include "game/loading/steps/steps.h"
#include "game/loading/update_check.h"
#include "game/services/api_version.h"
#include "game/services/debug_access.h"
#include "game/services/live_events_service.h"
#include "vendors/online_services.h"
#include "vendors/sign_in.h"

namespace qf::game {
namespace {

std::shared_ptr<LoadingOperationFactory> MakeFactory(Container& /*container*/) {
  auto factory = std::make_shared<LoadingOperationFactory>();
  // All five share one signature, so a braced list can hold them. A new set of steps has to join
  // this list for the factory to know its classes.
  for (const auto add : {AddBackEndSteps, AddCheckSteps, AddDownloadSteps, AddBundleSteps, AddServiceSteps})
    add(*factory);
  return factory;
}

// Suits a class whose constructor takes the data folder alone; LocalSignIn also takes the
// application and so has its own function below.
template <class StandIn>
std::shared_ptr<StandIn> InDataFolder(Container& container) {
  return std::make_shared<StandIn>(container.app().device().dataFolder());
}

}  // namespace

void AddLoadingComponents(ComponentRegistry& types) { types.Add<LoadingInitializer, ServerSideValidationHandler>(); }

void InstallStartUp(Container& application) {
  using namespace vendors;
  application.BindFrom<LoadingOperationFactory>(MakeFactory);
  // The step that loads the player's events injects this class itself and fills it through
  // SetEvents.
  application.Bind<OrvikPlayerEventsService>().As<ILiveEventSchedule>().NonLazy();
  application.Bind<APIVersionUtility>();
  application.Bind<DebugAccess>();
  application
      .BindFrom<LocalSignIn>([](Container& container) {
        return std::make_shared<LocalSignIn>(container.app(), container.app().device().dataFolder());
      })
      .As<ISignInService>();
  BindSocialManager(application);
  application.BindFrom<LocalOnlineServices>(InDataFolder<LocalOnlineServices>).As<IOnlineServices, ICrashReporter>();
}

void InstallLoading(Container& scene) { scene.Bind<LoadingManager>(); }

}  // namespace qf::game
