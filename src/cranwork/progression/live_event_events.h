#pragma once

#include <memory>
#include <string>

#include "cranwork/progression/grant_reward_event.h"

namespace qf::cranwork {

class EventContent;
class EventSettings;
class Milestone;

struct LiveEventEvent : IEvent {
  std::string eventContentId;

  void Initialize(const std::string& id) { eventContentId = id; }
  void OnReturnToPool() override { eventContentId.clear(); }
};

struct EventStartedEvent final : LiveEventEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<EventStartedEvent>; }
};

struct EventEndedEvent final : LiveEventEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<EventEndedEvent>; }
};

/// Sent for the milestone, at its activation and at each gain.
struct MilestoneProgressEvent final : IEvent {
  std::shared_ptr<Milestone> milestone;
  double currentProgression = 0;
  double targetProgression = 0;
  double difference = 0;

  /// At most 1.
  [[nodiscard]] float progressionPercentage() const;

  EventTypes dispatchAs() const override { return kDispatchAs<MilestoneProgressEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

/// Moves the track on, and records the time in the event's settings.
class MilestoneCompletedPlayerEvent final : public IPlayerStateEvent {
 public:
  std::shared_ptr<EventContent> eventContent;
  std::shared_ptr<EventSettings> eventSettings;
  std::shared_ptr<Milestone> milestone;
  int milestoneIndex = 0;
  /// The progress beyond the milestone's target.
  double extraProgress = 0;

  void Initialize(std::shared_ptr<EventContent> content, std::shared_ptr<EventSettings> settings,
                  std::shared_ptr<Milestone> completed, int index, double extra);
  EventTypes dispatchAs() const override { return kDispatchAs<MilestoneCompletedPlayerEvent>; }
  void OnReturnToPool() override { *this = {}; }

 private:
  void Apply() override;
};

/// Grants the rewards of an event that has ended, and marks them claimed. Refused unless they can be claimed in the
/// content being played.
class ClaimEventRewardsPlayerEvent final : public GrantRewardPlayerEvent {
 public:
  using GrantRewardPlayerEvent::GrantRewardPlayerEvent;

  std::shared_ptr<EventSettings> eventSettings;
  /// The content being played.
  std::string contentId;

  void Initialize(std::shared_ptr<EventSettings> settings, std::string_view content) {
    eventSettings = std::move(settings);
    contentId = content;
  }
  EventTypes dispatchAs() const override { return kDispatchAs<ClaimEventRewardsPlayerEvent>; }
  void OnReturnToPool() override;

 protected:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;
};

}  // namespace qf::cranwork
