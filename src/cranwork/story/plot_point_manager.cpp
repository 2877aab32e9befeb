/*
 * Turns activation conditions into a queue of sequences to play. Selecting a stage and announcing
 * story data both lead to the same activation, which picks the stage's collections, loads what has
 * been completed and starts a condition for each activator that is left. A met condition queues
 * its sequence, the started event takes it out again, and the ended event saves it as completed.
 * `Load` must come first, since it resolves the provider and the event manager used by the rest.
 */
#include "cranwork/story/plot_point_manager.h"

#include <algorithm>

#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/story/activation_condition.h"
#include "cranwork/story/story_events.h"

namespace qf::cranwork {

void PlotPointManager::Load() {
  _dataProvider = &_dependencyContainer.Resolve<PlotPointDataProvider>();
  _eventManager = &_dependencyContainer.Resolve<IEventManager>();

  _lifetime += _eventManager->Subscribe<StageSelectedEvent>([this](const auto& e) { OnStageSelected(e.content()); });
  _lifetime += _eventManager->Subscribe<PlotPointDataAddedEvent>([this] {
    // The whole list is fetched again, so a second announcement replaces it rather than adding to
    // it.
    _sequenceCollections = _dataProvider->GetAllData<PlotPointSequenceCollectionData>();
    ActivateCurrentSequenceCollections();
  });
  _lifetime += _eventManager->Subscribe<AscensionCompletePlayerEvent>([this] { OnAscend(); });
  _lifetime += _eventManager->Subscribe<PlotPointSequenceStartedEvent>([this](const auto& event) {
    // Only the first match is removed: a sequence queued twice stays queued once. One that was
    // started without being queued changes nothing.
    const auto queued = std::ranges::find(_queuedSequences, event.sequenceData);
    if (queued != _queuedSequences.end()) _queuedSequences.erase(queued);
  });
  _lifetime += _eventManager->Subscribe<PlotPointSequenceEndedEvent>(
      [this](const auto& event) { OnPlotPointSequenceEnded(*event.sequenceData); });
  _lifetime += _eventManager->Subscribe<ClearContentPlayerEvent>([this] { OnContentCleared(); });
}

void PlotPointManager::Cleanup() {
  _lifetime.End();
  OnContentCleared();
  _stage = nullptr;
}

void PlotPointManager::QueueSequence(const Sequence& sequence) {
  _queuedSequences.push_back(sequence);
  _eventManager->Send<PlotPointSequenceQueuedEvent>(sequence);
}

PlotPointManager::Sequence PlotPointManager::GetNextSequence() const {
  return _queuedSequences.empty() ? nullptr : _queuedSequences.front();
}

std::string PlotPointManager::GetSavedId(const PlotPointSequenceCollectionData& collection) const {
  return collection.id();
}

void PlotPointManager::OnStageSelected(const std::shared_ptr<Content>& content) {
  _stage = content->currentStage();
  ActivateCurrentSequenceCollections();
}

void PlotPointManager::ActivateCurrentSequenceCollections() {
  // Data announced before a stage is selected waits in `_sequenceCollections`, and the selection
  // then activates it.
  if (!_stage) return;
  // Conditions left from an earlier activation would queue their sequences a second time.
  _activeCollections.clear();
  for (const auto& data : _sequenceCollections) {
    if (data->_associatedStageId != _stage->staticDataId()) continue;
    std::string savedId = GetSavedId(*data);
    // The id names the saved record, so an unfit one leaves out the whole collection, and none of
    // its activators is started.
    if (!IsSafePathComponent(savedId)) {
      LogError("'{0}' cannot name a saved record", savedId);
      continue;
    }

    ActiveCollection& collection = _activeCollections.emplace_back();
    collection.data = data;
    collection.savedData =
        std::make_shared<PlotPointSequenceCollectionSavedData>(std::move(savedId), _dependencyContainer);
    collection.savedData->Load();
    const auto& completed = collection.savedData->completedSequenceIds();
    for (const PlotPointActivatorData& activator : data->_activators) {
      // With sequences A and B listed and A completed, only B gets a condition.
      if (std::ranges::count(completed, activator._plotPointSequenceId) == 0) StartActivator(collection, activator);
    }
  }
}

void PlotPointManager::StartActivator(ActiveCollection& collection, const PlotPointActivatorData& activator) {
  const auto sequence = _dataProvider->GetData<PlotPointSequenceData>(activator._plotPointSequenceId);
  const auto& condition = collection.conditions.emplace_back(
      _dataProvider->GetData<IPlotPointActivationConditionData>(activator._plotPointActivationConditionId)
          ->CreateCondition());
  condition->Start(*_eventManager, _stage);
  // The callback holds a plain pointer to the condition, which `conditions` keeps alive.
  // `listening` is declared after `conditions` and is therefore destroyed before it.
  collection.listening += condition->onConditionMet().Subscribe([this, sequence, met = condition.get()] {
    met->Cleanup();
    QueueSequence(sequence);
  });
}

void PlotPointManager::OnPlotPointSequenceEnded(const PlotPointSequenceData& sequence) {
  for (const ActiveCollection& collection : _activeCollections) {
    // A sequence named by two active collections is saved in both; one that is in none leaves no
    // trace.
    if (!collection.data->Contains(sequence.id())) continue;
    collection.savedData->AddCompletedSequence(sequence.id());
    collection.savedData->Save();
  }
}

// The stage and `_sequenceCollections` are kept, so the next selection or announcement activates
// the collections anew. Sequences already queued stay queued.
void PlotPointManager::OnAscend() {
  for (const ActiveCollection& collection : _activeCollections) collection.savedData->Delete();
  _activeCollections.clear();
}

// Keeps the stage, so that data announced after a clear is activated for it without a new
// selection.
void PlotPointManager::OnContentCleared() {
  _activeCollections.clear();
  _sequenceCollections.clear();
  _queuedSequences.clear();
}

}  // namespace qf::cranwork
