/*
 * Gives the notices a narrow view of the store, answered through the store manager and the screen
 * manager.
 */
#pragma once

#include <optional>

#include "engine/inject/injected.h"
#include "game/hud/bottom_notifications.h"

namespace qf::game {

class IStoreManager;
class ScreenManager;

/// What the balloon over the store's tab needs to know.
class StoreNotices final : public Injectable, public IStoreNotices {
 public:
  using Injectable::Injectable;

  // The store keeps ownership; null where it has no timed trunk.
  [[nodiscard]] const cranwork::TimerTrunk* timerTrunk() const override;
  [[nodiscard]] std::optional<PiggyBankState> piggyBankState() const override;
  [[nodiscard]] bool IsTimedTrunkGoal(const cranwork::Goal& goal) const override;
  // Null unless the store screen is shown.
  Node* RefreshFirstItem(StoreItemCategory category) override;

 private:
  Injected<IStoreManager> m_store{this};
  Injected<ScreenManager> m_screenManager{this};
};

}  // namespace qf::game
