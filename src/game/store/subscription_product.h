#pragma once

#include <memory>
#include <string>

#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "game/store/store_item.h"
#include "vendors/purchases.h"

namespace qf {
class SignalBus;
}

namespace qf::game {

class PrefsManager;
class PurchaseService;
class Routiner;
class StoreItemIAPRequirement;

/// The store item of one subscription of the platform's store. It has no reward of its own: what it gives is read
/// from the purchase service. Its id is the store product id.
class SubscriptionProduct final : public Injectable, public StoreItem {
 public:
  /// Counts down to the billing date, and announces the subscription.
  SubscriptionProduct(Container& container, std::string storeProductId, vendors::SubscriptionInfo info,
                      std::unique_ptr<StoreItemIAPRequirement> requirement);
  ~SubscriptionProduct() override;

  [[nodiscard]] const vendors::SubscriptionInfo& info() const { return m_info; }
  /// After a purchase: counts it in the save, and announces the change.
  void Consume(std::function<void(bool bought)> onDone = {}) override;
  /// Stops the countdown.
  void Release();

 private:
  void StartCountdown();

  Injected<SignalBus> m_signalBus{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<Routiner> m_routiner{this};
  vendors::SubscriptionInfo m_info;
  Lifetime m_countdown;
  Lifetime m_lifetime;
};

}  // namespace qf::game
