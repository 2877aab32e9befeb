/*
 * Registers the store's record types and binds its services, the VIP subscription in the
 * application's container and the rest in the game's.
 */
#include "game/store/module.h"

#include "engine/inject/container.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/store_notices.h"
#include "game/store/store_requirements.h"
#include "game/store/store_rewards.h"
#include "game/store/store_signals.h"
#include "game/store/subscription_listener.h"
#include "game/store/subscription_product.h"
#include "game/store/trade_manager.h"
#include "game/store/vip_subscription.h"

namespace qf::game {

void AddStoreRecords(RecordRegistry& types) { types.Add<StoreData, OrvikTradeData, DummyTradeManagerData>(); }

void InstallStoreApplication(Container& application) { application.Bind<VipSubscription>().As<IVipSubscription>(); }

void InstallStore(Container& container) {
  container.Bind<StoreNotices>().As<IStoreNotices>();
  // One manager answers to both interfaces. NonLazy has it built without waiting for someone to
  // resolve it, as with the purchase listener below, which is bound to no interface.
  container.Bind<StoreManager>().As<IStoreManager, ISoftCurrencyBundles>().NonLazy();
  container.Bind<SubscriptionPurchaseListener>().NonLazy();
}

}  // namespace qf::game
