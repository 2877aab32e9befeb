/*
 * Puts the game's own timer, serializer, save manager and economy into the framework through the
 * Create overrides, and binds further game services beside them. CreateSerializer leaves a plain
 * pointer that BindServices reads, so the serializer has to be created first. InstallCranwork
 * later binds the same services in a second container, for code that resolves from there.
 */
#include "game/app/quillfens_context.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/vessa_event_listener.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/app/registries.h"
#include "game/model/active_content.h"
#include "game/model/ascension.h"
#include "game/model/content_resources.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/quillfens_saved_data_manager.h"
#include "game/save/quillfens_serializer.h"
#include "game/save/save_game_listener.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/store/store_data.h"
#include "game/story/module.h"
#include "game/story/pp_manager.h"

namespace qf::game {
namespace {

// The fold makes one BindInstance call for each listed type, in list order. Every type has to be
// resolvable in `from` by then.
template <class... Services>
void Bridge(const cranwork::DependencyContainer& from, Container& to) {
  (to.BindInstance(from.Resolve<Services>()), ...);
}

}  // namespace

void QuillfensContext::BindServices() {
  Context::BindServices();
  // The cast is unchecked and holds because CreateEconomy makes a QuillfensEconomy. If that
  // override returns another type, this line must change with it.
  dependencyContainer().Bind<QuillfensEconomy>(static_cast<QuillfensEconomy&>(Resolve<cranwork::Economy>()));
  dependencyContainer().Bind<SignalBus>(m_application.Resolve<SignalBus>());
  dependencyContainer().Bind<SettingsManager>(m_application.Resolve<SettingsManager>());
  dependencyContainer().Bind<ITimedTrunkSource>(std::make_shared<StoreTimedTrunkSource>(dependencyContainer()));
  BindStoryServices(dependencyContainer(), m_application);
  dependencyContainer().Bind<PrefsManager>(std::make_shared<PrefsManager>(dependencyContainer()));
  // Needs CreateSerializer to have run, since m_serializer is null until then.
  dependencyContainer().Bind<QuillfensJsonSerializer>(*m_serializer);
  dependencyContainer().Bind<SaveGameListener>(
      std::make_shared<SaveGameListener>(dependencyContainer(), m_application, *m_serializer));
}

void QuillfensContext::LoadServices() {
  Context::LoadServices();
  Resolve<PPManager>().Load();
}

void QuillfensContext::BindEvents() {
  Context::BindEvents();
  AddGameEvents(dependencyContainer());
}

// The game's services are cleaned up before the base takes down the framework's. TryResolve passes
// over one that was never bound, as after a start that failed midway.
void QuillfensContext::CleanupServices() {
  if (auto* listener = dependencyContainer().TryResolve<SaveGameListener>()) listener->Cleanup();
  if (auto* story = dependencyContainer().TryResolve<PPManager>()) story->Cleanup();
  Context::CleanupServices();
}

std::unique_ptr<cranwork::TimerService> QuillfensContext::CreateTimerService() {
  return std::make_unique<OrvikTimerService>(m_application.Resolve<ServerClock>(), environment().listener);
}

std::unique_ptr<cranwork::ISerializer> QuillfensContext::CreateSerializer(cranwork::ITimerService& timers,
                                                                          cranwork::IEventManager& /*events*/) {
  auto serializer =
      std::make_unique<QuillfensJsonSerializer>(OpenSaveFolder(), timers, m_application.Resolve<ServerClock>(),
                                                m_application.Resolve<PlayerPersistenceManager>());
  // Only an observer: ownership goes to the caller with the return, so the pointer is good for as
  // long as the caller keeps the serializer. Another call replaces it.
  m_serializer = serializer.get();
  return serializer;
}

std::unique_ptr<cranwork::ISavedDataManager> QuillfensContext::CreateSavedDataManager() {
  return std::make_unique<QuillfensSavedDataManager>(dependencyContainer(), m_application.Resolve<ActiveContent>(),
                                                     m_application.Resolve<OrvikPlayerEventsService>());
}

std::unique_ptr<cranwork::Economy> QuillfensContext::CreateEconomy(cranwork::CurrencyManager& currencies,
                                                                   cranwork::ModifierManager& modifiers) {
  return std::make_unique<QuillfensEconomy>(currencies, modifiers);
}

// The container must already hold the framework's DependencyContainer, which
// QuillfensMain::BindGameScene binds in the scene. Content and ContentResourcesManager are bound
// by QuillfensMain::LoadContent, so this has to come after that step too.
void InstallCranwork(Container& container) {
  using namespace cranwork;
  const auto& framework = container.Resolve<DependencyContainer>();
  Bridge<IVessaEventListener, EventPools, IEventManager, IStaticDataManager, ITimerService, ISavedDataManager,
         ModifierManager, CurrencyManager, Economy, RewardManager, ILoaderService, Content, ISerializer, TagService,
         EventContentService>(framework, container);
  // These are keyed by the game's own types. The economy is thus reachable both as Economy and as
  // QuillfensEconomy, and both keys lead to the one object.
  Bridge<QuillfensEconomy, QuillfensJsonSerializer, ContentResourcesManager, PrefsManager, SaveGameListener>(framework,
                                                                                                             container);
}

}  // namespace qf::game
