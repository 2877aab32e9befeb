#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class Goal;

/// The base of every goal's record. A kind adds its fields after these, and makes its own `Goal` in `CreateGoal`.
struct GoalData : StaticData, IEntityData, ISavedDataProvider {
  /// The target, for most kinds; for some, a number from which the target follows.
  double _amount = 0;
  std::string _rewardId;

  GoalData() { _isContentSpecific = true; }

  /// For a record made in code: reports values that cannot work.
  virtual void Validate() const;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const final;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;

 protected:
  [[nodiscard]] virtual std::shared_ptr<Goal> CreateGoal(DependencyContainer& container) const = 0;
};

class GoalSavedData : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] double progression() const { return _progression; }
  /// Fixed at the goal's first activation, and 0 until then.
  [[nodiscard]] double targetProgression() const { return _targetProgression; }
  [[nodiscard]] bool canClaim() const { return _progression >= _targetProgression; }
  [[nodiscard]] float normalizedProgress() const;
  /// The seed of the reward's one roll, which its claim grants; drawn with the target.
  [[nodiscard]] std::int32_t rewardSeed() const { return _rewardSeed; }

  void Progress(double value) { SetProgression(_progression + value); }
  /// These two warn of a value that is not above 0, and store it.
  void SetProgression(double value);
  void SetTargetProgression(double value);
  void SetRewardSeed(std::int32_t seed) { SetAndSave(_rewardSeed, seed); }
  void Claim() { Reset(); }
  void Ascend() { Reset(); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  double _progression = 0;
  double _targetProgression = 0;
  /// Absent from records written before it, which then roll with 0.
  std::int32_t _rewardSeed = 0;
};

/// One task of a stage. While it is the active goal of its slot, it counts progress from the events it listens to.
///
///     class CollectTrunkGoal final : public Goal {
///       using Goal::Goal;
///       void OnActivate() override {
///         SubscribeEventListener<OpenTimerTrunkPlayerEvent>(nullptr, [this] { ProgressGoal(1); });
///       }
///     };
class Goal : public EntityController {
 public:
  Goal(const GoalData& data, DependencyContainer& container);

  [[nodiscard]] const GoalData& goalData() const { return *_data; }
  [[nodiscard]] GoalSavedData& goalSavedData() const { return *_savedData; }
  [[nodiscard]] double currentProgression() const { return _savedData->progression(); }
  /// What the first activation stores as the target.
  [[nodiscard]] virtual double targetProgression() const { return _data->_amount; }
  [[nodiscard]] float normalizedProgress() const { return _savedData->normalizedProgress(); }
  [[nodiscard]] bool canClaim() const { return _savedData->canClaim(); }

  /// Fixes the target unless one is saved, and starts listening.
  void Activate();
  /// Stops listening, and resets progress and target.
  void Deactivate();
  void Cleanup(IEntityCache& entityCache) override;

 protected:
  /// The kind's part of an activation: it subscribes, and may set the progress from the state of the world.
  virtual void OnActivate() = 0;

  /// The goal's record, as the kind that made this goal.
  template <class Data>
  [[nodiscard]] const Data& dataAs() const {
    return static_cast<const Data&>(*_data);
  }

  /// For a target that depends on the state of the world, and so is computed only until it has been fixed.
  template <class Compute>
  [[nodiscard]] double SavedTargetOr(Compute compute) const {
    return _savedData->targetProgression() > 0 ? _savedData->targetProgression() : compute();
  }

  /// Listens to the events sent for `target`, or to all when there is none, until the goal is complete or left.
  template <class E, class Callback>
  void SubscribeEventListener(std::shared_ptr<const IEntityController> target, Callback handler) {
    Subscription subscription = _eventManager.Subscribe<E>(std::move(handler), target);
    _targets.push_back({std::move(target), std::move(subscription)});
  }

  /// Keeps a subscription to something other than the bus for as long.
  void KeepSubscription(Subscription subscription) { _targets.push_back({nullptr, std::move(subscription)}); }
  void UnsubscribeEventListener(const IEntityController& target);
  virtual void CleanupSubscriptions();

  /// These two ignore a value that is not above 0.
  void ProgressGoal(double progression);
  void SetProgressGoal(double progression);

  /// Reports an `InvalidGoalDataException` about this goal, which then carries on.
  void ReportInvalidData(const std::string& message) const;

  IEventManager& _eventManager;
  IEntityCache& _entityCache;

 private:
  struct Target {
    /// Held so that no other entity can come to have its address.
    std::shared_ptr<const IEntityController> entity;
    Subscription subscription;
  };

  template <class E>
  void SendProgress(double progression);

  std::shared_ptr<const GoalData> _data;
  std::shared_ptr<GoalSavedData> _savedData;
  std::vector<Target> _targets;
};

}  // namespace qf::cranwork
