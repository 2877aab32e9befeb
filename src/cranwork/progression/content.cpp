/*
 * Runs one content from its first start through its stages to its cleanup, and checks the saved
 * record of where the player is. A stage is current from `BeginStage` to `EndStage`; outside that
 * span the saved id stands in for it. Granting, resetting and choosing the next stage are left to
 * events, so the order in which they are sent around changes to `_currentStage` matters.
 */
#include "cranwork/progression/content.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/collector.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {

void ContentData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_startingCurrencyAmounts", _startingCurrencyAmounts);
  f("_stageIds", _stageIds);
  f("_collectorEntityIds", _collectorEntityIds);
}

std::shared_ptr<IEntityController> ContentData::Create(DependencyContainer& container) const {
  return std::make_shared<Content>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> ContentData::CreateSavedData(const std::string& savedId,
                                                         DependencyContainer& container) const {
  return std::make_shared<ContentSavedData>(savedId, container, _stageIds);
}

void ContentSavedData::SetCurrentStageId(std::string stageId) {
  // An empty id becomes none, which `CheckRead` can accept, whereas it refuses an empty string in
  // a content that has stages.
  SetAndSave(_currentStageId, stageId.empty() ? std::nullopt : std::optional(std::move(stageId)));
}

void ContentSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_hasStarted", _hasStarted);
  f("_currentStageId", _currentStageId);
}

void ContentSavedData::CheckRead() const {
  if (!_currentStageId) {
    // None is normal before the first start. The size test also keeps `begin() + 1` below within
    // the vector.
    if (!_hasStarted || _stageIds.size() < 2) return;
    // The search skips the first stage, which may be under way while none is saved. With stages A,
    // B and C, the record is refused once B or C has started.
    const auto past = std::ranges::find_if(_stageIds.begin() + 1, _stageIds.end(),
                                           [this](const std::string& id) { return IsStageUnderWay(id); });
    if (past != _stageIds.end()) {
      throw JsonError(Format("The saved stage is none, while the stage {0} is under way", *past));
    }
    return;
  }
  // Without stages only an empty id passes; any other falls through to the search, which finds
  // nothing and throws.
  if (_stageIds.empty() && !_currentStageId->empty()) return;
  if (std::ranges::find(_stageIds, *_currentStageId) == _stageIds.end()) {
    throw JsonError(Format("The saved stage {0} is not one of the content's", Json(*_currentStageId).Dump()));
  }
}

// Answers false when a manager, the stage's data or its record cannot be had, so a missing piece
// never makes `CheckRead` refuse the file.
bool ContentSavedData::IsStageUnderWay(const std::string& stageId) const {
  const auto* staticData = _container.TryResolve<IStaticDataManager>();
  auto* savedData = _container.TryResolve<ISavedDataManager>();
  const auto stage = staticData ? staticData->GetData<StageData>(stageId) : nullptr;
  if (!stage || !savedData) return false;
  const auto record = savedData->GetSavedData<StageSavedData>(stage->id(), *stage);
  return record && record->hasStarted();
}

void ContentSavedData::Reset() {
  _hasStarted = false;
  _currentStageId.reset();
  Save();
}

// The order matters: the base class reads `data->id()` before `data` is moved from, and the
// collectors and saved record then read `_data`. Members are initialized in the order of their
// declaration, so `_data` must stay declared above those two.
Content::Content(std::shared_ptr<const ContentData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _entityCache(container.Resolve<IEntityCache>()),
      _data(std::move(data)),
      _collectors(container.Resolve<ILoaderService>().LoadAllEntities<CollectorEntity, CollectorEntityData>(
          _data->_collectorEntityIds)),
      _savedData(RequireSavedData<ContentSavedData>(*_data, container)) {}

std::string Content::currentStageId() const {
  if (_currentStage) return _currentStage->staticDataId();
  if (auto saved = _savedData->currentStageId(); !saved.empty()) return saved;
  if (!_data->_stageIds.empty()) return _data->_stageIds.front();
  LogError("This contentData <b>{0}</b> contains no stageIds.", _data->id());
  return {};
}

std::string Content::nextStageId() const {
  const auto& ids = _data->_stageIds;
  const int index = currentStageIndex();
  // An index of -1 also gives an empty id, so a current stage that is not in the list looks the
  // same as the last one. Of three stages, index 1 gives the third and index 2 gives none.
  return index >= 0 && index + 1 < std::ssize(ids) ? ids[index + 1] : std::string();
}

int Content::currentStageIndex() const {
  const auto& ids = _data->_stageIds;
  const auto found = std::ranges::find(ids, currentStageId());
  return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

void Content::Initialize() {
  // Comes first, so that the starting currencies are granted before the collectors start. The
  // event sets `hasStarted` itself, which keeps a later call from sending it again.
  if (!_savedData->hasStarted()) _eventManager.SendFor<NewContentPlayerEvent>(this, SharedFrom(this));
  for (const auto& collector : _collectors) collector->Initialize();
  _eventManager.Send<ContentInitializedEvent>(SharedFrom(this));
}

void Content::BeginStage(std::shared_ptr<Stage> stage) {
  // Set before the event, so that a handler asking the content for its stage gets the new one. The
  // stage it replaces is not cleaned up here; that takes an `EndStage` beforehand.
  _currentStage = stage;
  _eventManager.SendFor<StageSelectedEvent>(stage, SharedFrom(this));
  stage->Initialize();
}

void Content::EndStage() {
  // The local copy keeps the stage alive through its cleanup, during which it is still the current
  // one. Without a stage this does nothing, so ending twice does no harm.
  if (const auto stage = _currentStage) stage->Cleanup(_entityCache);
  _currentStage = nullptr;
}

void Content::BeginAscension() {
  _eventManager.SendFor<AscensionStartEvent>(this, SharedFrom(this));
  EndAscension(0);
}

void Content::EndAscension(double ascensionScore) {
  // The event reads the stage's data without a null check, so it must not be sent without one.
  if (!_currentStage) {
    return LogError("Content {0} has no stage to ascend.", _data->id());
  }
  _eventManager.SendFor<AscensionCompletePlayerEvent>(_currentStage, SharedFrom(this), ascensionScore);
}

void Content::AdvanceStage() {
  // Ends the stage before the event, so during it `currentStageId()` answers from the saved record
  // and not from the stage just left.
  EndStage();
  _eventManager.Send<AdvanceStagePlayerEvent>(SharedFrom(this));
}

void Content::Cleanup(IEntityCache& entityCache) {
  EndStage();
  // Emptying the member before the loop means that a second cleanup finds no collectors, while the
  // exchanged vector keeps them alive until the loop is done.
  for (const auto& collector : std::exchange(_collectors, {})) collector->Cleanup(entityCache);
  EntityController::Cleanup(entityCache);
}

}  // namespace qf::cranwork
