/*
 * Tells the rest of the game when a subscription may have changed. The constructor and Consume
 * both go through StartCountdown, which schedules one later OnSubscriptionChangedSignal, and both
 * fire the same signal at once.
 */
#include "game/store/subscription_product.h"

#include "base/format.h"
#include "base/log.h"
#include "engine/inject/signal_bus.h"
#include "game/services/prefs_manager.h"
#include "game/services/routiner.h"
#include "game/store/purchase_service.h"
#include "game/store/store_requirements.h"

namespace qf::game {

SubscriptionProduct::SubscriptionProduct(Container& container, std::string storeProductId,
                                         vendors::SubscriptionInfo info,
                                         std::unique_ptr<StoreItemIAPRequirement> requirement)
    : Injectable(container),
      StoreItem(std::move(storeProductId), StoreItemCategory::SUBSCRIPTION, std::move(requirement), nullptr),
      m_info(std::move(info)) {
  StartCountdown();
  m_signalBus->Fire(OnSubscriptionChangedSignal{Id()});
  LogInfo("Instantiated SubscriptionProductItem with id: {0}", Id());
}

SubscriptionProduct::~SubscriptionProduct() = default;

// A remaining time of 60 seconds waits 61, so the signal comes after the billing date and not on
// it.
void SubscriptionProduct::StartCountdown() {
  if (!m_purchaseService->IsSubscribed(Id())) return;
  // Until the billing date, when the subscription may have lapsed or renewed.
  const float seconds = std::chrono::duration<float>(m_info.remainingTime).count() + 1;
  // Ends a wait already running, so a renewed purchase leaves one pending signal, not two.
  m_countdown.End();
  m_routiner->WaitForSeconds(m_countdown.Guard([this] { m_signalBus->Fire(OnSubscriptionChangedSignal{Id()}); }),
                             seconds);
}

void SubscriptionProduct::Consume(std::function<void(bool bought)> onDone) {
  Requirement().Consume(m_lifetime.Guard([this, onDone = std::move(onDone)](bool bought) {
    // The caller hears of a failed purchase too; the steps below are for a successful one.
    if (onDone) onDone(bought);
    if (!bought) return;
    StartCountdown();
    // A missing count reads as 0, so the first purchase stores 1.
    m_prefsManager->Set(Id(), ToText(m_prefsManager->Get<int>(Id(), 0) + 1));
    m_signalBus->Fire(OnSubscriptionChangedSignal{Id()});
  }));
}

void SubscriptionProduct::Release() { m_countdown.End(); }

}  // namespace qf::game
