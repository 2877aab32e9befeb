#pragma once

#include "base/lifetime.h"
#include "engine/inject/injected.h"

namespace qf {
class SignalBus;
}  // namespace qf

namespace qf::game {

class IGameHost;
class PrefsManager;
class PurchaseService;
class Routiner;
class SettingsManager;

/// Listens to the store's purchases of subscriptions. The reward of a first subscription whose buyer was gone before
/// the back end accepted it (the game died, and the store delivered it again) is given here; a failed purchase owes
/// none. After an upgrade, the game reloads once the subscription held is the one on offer.
class SubscriptionPurchaseListener final : public Injectable {
 public:
  explicit SubscriptionPurchaseListener(Container& container);

  /// For the store's upgrade: the next accepted purchase ends it, and a failed one gives it up.
  void WatchMigration() { m_migrating = true; }
  void StopWatchingMigration() { m_migrating = false; }

 private:
  Injected<SignalBus> m_signalBus{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<SettingsManager> m_settings{this};
  Injected<Routiner> m_routiner{this};
  Injected<IGameHost> m_host{this};
  bool m_migrating = false;
  Lifetime m_lifetime;
};

}  // namespace qf::game
