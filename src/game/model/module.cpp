/*
 * Makes the model known to the framework in two independent steps: one adds the record types to
 * the registry, the other gives the events their pools. The second resolves services from the
 * container, so these must be bound before it runs. Events that work with services get them as
 * arguments when their pool is set up.
 */
#include "game/model/module.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/inject/signal_bus.h"
#include "game/model/ascension.h"
#include "game/model/characters.h"
#include "game/model/collector_goals.h"
#include "game/model/collectors.h"
#include "game/model/content_resources.h"
#include "game/model/currencies.h"
#include "game/model/game_events.h"
#include "game/model/orvik_event_settings_data.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/model/orvik_generator_data.h"
#include "game/model/orvik_stage_data.h"
#include "game/model/time_skip.h"
#include "game/model/timer_trunk_action.h"

namespace qf::game {

void AddModelRecords(RecordRegistry& types) {
  types.Add<OrvikCurrencyData, OrvikUpgradeableCurrencyData, OrvikTimeSkipCurrencyData, OrvikRarityData>();
  types.Add<OrvikCharacterData, OrvikGeneratorData, OrvikCollectorData, OrvikCollectorBalanceData,
            OrvikCollectorEntityData>();
  types.Add<CollectFromCollectorTypeGoalData, CollectFromAnyCollectorTypeGoalData>();
  types.Add<OrvikAscensionRewardData, OrvikGachaRewardData>();
  // `ContentResourcesManager` later asks the static data for all records of the last type here.
  types.Add<OrvikStageData, OrvikEventSettingsData, ContentResourcesData>();
}

void AddModelEvents(const cranwork::DependencyContainer& container) {
  auto& pools = container.Resolve<cranwork::EventPools>();
  // These are registered without arguments: none of them is handed a service.
  pools.AddEventsToPool<OrvikStageInitializedEvent, OrvikNewStagePlayerEvent, OrvikEventEndedEvent,
                        SettingsUseMaxUpgradeChangedEvent, AscensionConfirmedEvent, CharacterCostumeChangedEvent>();
  auto& currencies = container.Resolve<cranwork::CurrencyManager>();
  auto& rewards = container.Resolve<cranwork::RewardManager>();
  // The arguments follow the order of the event's constructor. The event keeps the reward manager
  // by reference, so that service has to outlive the pooled events. Listeners subscribe to the
  // framework's base type, not to this one.
  pools.AddEventToPool<OrvikCollectFromCollectorPlayerEvent>(currencies, container.Resolve<cranwork::ITimerService>(),
                                                             rewards);
  // Of the framework's actions only this one gains behaviour here; buying a generator and ascending are the
  // framework's own, with nothing in between.
  pools.AddEventToPool<cranwork::OpenTimerTrunkPlayerEvent, QuillfensOpenTimerTrunkAction>(
      rewards, currencies, container.Resolve<cranwork::IEventManager>(), container.Resolve<SignalBus>());
}

}  // namespace qf::game
