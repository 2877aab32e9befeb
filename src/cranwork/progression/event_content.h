#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cranwork/progression/content.h"

namespace qf::cranwork {

class EventSettings;
class Milestone;

struct EventContentData : ContentData {
  /// The track, in order.
  std::vector<std::string> _milestoneDataIds;

  void Describe(Fields& f) override;
  /// Throws `DataNotFoundException` when no event settings name this content.
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class EventContentSavedData : public ContentSavedData {
 public:
  using ContentSavedData::ContentSavedData;

  /// The milestones completed, which is also the position of the active one.
  [[nodiscard]] int milestoneIndex() const { return _milestoneIndex; }
  void CompleteMilestone() { SetAndSave(_milestoneIndex, _milestoneIndex + 1); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  int _milestoneIndex = 0;
};

/// A live event as it is played: a content with a track of milestones, of which one at a time counts.
class EventContent : public Content {
 public:
  EventContent(const std::shared_ptr<const EventContentData>& data, DependencyContainer& container);

  [[nodiscard]] const EventContentData& eventContentData() const;
  [[nodiscard]] EventContentSavedData& eventContentSavedData() const;
  [[nodiscard]] EventSettings& eventSettings() const { return *_eventSettings; }
  [[nodiscard]] const std::vector<std::shared_ptr<Milestone>>& milestones() const { return _milestones; }
  /// Those not yet completed.
  [[nodiscard]] std::span<const std::shared_ptr<Milestone>> openMilestones() const;
  /// None between stages, after the last milestone, and for the rest of the stage in which the event ends.
  [[nodiscard]] const std::shared_ptr<Milestone>& activeMilestone() const { return _activeMilestone; }

  void Initialize() override;
  void BeginStage(std::shared_ptr<Stage> stage) override;
  void EndStage() override;

 private:
  [[nodiscard]] std::shared_ptr<Milestone> FirstOpenMilestone() const;
  void UpdateActiveMilestone(double initialProgress);
  void OnMilestoneProgress();
  void CompleteActiveMilestone();
  void CleanupActiveMilestone();

  std::vector<std::shared_ptr<Milestone>> _milestones;
  std::shared_ptr<EventSettings> _eventSettings;
  std::shared_ptr<Milestone> _activeMilestone;
  Subscription _milestoneProgress;
  Lifetime _stageLifetime;
};

}  // namespace qf::cranwork
