#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/ordered_map.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class EventSettings;
class IEntityCache;
class IEventManager;
class ILoaderService;
class ITimerService;
class IVessaEventListener;
class ProjectionService;

/// Owns the event settings. While a live event is played, it keeps projecting when each open milestone will be
/// completed, so that those which production reaches while the player is elsewhere count for the rewards.
class EventContentService : public IService, public ITimerListener {
 public:
  static constexpr Millis SERIALIZATION_INTERVAL_MILLISECONDS = 15'000;

  EventContentService(IEventManager& eventManager, IEntityCache& entityCache, ILoaderService& loaderService,
                      ProjectionService& projectionService, ITimerService& timerService, IVessaEventListener& engine);

  void Load() override;
  void Cleanup() override;

  /// Whether the content being played is a live event.
  [[nodiscard]] bool isEventContent() const { return _eventSettingsLookup.contains(_currentContentId); }

  /// Replaces the settings of the same event. Throws `DataException` when they name no event content.
  void RegisterEventSettings(std::shared_ptr<EventSettings> settings);
  [[nodiscard]] std::vector<std::shared_ptr<EventSettings>> GetAllEventSettings() const;
  [[nodiscard]] std::shared_ptr<EventSettings> GetEventSettings(std::string_view eventContentId) const;

  /// These two are about claiming in the content being played. A claim that is refused is reported.
  [[nodiscard]] bool CanClaimRewards(std::string_view eventContentId) const;
  void ClaimRewards(std::string_view eventContentId);

  /// Projects the open milestones one after another, each from the time of the one before.
  void CalculateMilestoneCompletionTime();

  [[nodiscard]] TimerSubscription* timerSubscription() override { return &_timerSubscription; }
  void OnTimerEnded(std::int64_t) override { CalculateMilestoneCompletionTime(); }

 private:
  void StartProjecting();
  void StopProjecting();
  void ClearEventSettings();

  IEventManager& _eventManager;
  IEntityCache& _entityCache;
  ILoaderService& _loaderService;
  ProjectionService& _projectionService;
  ITimerService& _timerService;
  IVessaEventListener& _engine;
  OrderedMap<std::string, std::shared_ptr<EventSettings>> _eventSettingsLookup;
  std::string _currentContentId;
  TimerSubscription _timerSubscription{SERIALIZATION_INTERVAL_MILLISECONDS, /*loop=*/true};
  Subscription _pauses;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
