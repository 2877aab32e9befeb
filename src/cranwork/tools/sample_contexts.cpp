#include "cranwork/tools/sample_contexts.h"

#include "base/error.h"
#include "base/log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "cranwork/story/plot_point_manager.h"
#include "cranwork/story/records.h"
#include "cranwork/testing/dummy_services.h"

namespace qf::cranwork {

void ToolLogger::LogWithPriority(std::string_view message, int priority) {
  if (priority < _minPriority) return;
  if (priority >= LoggerPriority::ERROR) return LogError("{0}", message);
  if (priority >= LoggerPriority::WARNING) return LogWarning("{0}", message);
  LogInfo("{0}", message);
}

void ToolLogger::LogException(const std::exception_ptr& exception) { qf::LogException(exception); }

// The user record is the one object kept in the in-memory serializer, which holds records by reference: nothing else
// is written there, and nothing reads it back but this record's own load.
void ExampleContext::CreateServices() {
  Context::CreateServices();
  _memory = std::make_shared<DummySerializer>();
}

void ExampleContext::BindServices() {
  Context::BindServices();
  _userSavedData = std::make_shared<UserSavedData>(userSavedId(), *_memory, Resolve<ITimerService>());
  _userSavedData->Load();
  dependencyContainer().Bind<UserSavedData>(_userSavedData);
}

PlotPointContext::~PlotPointContext() = default;

void PlotPointContext::CreateServices() {
  Context::CreateServices();
  _retiredManager.reset();
}

// They are made over the bound event manager, so only once the base has bound it.
void PlotPointContext::BindServices() {
  Context::BindServices();
  _plotPointDataProvider = std::make_unique<PlotPointDataProvider>(Resolve<IEventManager>());
  _plotPointManager = std::make_unique<PlotPointManager>(dependencyContainer());
  dependencyContainer().Bind<PlotPointDataProvider>(*_plotPointDataProvider);
  dependencyContainer().Bind<PlotPointManager>(*_plotPointManager);
}

void PlotPointContext::LoadServices() {
  Context::LoadServices();
  _plotPointManager->Load();
}

void PlotPointContext::BindEvents() {
  Context::BindEvents();
  AddStoryEvents(dependencyContainer().Resolve<EventPools>());
}

void PlotPointContext::UnbindServices() {
  dependencyContainer().UnBind<PlotPointDataProvider, PlotPointManager>();
  Context::UnbindServices();
}

void PlotPointContext::DestroyServices() {
  _retiredManager = std::move(_plotPointManager);
  Context::DestroyServices();
}

}  // namespace qf::cranwork
