#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/event.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/timer_subscription.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {

class IEventManager;

struct EventSettingsData : StaticData, IEntityData, ISavedDataProvider {
  std::string _eventContentId;
  /// The content in which the rewards can be claimed, usually the main game.
  std::string _claimInContentId;
  std::vector<MilestoneRewardPair> _milestoneRewards;
  float _eventDurationInSeconds = 0;

  [[nodiscard]] Millis eventDurationInMilliseconds() const {
    return TimerUtil::SecondsToMilliseconds(_eventDurationInSeconds);
  }

  /// Throws `DataNotFoundException` for a milestone that is not mapped.
  [[nodiscard]] const std::string& GetMappedRewardId(std::string_view milestoneId) const;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class EventSettingsSavedData : public BaseSavedData {
 public:
  EventSettingsSavedData(std::string savedId, const DependencyContainer& container,
                         std::span<const MilestoneRewardPair> milestones);

  /// A time in the future is a projection.
  [[nodiscard]] const std::vector<MilestoneCompletionInfo>& milestoneCompletionInfo() const {
    return _milestoneCompletionInfo;
  }

  [[nodiscard]] Millis timeStartedInMilliseconds() const { return _timeStartedInMilliseconds; }
  [[nodiscard]] Millis timeCompletedInMilliseconds() const { return _timeCompletedInMilliseconds; }
  [[nodiscard]] bool isComplete() const { return _timeCompletedInMilliseconds > 0; }
  [[nodiscard]] bool areRewardsClaimed() const { return _areRewardsClaimed; }

  /// Overwrites an earlier time. Does nothing for a milestone without an entry.
  void CompleteMilestone(std::string_view milestoneId, Millis time);
  void StartEvent(Millis time) { SetAndSave(_timeStartedInMilliseconds, time); }
  void EndEvent(Millis time) { SetAndSave(_timeCompletedInMilliseconds, time); }
  void SetRewardsClaimed() { SetAndSave(_areRewardsClaimed, true); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  std::vector<MilestoneCompletionInfo> _milestoneCompletionInfo;
  bool _areRewardsClaimed = false;
  Millis _timeStartedInMilliseconds = 0;
  Millis _timeCompletedInMilliseconds = 0;
};

/// The timing and the results of one live event. It runs whichever content is being played.
class EventSettings : public EntityController, public ITimerListener {
 public:
  EventSettings(std::shared_ptr<const EventSettingsData> data, DependencyContainer& container);

  [[nodiscard]] const EventSettingsData& eventSettingsData() const { return *_data; }
  [[nodiscard]] EventSettingsSavedData& eventSettingsSavedData() const { return *_savedData; }
  /// Started and not ended.
  [[nodiscard]] bool isActive() const;

  /// An event that has ended stays ended until its saved record is reset.
  virtual void StartEvent(Millis time);
  virtual void EndEvent(Millis time);

  /// Whether a reward is mapped to the milestone. The next two report one that has none.
  [[nodiscard]] bool CanCompleteMilestone(std::string_view milestoneId) const;
  void CompleteMilestone(std::string_view milestoneId);
  void SetMilestoneCompletionTime(std::string_view milestoneId, Millis time);
  [[nodiscard]] const MilestoneCompletionInfo* GetMilestoneCompletionInfo(std::string_view milestoneId) const;

  /// The rewards of the milestones that were completed by the end of the event.
  [[nodiscard]] std::vector<std::string> GetRewardIds() const;
  [[nodiscard]] bool CanClaimRewards(std::string_view contentId) const;
  /// Answers the claim's refusal.
  Refused ClaimRewards(std::string_view contentId);

  [[nodiscard]] TimerSubscription* timerSubscription() override;
  void OnTimerEnded(std::int64_t count) override;
  void Cleanup(IEntityCache& entityCache) override;

 private:
  void SubscribeTimer();

  IEventManager& _eventManager;
  ITimerService& _timerService;
  std::shared_ptr<const EventSettingsData> _data;
  std::shared_ptr<EventSettingsSavedData> _savedData;
  std::optional<TimerSubscription> _timerSubscription;
};

}  // namespace qf::cranwork
