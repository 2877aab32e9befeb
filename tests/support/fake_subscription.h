#pragma once

#include "game/world/vip_collector.h"

namespace qf::game {

/// A shop whose catalogue and subscription the test decides.
struct FakeSubscription : IVipSubscription {
  bool loading = false;
  bool subscribed = false;

  bool IsCatalogueLoading() const override { return loading; }
  std::optional<std::string> HeldProductId() const override { return std::nullopt; }
  std::optional<bool> IsSubscribed(std::string_view) const override { return subscribed; }
  void ShowSubscriptionScreen(CollectorPanel&) override {}
};

}  // namespace qf::game
