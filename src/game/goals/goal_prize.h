#pragma once

#include <functional>
#include <memory>

#include "engine/inject/injected.h"
#include "engine/render/sprite.h"

namespace qf {
class Node;
}

namespace qf::cranwork {
class ClaimGoalPlayerEvent;
class Currency;
class CurrencyManager;
class Goal;
class Reward;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class GachaService;
class UIExplosionService;

/// How a goal's reward shows before it is claimed.
struct GoalPrizeLook {
  /// The trunk's, or that of the currency of the goal's own roll; none when the reward gives nothing.
  SpriteRef icon;
  /// The card that the roll gives; none for any other reward.
  std::shared_ptr<cranwork::Currency> card;
};

/// A goal's reward as its item shows it and hands it over: a trunk opens, and amounts of currencies fly from the item.
class GoalPrize final : public Injectable {
 public:
  using Injectable::Injectable;

  /// None when the data lacks it.
  [[nodiscard]] std::shared_ptr<cranwork::Reward> Of(const cranwork::Goal& goal) const;
  [[nodiscard]] GoalPrizeLook Look(const cranwork::Goal& goal) const;
  /// Shows what the claim granted, flying from `origin`. `afterReward` runs once it has been shown, once for each
  /// currency that flies.
  void Present(const cranwork::ClaimGoalPlayerEvent& claim, const Node& origin,
               const std::function<void()>& afterReward) const;

 private:
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<GachaService> m_gachaService{this};
  Injected<UIExplosionService> m_explosionService{this};
};

}  // namespace qf::game
