#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/inject/container.h"

// The collector that comes with the subscription.

namespace qf::game {

class CollectorPanel;
class OrvikCollectorEntity;

/// Bound by the store. Without it the VIP collector stays dimmed.
class IVipSubscription {
 public:
  virtual ~IVipSubscription() = default;

  /// False once the catalogue of subscriptions has arrived, and also once it has failed to.
  [[nodiscard]] virtual bool IsCatalogueLoading() const = 0;
  /// For `GetCurrentSubscriptionId`.
  [[nodiscard]] virtual std::optional<std::string> HeldProductId() const = 0;
  /// None when the shop has no information on it.
  [[nodiscard]] virtual std::optional<bool> IsSubscribed(std::string_view subscriptionId) const = 0;
  /// The game's id of the product that the shop knows by `storeId`.
  [[nodiscard]] virtual std::string BaseProductId(std::string_view storeId) const { return std::string(storeId); }
  virtual void ShowSubscriptionScreen(CollectorPanel& panel) = 0;
};

/// Sent by `SubscriptionProduct`.
struct OnSubscriptionChangedSignal {
  std::string subscriptionId;
};

/// The remote setting that names the reward which a subscription's collector pays.
[[nodiscard]] std::string GetFirebaseSubscriptionRewardIdKey(std::string_view subscriptionId);

/// A running twin of `base`, on the same saved record, with the subscription's payout and duration.
[[nodiscard]] std::shared_ptr<OrvikCollectorEntity> CreateVipCollectorEntity(
    Container& scene, const std::shared_ptr<OrvikCollectorEntity>& base, std::string_view subscriptionId);

}  // namespace qf::game
