#include "game/store/subscription_listener.h"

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
        // A first subscription whose buyer was gone before the back end accepted it: the game died, and the store
        // delivered it again. Its reward is still owed.
        if (bought.product.type == vendors::ProductType::Subscription)
          m_purchaseService->TryGiveFirstTimeSubscriberReward();
        if (!std::exchange(m_migrating, false)) return;
        m_routiner->WaitOneFrame(m_lifetime.Guard([this] {
          if (GetCurrentOfferSubscriptionId(m_settings.get()) == m_purchaseService->GetCurrentSubscriptionId()) {
            m_host->Reload();
          }
        }));
      });
  m_lifetime += m_signalBus->Subscribe<OnProductPurchaseFailedSignal>([this] {
    m_prefsManager->Set(PurchaseService::kFirstTimeRewardOwedKey, "");
    m_migrating = false;
  });
}

}  // namespace qf::game
