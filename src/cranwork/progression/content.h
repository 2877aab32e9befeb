#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {

class CollectorEntity;
class IEventManager;
class Stage;

struct ContentData : StaticData, IEntityData, ISavedDataProvider {
  /// Granted once, at the content's first start.
  std::vector<CurrencyAmount> _startingCurrencyAmounts;
  /// In playing order.
  std::vector<std::string> _stageIds;
  std::vector<std::string> _collectorEntityIds;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

/// It is saved before every write pass, so `timeModified` is when the player was last active in the content.
class ContentSavedData : public BaseSavedData {
 public:
  /// `stageIds` are the content's: a saved stage must be one of them.
  ContentSavedData(std::string savedId, const DependencyContainer& container, std::vector<std::string> stageIds)
      : BaseSavedData(std::move(savedId), container), _container(container), _stageIds(std::move(stageIds)) {}

  [[nodiscard]] bool hasStarted() const { return _hasStarted; }
  void SetHasStarted(bool hasStarted) { SetAndSave(_hasStarted, hasStarted); }

  /// Empty while no stage has been chosen.
  [[nodiscard]] std::string currentStageId() const { return _currentStageId.value_or(""); }
  void SetCurrentStageId(std::string stageId);

  void Describe(Fields& f) override;
  void Reset() override;
  /// A stage that the content lacks, or an empty id, would start the player on a stage without its town. So would
  /// none in a content that has started while a stage past the first is under way: the content names none only after
  /// its last stage, which has set every stage but the first afresh.
  void CheckRead() const override;

 private:
  [[nodiscard]] bool IsStageUnderWay(const std::string& stageId) const;

  const DependencyContainer& _container;
  std::vector<std::string> _stageIds;
  bool _hasStarted = false;
  /// The file says null for none.
  std::optional<std::string> _currentStageId;
};

/// One playable game: the main game or a live event. It decides which stage is current, and the entry loads that.
class Content : public EntityController {
 public:
  Content(std::shared_ptr<const ContentData> data, DependencyContainer& container);

  [[nodiscard]] const ContentData& contentData() const { return *_data; }
  [[nodiscard]] ContentSavedData& contentSavedData() const { return *_savedData; }
  [[nodiscard]] const std::vector<std::shared_ptr<CollectorEntity>>& collectorEntities() const { return _collectors; }
  /// None between two stages.
  [[nodiscard]] const std::shared_ptr<Stage>& currentStage() const { return _currentStage; }

  /// The stage being played, else the saved one, else the first. A content without stages is reported.
  [[nodiscard]] std::string currentStageId() const;
  /// Empty after the last stage.
  [[nodiscard]] std::string nextStageId() const;
  /// -1 when the current stage is not one of this content's.
  [[nodiscard]] int currentStageIndex() const;

  /// Grants the starting currencies at a first start, starts the collectors and sends `ContentInitializedEvent`.
  virtual void Initialize();
  virtual void BeginStage(std::shared_ptr<Stage> stage);
  virtual void EndStage();
  /// Announces the ascension of the current stage, and ends it with a score of 0. `AdvanceStage` comes next.
  void BeginAscension();
  /// Grants the current stage's ascension reward and resets its saved state.
  void EndAscension(double ascensionScore);
  /// Ends the stage and makes the next one current. The last stage leads back to the first.
  void AdvanceStage();

  void Cleanup(IEntityCache& entityCache) override;

 protected:
  IEventManager& _eventManager;

 private:
  IEntityCache& _entityCache;
  std::shared_ptr<const ContentData> _data;
  std::vector<std::shared_ptr<CollectorEntity>> _collectors;
  std::shared_ptr<ContentSavedData> _savedData;
  std::shared_ptr<Stage> _currentStage;
};

}  // namespace qf::cranwork
