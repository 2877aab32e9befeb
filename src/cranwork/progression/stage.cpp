/*
 * Runs a stage from its record and its saved progress. The constructor loads generators and goals,
 * `Initialize` starts them, and each accepted claim moves one slot along its sequence. The saved
 * index of a slot is both its count of claimed goals and the position of its active goal, so
 * activation, the completed total and ascension all read the same numbers. `Cleanup` empties the
 * goal lists, which `ClaimGoal` uses to notice that the stage ended during its event.
 */
#include "cranwork/progression/stage.h"

#include <algorithm>
#include <numeric>

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/loader_service.h"

namespace qf::cranwork {
namespace {

// Empty entries match nothing, so lists with gaps can be searched. The predicate holds only a view
// of `id`, which must outlive it.
auto HasId(std::string_view id) {
  return [id](const auto& entity) { return entity && entity->staticDataId() == id; };
}

}  // namespace

void StageData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_startCurrencyAmount", _startCurrencyAmount);
  f("_startCurrencyId", _startCurrencyId);
  f("_generatorEntityIds", _generatorEntityIds);
  f("_goalDataSequences", _goalDataSequences);
  f("_numberOfGoalsRequired", _numberOfGoalsRequired);
  f("_ascensionRewardId", _ascensionRewardId);
}

std::shared_ptr<IEntityController> StageData::Create(DependencyContainer& container) const {
  return std::make_shared<Stage>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> StageData::CreateSavedData(const std::string& savedId,
                                                       DependencyContainer& container) const {
  return std::make_shared<StageSavedData>(savedId, container, _goalDataSequences.size());
}

// Adds up the claims of all slots: indices 2, 0 and 1 make 3 completed goals. Summing as double
// keeps large saved values from overflowing an int before the cast.
int StageSavedData::GetNumberOfCompletedGoals() const {
  return ClampCast<int>(std::accumulate(_activeGoalIndices.begin(), _activeGoalIndices.end(), 0.0));
}

void StageSavedData::ClaimGoal(std::size_t slot) {
  // `at` throws for a slot outside the record, before anything is saved.
  ++_activeGoalIndices.at(slot);
  Save();
}

void StageSavedData::Ascend() {
  Clear();
  Delete();
}

void StageSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_hasStarted", _hasStarted);
  f("_activeGoalIndices", _activeGoalIndices);
  // The record decides the number of slots. With three slots and two saved indices, the third
  // starts at 0; surplus indices are cut off. `ActivateGoalInSlot` relies on this when it indexes
  // by slot.
  if (f.reading()) _activeGoalIndices.resize(_slotCount);
}

void StageSavedData::Reset() {
  Clear();
  Save();
}

void StageSavedData::Clear() {
  _hasStarted = false;
  _activeGoalIndices.assign(_slotCount, 0);
}

// Members are initialized in the order of their declaration, so `_data` is set before
// `_activeGoals` and `_savedData` read it. The base class takes the id before `data` is moved
// from.
Stage::Stage(std::shared_ptr<const StageData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _data(std::move(data)),
      _activeGoals(_data->_goalDataSequences.size()),
      _savedData(RequireSavedData<StageSavedData>(*_data, container)) {
  auto& loader = container.Resolve<ILoaderService>();
  for (const std::string& id : _data->_generatorEntityIds) {
    // A generator that fails to load is left out without a gap, since generators are found by id
    // and not by position.
    if (auto generator = loader.LoadEntity<GeneratorEntity, GeneratorEntityData>(id)) {
      _generators.push_back(std::move(generator));
    }
  }
  for (const GoalDataSequence& sequence : _data->_goalDataSequences) {
    auto& goals = _goals.emplace_back();
    for (const std::string& id : sequence._goalIds) goals.push_back(loader.LoadEntity<Goal, GoalData>(id));
  }
}

std::shared_ptr<GeneratorEntity> Stage::GetGenerator(std::string_view id) const {
  if (const auto found = std::ranges::find_if(_generators, HasId(id)); found != _generators.end()) return *found;
  LogError("Generator id: {0} not found in Stage id: {1}", id, _data->id());
  return nullptr;
}

std::shared_ptr<Goal> Stage::GetGoal(std::string_view id) const {
  for (std::size_t slot = 0; slot < _goals.size(); ++slot) {
    if (std::ranges::any_of(_goals[slot], HasId(id))) return _activeGoals[slot];
  }
  return nullptr;
}

std::shared_ptr<Goal> Stage::GetActiveGoal(int slot) const {
  if (slot >= 0 && slot < numGoalSlots()) return _activeGoals[slot];
  LogError("Invalid Goal Slot index {0} passed to Stage id: {1}", slot, _data->id());
  return nullptr;
}

bool Stage::CanAscend() const { return _savedData->GetNumberOfCompletedGoals() >= _data->_numberOfGoalsRequired; }

void Stage::Initialize() {
  // Read before the event is sent, because applying it marks the stage as started.
  const bool wasNew = !_savedData->hasStarted();
  if (wasNew) _eventManager.SendFor<NewStagePlayerEvent>(this, SharedFrom(this));
  for (const auto& generator : _generators) generator->Initialize();
  for (std::size_t slot = 0; slot < _goals.size(); ++slot) ActivateGoalInSlot(slot);
  _eventManager.SendFor<StageInitializedEvent>(this, [&](StageInitializedEvent& event) {
    event.entity = SharedFrom(this);
    event.wasNew = wasNew;
  });
}

void Stage::ClaimGoal(const Goal& goal) {
  const std::size_t slot = std::ranges::find_if(_activeGoals, HasId(goal.instanceId())) - _activeGoals.begin();
  if (slot == _activeGoals.size()) return LogError("Invalid attempt to claim IGoal on Stage Id: {0}", _data->id());

  // A handler may end the stage.
  const auto self = SharedFrom(this);
  if (const Refused refused =
          _eventManager.SendFor<ClaimGoalPlayerEvent>(_activeGoals[slot], self, _activeGoals[slot])) {
    // Only `NotNow` is reported here; other refusals end the claim quietly.
    if (refused == Refusal::NotNow) LogError("Invalid attempt to claim IGoal on Stage Id: {0}", _data->id());
    return;
  }
  // `Cleanup` has run during the event, and there is no sequence left to index.
  if (_goals.empty()) return;

  // Activation reads the saved index again, so the slot moves on only if the claim has advanced
  // it.
  ActivateGoalInSlot(slot);
  // Equality, unlike the `>=` in `CanAscend`, limits this to the claim that reaches the number:
  // with 3 required, the third claim sends the event and the fourth does not.
  if (_savedData->GetNumberOfCompletedGoals() == _data->_numberOfGoalsRequired) {
    _eventManager.SendFor<AscensionAvailableEvent>(this, self);
  }
}

void Stage::ActivateGoalInSlot(std::size_t slot) {
  // The slot is emptied before the old goal is deactivated, and stays empty if no goal follows.
  if (const auto previous = std::exchange(_activeGoals[slot], nullptr)) previous->Deactivate();

  const int index = _savedData->activeGoalIndices()[slot];
  // A sequence of two goals is used up at index 2.
  if (index < 0 || index >= std::ssize(_goals[slot])) return;
  const auto goal = _activeGoals[slot] = _goals[slot][index];
  if (goal) goal->Activate();
}

void Stage::Cleanup(IEntityCache& entityCache) {
  // The list is taken out of the stage first, so `GetGenerator` finds none while they are being
  // cleaned up.
  for (const auto& generator : std::exchange(_generators, {})) generator->Cleanup(entityCache);
  for (auto& active : _activeGoals) {
    if (const auto goal = std::exchange(active, nullptr)) goal->Cleanup(entityCache);
  }
  // The other goals listen to nothing, and stay in the cache until the content is cleared.
  _goals.clear();
  EntityController::Cleanup(entityCache);
}

}  // namespace qf::cranwork
