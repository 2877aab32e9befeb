/*
 * Moves a live event's track past a completed milestone, and pays out the rewards of an event.
 * Completion is written to both the content's saved data and the event's settings. A claim asks
 * the settings whether it is allowed and which rewards are due, then grants them and sets the
 * claimed mark as one step.
 */
#include "cranwork/progression/live_event_events.h"

#include <algorithm>

#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/milestone.h"

namespace qf::cranwork {

float MilestoneProgressEvent::progressionPercentage() const {
  // 25 of 100 gives 0.25 and 150 of 100 gives 1. With a target of 0 and no progress the division
  // is NaN, and `std::min` then returns its first argument, 1.
  return static_cast<float>(std::min(1.0, currentProgression / targetProgression));
}

void MilestoneCompletedPlayerEvent::Initialize(std::shared_ptr<EventContent> content,
                                               std::shared_ptr<EventSettings> settings,
                                               std::shared_ptr<Milestone> completed, int index, double extra) {
  eventContent = std::move(content);
  eventSettings = std::move(settings);
  milestone = std::move(completed);
  milestoneIndex = index;
  extraProgress = extra;
}

void MilestoneCompletedPlayerEvent::Apply() {
  eventContent->eventContentSavedData().CompleteMilestone();
  eventSettings->CompleteMilestone(milestone->staticDataId());
}

void ClaimEventRewardsPlayerEvent::OnReturnToPool() {
  GrantRewardPlayerEvent::OnReturnToPool();
  eventSettings = nullptr;
  contentId.clear();
}

Refused ClaimEventRewardsPlayerEvent::Check() const {
  return eventSettings->CanClaimRewards(contentId) ? Refused() : Refusal::NotNow;
}

void ClaimEventRewardsPlayerEvent::Apply() {
  AllOrNothing(_currencyManager, {&eventSettings->eventSettingsSavedData()}, [&] {
    // The grant and the mark belong in the same step: a grant without the mark could be claimed
    // again, and a mark without the grant would lose the rewards.
    GrantWithFreshSeed(eventSettings->GetRewardIds());
    eventSettings->eventSettingsSavedData().SetRewardsClaimed();
  });
}

}  // namespace qf::cranwork
