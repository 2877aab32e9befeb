/*
 * Answers from the live store and its screen and keeps no copy of either, so each call reflects
 * the state at that moment. A missing trunk, piggy bank or screen comes back as null or an empty
 * optional.
 */
#include "game/store/store_notices.h"

#include "cranwork/progression/goal.h"
#include "game/store/store_goals.h"
#include "game/store/store_manager.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

const cranwork::TimerTrunk* StoreNotices::timerTrunk() const { return m_store->TimedReward().get(); }

std::optional<IStoreNotices::PiggyBankState> StoreNotices::piggyBankState() const {
  const auto& piggyBank = m_store->PiggyBankManager();
  if (!piggyBank) return std::nullopt;
  const PiggyBankLevelData* level = piggyBank->CurrentLevel();
  // A bank that has not started has no level and so does not count as full. With a level of 500, a
  // balance of 500 is already full.
  return PiggyBankState{.isAvailable = piggyBank->IsAvailable(),
                        .isFull = level && piggyBank->CurrentAmount() >= level->amount()};
}

bool StoreNotices::IsTimedTrunkGoal(const cranwork::Goal& goal) const {
  return dynamic_cast<const CollectTimedTrunkGoalData*>(&goal.goalData()) != nullptr;
}

Node* StoreNotices::RefreshFirstItem(StoreItemCategory category) {
  if (!m_screenManager->IsShown<UIStoreScreen>()) return nullptr;
  auto* screen = m_screenManager->TryGetScreen<UIStoreScreen>();
  return screen ? screen->RefreshFirstItem(category) : nullptr;
}

}  // namespace qf::game
