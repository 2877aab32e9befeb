#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/inject/injected.h"
#include "game/world/vip_collector.h"

namespace qf::game {

class StoreManager;

/// The subscription as the VIP collector sees it, through the store of the current scene. Bound in the application.
class VipSubscription final : public Injectable, public IVipSubscription {
 public:
  using Injectable::Injectable;

  [[nodiscard]] bool IsCatalogueLoading() const override;
  [[nodiscard]] std::optional<std::string> HeldProductId() const override;
  [[nodiscard]] std::optional<bool> IsSubscribed(std::string_view subscriptionId) const override;
  [[nodiscard]] std::string BaseProductId(std::string_view storeId) const override;
  void ShowSubscriptionScreen(CollectorPanel& panel) override;

 private:
  [[nodiscard]] StoreManager* store() const;
};

}  // namespace qf::game
