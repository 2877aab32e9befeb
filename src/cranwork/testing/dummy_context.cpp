/*
 * Sets up a context for tests by replacing the clock, the serializer and the logger through the
 * creation hooks of Context, and leaving the rest to it. Binding again swaps the whole container,
 * while UnBind only cleans the services in place.
 */
#include "cranwork/testing/dummy_context.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/economy/projection.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/offline_activity_tracker.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {
namespace {

// The comma fold runs from left to right, so services are cleaned in the order in which they are
// listed.
template <class... Services>
void CleanUp(const Context& context) {
  (context.Resolve<Services>().Cleanup(), ...);
}

}  // namespace

// DummyOutside is the first base and so already exists when EnvironmentIn refers to its members.
// Binding waits for this body because the overrides below cannot be reached from the constructor
// of Context.
DummyContext::DummyContext() : Context(EnvironmentIn({})) { DummyContext::Bind(); }

void DummyContext::Bind() {
  // Whoever took services from the earlier binding still holds them.
  KeepServices();
  // KeepServices has to run before this, while the container still holds the services it is to
  // keep.
  dependencyContainer() = {};
  Context::Bind();
}

void DummyContext::UnBind() {
  CleanUp<ISavedDataManager, ITimerService, IEventManager, IStaticDataManager, ModifierManager, CurrencyManager,
          Economy, RewardManager, EventContentService, ProjectionService, OfflineActivityTracker>(*this);
}

void DummyContext::BindServices() {
  Context::BindServices();
  dependencyContainer().Bind<DummyVessaEventListener>(listener);
  // The base call must come first, since it supplies the timer resolved here. The cast is
  // unchecked and holds only as long as CreateTimerService returns a TestTimerService.
  dependencyContainer().Bind<TestTimerService>(static_cast<TestTimerService&>(Resolve<ITimerService>()));
}

std::unique_ptr<TimerService> DummyContext::CreateTimerService() {
  return std::make_unique<TestTimerService>(deviceClock);
}

std::unique_ptr<ISerializer> DummyContext::CreateSerializer(ITimerService&, IEventManager&) {
  return std::make_unique<DummySerializer>();
}

std::unique_ptr<IPriorityLogger> DummyContext::CreateLogger() { return std::make_unique<DummyLogger>(); }

}  // namespace qf::cranwork
