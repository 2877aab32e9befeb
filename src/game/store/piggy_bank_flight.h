#pragma once

#include <string>

#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "engine/scene/geometry.h"
#include "engine/scene/routine.h"

namespace qf::game {

class AssetService;
class OverTheTown;
class UIExplosionService;
class UIGoalPanel;
class UIMenuButtons;

/// What the player sees of the pearls that drop into the piggy bank: they fly from the claimed goal to the store's
/// tab once nothing else is shown, and the tab shows the bank meanwhile. It changes nothing that the bank holds.
class PiggyBankFlight final : public Injectable {
 public:
  using Injectable::Injectable;

  /// The middle of the goal's row on the screen; the origin when the goal panel does not show it.
  [[nodiscard]] Vec2 GoalOrigin(const std::string& goalId) const;
  /// Nothing for an amount of 0 or less, or while the store's tab is locked.
  void Fly(double amount, Vec2 origin);

 private:
  Routine FlyToStore(double amount, Vec2 origin);

  Injected<UIExplosionService> m_uiExplosionService{this};
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<UIGoalPanel> m_goalPanel{this};
  Injected<AssetService> m_assetService{this};
  Injected<OverTheTown> m_overTheTown{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
