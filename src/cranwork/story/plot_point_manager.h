#pragma once

#include <deque>
#include <list>
#include <memory>

#include "base/lifetime.h"
#include "cranwork/runtime/service.h"
#include "cranwork/story/sequence_data.h"

namespace qf::cranwork {

class Content;
class PlotPointActivationCondition;
class Stage;

/// Decides which sequences are due, and keeps them in a queue until a player starts them. A stage's collections are
/// activated once the stage has been selected and the story's data has been announced, in either order.
class PlotPointManager : public IService {
 public:
  using Sequence = std::shared_ptr<PlotPointSequenceData>;

  explicit PlotPointManager(DependencyContainer& dependencyContainer) : _dependencyContainer(dependencyContainer) {}

  void Load() override;
  void Cleanup() override;

  [[nodiscard]] bool hasQueuedSequences() const { return !_queuedSequences.empty(); }
  /// Also when it is queued already.
  void QueueSequence(const Sequence& sequence);
  /// The oldest, which stays queued until it is started. None when nothing is.
  [[nodiscard]] Sequence GetNextSequence() const;

 protected:
  /// A collection of the current stage, with what it has only while that stage is played.
  struct ActiveCollection {
    std::shared_ptr<const PlotPointSequenceCollectionData> data;
    std::shared_ptr<PlotPointSequenceCollectionSavedData> savedData;
    std::vector<std::shared_ptr<PlotPointActivationCondition>> conditions;
    Lifetime listening;
  };

  [[nodiscard]] DependencyContainer& dependencyContainer() const { return _dependencyContainer; }
  [[nodiscard]] const std::list<ActiveCollection>& activeCollections() const { return _activeCollections; }

  [[nodiscard]] virtual std::string GetSavedId(const PlotPointSequenceCollectionData& collection) const;
  virtual void OnStageSelected(const std::shared_ptr<Content>& content);
  virtual void OnPlotPointSequenceEnded(const PlotPointSequenceData& sequence);

 private:
  void ActivateCurrentSequenceCollections();
  void StartActivator(ActiveCollection& collection, const PlotPointActivatorData& activator);
  void OnAscend();
  void OnContentCleared();

  DependencyContainer& _dependencyContainer;
  PlotPointDataProvider* _dataProvider = nullptr;
  IEventManager* _eventManager = nullptr;
  std::vector<std::shared_ptr<PlotPointSequenceCollectionData>> _sequenceCollections;
  std::list<ActiveCollection> _activeCollections;
  std::shared_ptr<Stage> _stage;
  std::deque<Sequence> _queuedSequences;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
