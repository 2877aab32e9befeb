/*
 * Stores a goal's target and reward seed when it is created, and pays the reward out when it is
 * claimed. The saved seed ties the two together: the claim rolls with it instead of drawing a new
 * one. `Check` decides whether a claim may go ahead and `Apply` carries it out, both finding the
 * goal through the stage's active slots.
 */
#include "cranwork/progression/goal_events.h"

#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"

namespace qf::cranwork {

void CreateGoalPlayerEvent::Apply() {
  goal->goalSavedData().SetTargetProgression(goal->targetProgression());
  goal->goalSavedData().SetRewardSeed(_rewardManager.NextSeed());
}

void ClaimGoalPlayerEvent::Initialize(std::shared_ptr<Stage> owner, std::shared_ptr<Goal> claimed) {
  stage = std::move(owner);
  goal = std::move(claimed);
}

void ClaimGoalPlayerEvent::OnReturnToPool() {
  GrantRewardPlayerEvent::OnReturnToPool();
  // Lets go of both shared pointers, so that a pooled event keeps neither the stage nor the goal
  // alive.
  Initialize(nullptr, nullptr);
}

Refused ClaimGoalPlayerEvent::Check() const {
  // The slot comes first, so a goal that is active nowhere is `Invalid` even if its progress would
  // allow a claim.
  if (!GetSlotIndexForGoal()) return Refusal::Invalid;
  return goal->canClaim() ? Refused() : Refusal::NotNow;
}

void ClaimGoalPlayerEvent::Apply() {
  // Granted and marked claimed together, so that a goal never pays twice or for nothing.
  AllOrNothing(_currencyManager, {&goal->goalSavedData(), &stage->stageSavedData()}, [&] {
    // The roll that the goal has shown.
    GrantRewards(std::span(&goal->goalData()._rewardId, 1), goal->goalSavedData().rewardSeed());
    goal->goalSavedData().Claim();
    if (const auto slot = GetSlotIndexForGoal()) stage->stageSavedData().ClaimGoal(*slot);
  });
}

std::optional<std::size_t> ClaimGoalPlayerEvent::GetSlotIndexForGoal() const {
  const auto& active = stage->activeGoals();
  for (std::size_t slot = 0; slot < active.size(); ++slot) {
    // Slots may be empty, hence the null test. Goals are matched by data id, not by pointer, and
    // the first match wins.
    if (active[slot] && active[slot]->staticDataId() == goal->staticDataId()) return slot;
  }
  LogError("Goal with data id {0} not found in active goal slots for stage {1} ", goal->staticDataId(),
           stage->staticDataId());
  return std::nullopt;
}

}  // namespace qf::cranwork
