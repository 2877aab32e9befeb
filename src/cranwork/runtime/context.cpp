/*
 * Builds the framework's services as one Services object, publishes them in the container by type,
 * loads them and later takes them down. Bind creates, binds, loads and registers event types;
 * UnBind resets the event pools, cleans up, unbinds and retires. The container and the logger
 * registration only point into Services, so the order of these steps matters.
 */
#include "cranwork/runtime/context.h"

#include "base/random.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/modifier_cache.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/economy/projection.h"
#include "cranwork/economy/tags.h"
#include "cranwork/economy/trade_service.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/framework_types.h"
#include "cranwork/runtime/json_serializer.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/offline_activity_tracker.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/vessa_event_listener.h"

namespace qf::cranwork {
namespace {

std::shared_ptr<UserSavedData> LoadUser(std::string savedId, ISerializer& serializer, const ITimerService& timers) {
  auto user = std::make_shared<UserSavedData>(std::move(savedId), serializer, timers);
  user->Load();
  return user;
}

}  // namespace

/// Each is built from those above it, and destroyed before them.
struct Context::Services {
  // The one member that CreateServices sets. The others run their initializers in order of
  // declaration, several of them calling the virtual factories through it.
  Context& context;
  IVessaEventListener& engine = context._environment.listener;
  Random& random = context._environment.random;

  EventPools pools{};
  EventManager events{pools};
  std::unique_ptr<TimerService> timers = context.CreateTimerService();
  std::unique_ptr<ISerializer> serializer = context.CreateSerializer(*timers, events);
  std::shared_ptr<UserSavedData> user = LoadUser(context.userSavedId(), *serializer, *timers);
  std::unique_ptr<ISavedDataManager> savedData = context.CreateSavedDataManager();
  StaticDataManager staticData{events};
  EntityCache entities{events};
  LoaderService loader{context._container};
  ModifierCache modifierCache{};
  ModifierManager modifiers{events, loader, modifierCache};
  TagService tags{entities, staticData};
  CurrencyManager currencies{events, loader, tags};
  RewardManager rewards{events, loader, random};
  std::unique_ptr<Economy> economy = context.CreateEconomy(currencies, modifiers);
  OfflineActivityTracker offline{events, *timers, engine};
  TradeService trades{events, tags};
  ProjectionCalculator calculator{};
  ProjectionService projection{*economy, entities, calculator, *timers};
  EventContentService eventContents{events, entities, loader, projection, *timers, engine};
  std::unique_ptr<IPriorityLogger> logger = context.CreateLogger();

  /// Also the order in which they hear of an event. The saved-data manager is first, so that it writes before
  /// the others let go of a content.
  [[nodiscard]] std::vector<IService*> InLoadingOrder() {
    // Cleanup walks this same order, not its reverse. Building differs: the timers are made before
    // the saved-data manager but load after it.
    return {savedData.get(), timers.get(),   &events, &staticData, &modifiers, &currencies, economy.get(),
            &rewards,        &eventContents, &loader, &trades,     &tags,      &projection, &offline};
  }

  /// Hands `visit` each service as the type that it is bound under.
  template <class Visit>
  void ForEachBinding(Visit visit) {
    // The static type of each argument becomes its key: the cast binds `events` as IEventManager,
    // while `currencies`, without one, is bound as CurrencyManager. Binding and unbinding share
    // this list, and so cover the same keys.
    const auto each = [&](auto&... services) { (visit(services), ...); };
    each(engine, random, pools, static_cast<IEventManager&>(events), static_cast<ITimerService&>(*timers), *serializer,
         *user, *savedData, static_cast<IStaticDataManager&>(staticData), static_cast<IEntityCache&>(entities),
         static_cast<ILoaderService&>(loader), modifierCache, modifiers, tags, currencies, rewards, *economy, offline,
         trades, calculator, projection, eventContents, *logger);
  }
};

Context::Context(ContextEnvironment environment) : _environment(std::move(environment)) {}

// Defined where Services is complete, as the unique_ptr members need. Members go in reverse order
// of declaration: the logger registration, the container, the services, and last the environment
// they refer to.
Context::~Context() = default;

Path Context::SaveRoot(const Path& persistentDataFolder) { return persistentDataFolder / "_gamesave"; }

void Context::Bind() {
  CreateServices();
  BindServices();
  LoadServices();
  BindEvents();
}

void Context::UnBind() {
  // After a failed load the services exist and are torn down in full; after a failed creation
  // there are none.
  if (!_services) return;
  UnbindEvents();
  CleanupServices();
  UnbindServices();
  DestroyServices();
}

void Context::CreateServices() {
  // On a second Bind without an UnBind, the registration still points at a logger that the
  // services own, so it has to end before they do.
  _loggerRegistration.Reset();
  _retired.reset();
  // The old set goes first, since the next line alone would build the new one while the old still
  // lived. `_services` is therefore null while the factories run.
  _services.reset();
  _services.reset(new Services{*this});
}

void Context::BindServices() {
  // Key is spelled out because Bind's parameter type blocks deduction. The container refers to the
  // service without owning it.
  _services->ForEachBinding([this]<class Key>(Key& service) { _container.Bind<Key>(service); });
}

void Context::LoadServices() {
  for (IService* service : _services->InLoadingOrder()) service->Load();
  // Registered after the loop, so what a service reports during its Load goes to the logger that
  // was already the newest on this thread, if there is one.
  _loggerRegistration = CranworkLog::RegisterLogger(*_services->logger);
}

void Context::BindEvents() { AddFrameworkEvents(_services->pools, _container); }

void Context::UnbindEvents() { _services->pools.ResetPools(); }

void Context::CleanupServices() {
  for (IService* service : _services->InLoadingOrder()) service->Cleanup();
  // Ended after the loop, so that services can still report to this logger while cleaning up.
  _loggerRegistration.Reset();
}

void Context::UnbindServices() {
  _services->ForEachBinding([this]<class Key>(Key&) { _container.UnBind<Key>(); });
}

void Context::DestroyServices() { _retired = std::move(_services); }

void Context::KeepServices() {
  // Leaves `_services` empty: a following UnBind does nothing, and the container's keys point at
  // the kept services until the next BindServices replaces them.
  if (_services) _kept.push_back(std::move(_services));
}

std::unique_ptr<TimerService> Context::CreateTimerService() {
  return std::make_unique<TimerService>(_environment.clock, &_environment.listener);
}

std::unique_ptr<ISerializer> Context::CreateSerializer(ITimerService& timers, IEventManager&) {
  return std::make_unique<JsonSerializer>(OpenSaveFolder(), &timers);
}

std::unique_ptr<ISavedDataManager> Context::CreateSavedDataManager() {
  return std::make_unique<SavedDataManager>(_container);
}

std::unique_ptr<Economy> Context::CreateEconomy(CurrencyManager& currencies, ModifierManager& modifiers) {
  return std::make_unique<Economy>(currencies, modifiers);
}

std::unique_ptr<IPriorityLogger> Context::CreateLogger() { return std::make_unique<ExceptionLogger>(); }

Path Context::saveFolder() const { return SaveRoot(_environment.persistentDataFolder) / _environment.saveFolderName; }

SaveFolder Context::OpenSaveFolder() const {
  // A link in place of the save's folders is no folder of ours, and is never followed.
  MakeFoldersBelow(_environment.persistentDataFolder, saveFolder());
  // When disks are given, `_environment.flush` plays no part.
  if (_environment.disks) return {saveFolder(), _environment.disks->make(), _environment.unsaved};
  return {saveFolder(), _environment.flush, _environment.unsaved};
}

}  // namespace qf::cranwork
