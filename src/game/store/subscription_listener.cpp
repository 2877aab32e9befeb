#include "game/store/subscription_listener.h"

#include "base/log.h"
#include "engine/inject/signal_bus.h"
#include "game/model/game_host.h"
#include "game/services/named_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/routiner.h"
#include "game/services/settings_manager.h"
#include "game/store/purchase_service.h"

namespace qf::game {

SubscriptionPurchaseListener::SubscriptionPurchaseListener(Container& container) : Injectable(container) {
  m_lifetime +=
      m_signalBus->Subscribe<OnProductPurchaseSuccessSignal>([this](const OnProductPurchaseSuccessSignal& bought) {
        if (bought.product.type == vendors::ProductType::Subscription && m_purchaseService->IsFirstTimeSubscriber()) {
          // The buyer that would have rewarded and counted it is gone. The count goes to disk with the reward.
          const std::string& id = bought.product.definitionId;
          LogInfo("[{0}]: Product - {1}", "FirstSubscriptionDeliveredAgain", id);
          m_purchaseService->TryGiveFirstTimeSubscriberReward();
          m_prefsManager->Set(id, m_prefsManager->Get<int>(id, 0) + 1, /*forceSerialize=*/true);
        }
        if (!std::exchange(m_migrating, false)) return;
        m_routiner->WaitOneFrame(m_lifetime.Guard([this] {
          if (GetCurrentOfferSubscriptionId(m_settings.get()) == m_purchaseService->GetCurrentSubscriptionId()) {
            m_host->Reload();
          }
        }));
      });
}

void SubscriptionPurchaseListener::WatchMigration() { m_migrating = true; }

}  // namespace qf::game
