/*
 * Holds what all goals share: the record, the saved progress and target, and the subscriptions
 * that feed them. Activate clears old listeners, gets a target fixed if none is saved, and then
 * lets the kind subscribe in OnActivate. Progress is not written here directly but sent as an
 * event, after which the goal rereads its saved record and stops listening once it can be claimed.
 */
#include "cranwork/progression/goal.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {

void GoalData::Validate() const {
  if (_amount > 0) return;
  CranworkLog::LogException(InvalidGoalDataException(*this, "Invalid amount for " + TypeName(typeid(*this))));
}

void GoalData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_amount", _amount);
  f("_rewardId", _rewardId);
}

std::shared_ptr<IEntityController> GoalData::Create(DependencyContainer& container) const {
  auto goal = CreateGoal(container);
  if (_amount <= 0) {
    const IEntityController& created = *goal;
    LogError("[{0}][id: {1}]: the amount from the goal data must be greater or equal 0", TypeName(typeid(created)),
             created.staticDataId());
  }
  return goal;
}

std::shared_ptr<ISavedData> GoalData::CreateSavedData(const std::string& savedId,
                                                      DependencyContainer& container) const {
  return std::make_shared<GoalSavedData>(savedId, container);
}

// Progress of 30 towards 120 gives 0.25, and 150 gives 1. A target of 0 counts as complete, which
// also avoids dividing by it.
float GoalSavedData::normalizedProgress() const {
  return _targetProgression == 0 ? 1 : static_cast<float>(Clamp01(_progression / _targetProgression));
}

void GoalSavedData::SetProgression(double value) {
  if (value <= 0) CranworkLog::LogWarning("Attempting to set goal progression with value less than 0, was {0}.", value);
  SetAndSave(_progression, ClampFinite(value));
}

void GoalSavedData::SetTargetProgression(double value) {
  if (value <= 0) {
    CranworkLog::LogWarning("Attempting to set goal target progression with value less than 0, was {0}.", value);
  }
  SetAndSave(_targetProgression, ClampFinite(value));
}

void GoalSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_progression", _progression);
  f("_targetProgression", _targetProgression);
  f("_rewardSeed", _rewardSeed);
}

void GoalSavedData::Reset() {
  _progression = _targetProgression = 0;
  _rewardSeed = 0;
  Save();
}

Goal::Goal(const GoalData& data, DependencyContainer& container)
    : EntityController(data.id()),
      _eventManager(container.Resolve<IEventManager>()),
      _entityCache(container.Resolve<IEntityCache>()),
      _data(SharedFrom(&data)),
      _savedData(RequireSavedData<GoalSavedData>(data, container)) {}

void Goal::Activate() {
  // Without this, activating a goal twice would count each event twice.
  CleanupSubscriptions();
  // Handling this event is what stores the target, which is why the saved value is read again on
  // the next line. A goal restored with a target skips it and keeps its progress.
  if (_savedData->targetProgression() <= 0) _eventManager.SendFor<CreateGoalPlayerEvent>(this, SharedFrom(this));
  if (_savedData->targetProgression() == 0) {
    CranworkLog::LogWarning("Requirements for newly activated goal <b>{0}</b> already satisfied", instanceId());
  }
  // Comes after the target is fixed, because OnActivate may send progress, and against a target of
  // 0 any progress would look complete and end the listening.
  OnActivate();
}

// Resetting the target to 0 makes the next activation fix a new one.
void Goal::Deactivate() {
  CleanupSubscriptions();
  _savedData->Reset();
}

void Goal::Cleanup(IEntityCache& entityCache) {
  CleanupSubscriptions();
  EntityController::Cleanup(entityCache);
}

void Goal::UnsubscribeEventListener(const IEntityController& target) {
  // Compares addresses and removes all entries for that entity. Entries without a target are never
  // matched.
  std::erase_if(_targets, [&](const Target& watched) { return watched.entity.get() == &target; });
}

void Goal::CleanupSubscriptions() { _targets.clear(); }

template <class E>
void Goal::SendProgress(double progression) {
  if (progression <= 0) return;
  // A handler may end the stage, which lets go of this goal.
  const auto self = SharedFrom(this);
  _eventManager.SendFor<E>(this, self, progression);
  // Checked only after the event has been handled: at 4 of 5, a gain of 1 makes the goal claimable
  // and its listeners go.
  if (canClaim()) CleanupSubscriptions();
}

void Goal::ProgressGoal(double progression) { SendProgress<ProgressGoalPlayerEvent>(progression); }

void Goal::SetProgressGoal(double progression) { SendProgress<SetGoalProgressPlayerEvent>(progression); }

void Goal::ReportInvalidData(const std::string& message) const {
  LogError("[{0}][id: {1}]: {2}", TypeName(typeid(*this)), staticDataId(), message);
}

}  // namespace qf::cranwork
