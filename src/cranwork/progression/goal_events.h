#pragma once

#include <memory>
#include <optional>

#include "cranwork/progression/goal.h"
#include "cranwork/progression/grant_reward_event.h"

// All of these are sent for the goal.
namespace qf::cranwork {

class Stage;

/// Stores the goal's target, and the seed of its reward's one roll, at its first activation.
class CreateGoalPlayerEvent final : public IPlayerStateEvent {
 public:
  explicit CreateGoalPlayerEvent(RewardManager& rewardManager) : _rewardManager(rewardManager) {}

  std::shared_ptr<Goal> goal;

  void Initialize(std::shared_ptr<Goal> subject) { goal = std::move(subject); }
  EventTypes dispatchAs() const override { return kDispatchAs<CreateGoalPlayerEvent>; }
  void OnReturnToPool() override { goal = nullptr; }

 private:
  void Apply() override;

  RewardManager& _rewardManager;
};

/// Adds to the goal's progress.
class ProgressGoalPlayerEvent : public IPlayerStateEvent {
 public:
  std::shared_ptr<Goal> goal;
  double progress = 0;

  void Initialize(std::shared_ptr<Goal> subject, double value) {
    goal = std::move(subject);
    progress = value;
  }

  EventTypes dispatchAs() const override { return kDispatchAs<ProgressGoalPlayerEvent>; }
  void OnReturnToPool() override { Initialize(nullptr, 0); }

 private:
  void Apply() override { goal->goalSavedData().Progress(progress); }
};

/// Replaces the goal's progress.
class SetGoalProgressPlayerEvent final : public ProgressGoalPlayerEvent {
 public:
  EventTypes dispatchAs() const override { return kDispatchAs<SetGoalProgressPlayerEvent, ProgressGoalPlayerEvent>; }

 private:
  void Apply() override { goal->goalSavedData().SetProgression(progress); }
};

/// Grants the goal's reward, resets the goal and counts it in its slot. Refused until the goal can be claimed; a goal
/// that is active in no slot is reported.
class ClaimGoalPlayerEvent : public GrantRewardPlayerEvent {
 public:
  using GrantRewardPlayerEvent::GrantRewardPlayerEvent;

  std::shared_ptr<Stage> stage;
  std::shared_ptr<Goal> goal;

  void Initialize(std::shared_ptr<Stage> owner, std::shared_ptr<Goal> claimed);
  EventTypes dispatchAs() const override { return kDispatchAs<ClaimGoalPlayerEvent>; }
  void OnReturnToPool() override;

 protected:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;

 private:
  /// Reports a goal that is active in no slot.
  [[nodiscard]] std::optional<std::size_t> GetSlotIndexForGoal() const;
};

}  // namespace qf::cranwork
