/*
 * Answers the VIP collector by looking up the store manager, purchase service or screen manager in
 * the current scene's container on each call. It keeps no pointer between calls, and a scene
 * without the service gets a fallback answer.
 */
#include "game/store/vip_subscription.h"

#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "game/store/purchase_service.h"
#include "game/store/store_manager.h"
#include "game/store/subscription_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/collector_panel.h"

namespace qf::game {

StoreManager* VipSubscription::store() const { return app().scenes().container().TryResolve<StoreManager>(); }

// A scene without a store counts as loading, just like one whose products have the status
// NotLoaded.
bool VipSubscription::IsCatalogueLoading() const {
  const auto* manager = store();
  return !manager || manager->subscriptionProductsLoadStatus() == SubscriptionProductsLoadStatus::NotLoaded;
}

std::optional<std::string> VipSubscription::HeldProductId() const {
  const auto* manager = store();
  return manager ? manager->HeldProductId() : std::nullopt;
}

// An empty answer means unknown, as when there is no store, so callers must keep it apart from
// false.
std::optional<bool> VipSubscription::IsSubscribed(std::string_view subscriptionId) const {
  const auto* manager = store();
  return manager ? manager->IsSubscribed(subscriptionId) : std::nullopt;
}

// Without a purchase service the id comes back unchanged.
std::string VipSubscription::BaseProductId(std::string_view storeId) const {
  const auto* service = app().scenes().container().TryResolve<PurchaseService>();
  return service ? service->GetBaseProductID(storeId) : std::string(storeId);
}

void VipSubscription::ShowSubscriptionScreen(CollectorPanel& panel) {
  if (auto* screens = app().scenes().container().TryResolve<ScreenManager>()) {
    screens->Open<SubscriptionScreen>({.collectorPanel = panel});
  }
}

}  // namespace qf::game
