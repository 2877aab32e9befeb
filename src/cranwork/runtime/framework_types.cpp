/*
 * Registers the framework's own records and events, so that they can be made by type. Each event
 * class gets a pool whose factory passes it the services named in its group, and the pool is
 * stocked at once. An event class left out of these lists and registered nowhere else makes `Send`
 * and `Check` throw, while `Get` returns null.
 */
#include "cranwork/runtime/framework_types.h"

#include "cranwork/economy/boost_events.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/records.h"
#include "cranwork/economy/trade.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/records.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {
namespace {

void AddPlayerEvents(EventPools& pools, const DependencyContainer& container) {
  // The services are resolved first because registering already builds events with them. The
  // factories refer to the services themselves, not to these local names, so they stay valid after
  // this function returns but not after a service is destroyed.
  auto& currencies = container.Resolve<CurrencyManager>();
  auto& economy = container.Resolve<Economy>();
  auto& events = container.Resolve<IEventManager>();
  auto& rewards = container.Resolve<RewardManager>();
  auto& timers = container.Resolve<ITimerService>();
  auto& user = container.Resolve<UserSavedData>();

  // Built from no services. With the default pool size of 2, these seven types put 14 idle events
  // in stock.
  pools.AddEventsToPool<AdvanceStagePlayerEvent, LogLastActiveTimePlayerEvent, MilestoneCompletedPlayerEvent,
                        ProgressGoalPlayerEvent, SetGoalProgressPlayerEvent, ToggleAvailablePlayerEvent,
                        ToggleBoostPlayerEvent>();
  pools.AddEventsToPool<ClearContentPlayerEvent, NewUserPlayerEvent, SetContentPlayerEvent>(user);
  pools.AddEventsToPool<TimerTrunkInitializePlayerEvent, ToggleTimedBoostPlayerEvent>(timers);
  pools.AddEventsToPool<CreateGoalPlayerEvent>(rewards);
  pools.AddEventsToPool<AutomateGeneratorPlayerEvent, MakeExchangePlayerEvent, NewContentPlayerEvent,
                        NewStagePlayerEvent, UpgradeCurrencyPlayerEvent>(currencies);
  // Every class in a group is constructed with the same arguments in the same order, here
  // `(currencies, timers)`. A class whose constructor differs needs a group of its own.
  pools.AddEventsToPool<BuyCollectorPlayerEvent, BuyGeneratorPlayerEvent, CollectFromCollectorPlayerEvent,
                        CollectFromGeneratorPlayerEvent>(currencies, timers);
  pools.AddEventsToPool<AscensionCompletePlayerEvent, ClaimEventRewardsPlayerEvent, ClaimGoalPlayerEvent,
                        OpenTimerTrunkPlayerEvent>(rewards, currencies, events);
  pools.AddEventToPool<IncrementGeneratorUnitPlayerEvent>(currencies, economy, rewards, events);
}

// Notifications are default-constructed; what they report is filled in by the sender on each use.
void AddNotifications(EventPools& pools) {
  pools.AddEventsToPool<CranworkInitializedEvent, EntityAddedEvent, EntityRemovedEvent, OfflineProgressEndEvent,
                        OfflineProgressEvent, PostSerializationEvent, PreSerializationEvent, StaticDataAddedEvent>();
  pools.AddEventsToPool<CollectorInitializedEvent, CollectorPayoutChangedEvent, CollectorSpeedChangedEvent,
                        CollectorStateChangedEvent, GeneratorInitializedEvent, GeneratorPayoutChangedEvent,
                        GeneratorSpeedChangedEvent, GeneratorStateChangedEvent, GeneratorUnitTargetHitEvent>();
  pools.AddEventsToPool<CurrencyChangedEvent, CurrencyObtainedEvent, ModifierIndexChangedEvent, ModifierRegisteredEvent,
                        ModifierUnregisteredEvent>();
  pools.AddEventsToPool<AscensionAvailableEvent, AscensionStartEvent, ContentInitializedEvent, PreClearContentEvent,
                        StageInitializedEvent, StageSelectedEvent>();
  pools.AddEventsToPool<EventEndedEvent, EventStartedEvent, MilestoneProgressEvent, RewardGrantedEvent,
                        TimerTrunkAvailableEvent, TimerTrunkStartEvent>();
}

}  // namespace

void AddFrameworkRecords(RecordRegistry& registry) {
  AddEconomyRecords(registry);
  AddProgressionRecords(registry);
}

// Replaces, with a warning, the factory of any listed type that was registered before. A derived
// class meant to stand in for one of these therefore has to be registered after this call, as
// `AddEventToPool<E, Made>`.
void AddFrameworkEvents(EventPools& pools, const DependencyContainer& container) {
  AddPlayerEvents(pools, container);
  AddNotifications(pools);
}

}  // namespace qf::cranwork
