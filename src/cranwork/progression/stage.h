#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/modifier.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {

class GeneratorEntity;
class Goal;
class IEventManager;

struct StageData : StaticData, IEntityData, ISavedDataProvider {
  /// The start currency, if one is named, is set to this at the stage's first start.
  double _startCurrencyAmount = 0;
  std::string _startCurrencyId;
  std::vector<std::string> _generatorEntityIds;
  /// One for each goal slot.
  std::vector<GoalDataSequence> _goalDataSequences;
  int _numberOfGoalsRequired = 0;
  std::string _ascensionRewardId;

  StageData() { _isContentSpecific = true; }

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class StageSavedData : public BaseSavedData {
 public:
  StageSavedData(std::string savedId, const DependencyContainer& container, std::size_t slotCount)
      : BaseSavedData(std::move(savedId), container), _slotCount(slotCount), _activeGoalIndices(slotCount) {}

  [[nodiscard]] bool hasStarted() const { return _hasStarted; }
  /// For each slot, the goals claimed in it, which is also the position of its active goal.
  [[nodiscard]] const std::vector<int>& activeGoalIndices() const { return _activeGoalIndices; }
  [[nodiscard]] int GetNumberOfCompletedGoals() const;

  void BeginStage() { SetAndSave(_hasStarted, true); }
  void ClaimGoal(std::size_t slot);
  /// Starts afresh and deletes the file.
  void Ascend();

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  void Clear();

  /// From the stage's record, whatever the file holds.
  std::size_t _slotCount;
  bool _hasStarted = false;
  std::vector<int> _activeGoalIndices;
};

/// One level of a content: its generators, and slots that each work through a sequence of goals.
class Stage : public EntityController, public IModifiable {
 public:
  /// Loads every generator and goal, active or not.
  Stage(std::shared_ptr<const StageData> data, DependencyContainer& container);

  [[nodiscard]] const StageData& stageData() const { return *_data; }
  [[nodiscard]] StageSavedData& stageSavedData() const { return *_savedData; }
  [[nodiscard]] const std::vector<std::shared_ptr<GeneratorEntity>>& generatorEntities() const { return _generators; }
  /// One entry for each slot; none where the sequence is used up.
  [[nodiscard]] const std::vector<std::shared_ptr<Goal>>& activeGoals() const { return _activeGoals; }
  [[nodiscard]] int numGoalSlots() const { return static_cast<int>(_data->_goalDataSequences.size()); }

  [[nodiscard]] const std::string& modifiableId() const override { return _data->id(); }
  [[nodiscard]] ModifiableKind modifiableKind() const override { return ModifiableKind::Stage; }

  /// Reports an id that the stage does not have.
  [[nodiscard]] std::shared_ptr<GeneratorEntity> GetGenerator(std::string_view id) const;
  /// The goal that is active in the slot whose sequence holds `id`, which may be another goal, or none.
  [[nodiscard]] std::shared_ptr<Goal> GetGoal(std::string_view id) const;
  /// Reports a slot that the stage does not have.
  [[nodiscard]] std::shared_ptr<Goal> GetActiveGoal(int slot) const;
  [[nodiscard]] bool CanAscend() const;

  /// Starts the generators, fills the slots and sends `StageInitializedEvent`.
  virtual void Initialize();
  /// Grants the goal's reward and moves its slot on. Reports a goal that is not active here or not yet claimable.
  virtual void ClaimGoal(const Goal& goal);
  void Cleanup(IEntityCache& entityCache) override;

 private:
  void ActivateGoalInSlot(std::size_t slot);

  IEventManager& _eventManager;
  std::shared_ptr<const StageData> _data;
  std::vector<std::shared_ptr<GeneratorEntity>> _generators;
  /// A goal without a record keeps its place, empty, because the saved indices count it.
  std::vector<std::vector<std::shared_ptr<Goal>>> _goals;
  std::vector<std::shared_ptr<Goal>> _activeGoals;
  std::shared_ptr<StageSavedData> _savedData;
};

}  // namespace qf::cranwork
