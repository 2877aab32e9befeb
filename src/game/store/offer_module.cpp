/*
 * Registers the records and pooled events of the store's offers, and binds their services in the
 * application's and the game's containers.
 */
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "engine/inject/container.h"
#include "game/store/module.h"
#include "game/store/piggy_bank.h"
#include "game/store/special_offer.h"
#include "game/store/store_goals.h"
#include "game/store/timer_trunk.h"

// The store's module, for what the store sells besides its own records.
namespace qf::game {

void AddOfferRecords(RecordRegistry& types) {
  types.Add<OrvikTimerTrunkData, CollectStoreTrunkGoalData, CollectTimedTrunkGoalData, GoAwayGoalData>();
  types.Add<PiggyBankData, SpecialOfferData, OrvikSpecialOfferStartedActivationConditionData,
            OrvikSpecialOfferEndedActivationConditionData>();
}

void AddOfferEvents(const cranwork::DependencyContainer& container) {
  // The event pools must already be bound in this container, as must the reward, currency and
  // event managers resolved below.
  auto& pools = container.Resolve<cranwork::EventPools>();
  pools.AddEventsToPool<SpecialOfferStartedEvent, SpecialOfferEndedEvent>();
  // This event is added on its own because it is given three services to work with, while the
  // started and ended events take none.
  pools.AddEventToPool<ClaimSpecialOfferRewards>(container.Resolve<cranwork::RewardManager>(),
                                                 container.Resolve<cranwork::CurrencyManager>(),
                                                 container.Resolve<cranwork::IEventManager>());
}

void InstallOffersApplication(Container& application) { application.Bind<GoAwayWarning>(); }

// Bound by its interface, so users ask for IPiggyBankSource; GoAwayWarning above is asked for by
// its own type.
void InstallOffers(Container& container) { container.Bind<PiggyBankSource>().As<IPiggyBankSource>(); }

}  // namespace qf::game
