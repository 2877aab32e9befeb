/*
 * Runs a live event's milestone track on top of the ordinary content, keeping at most one
 * milestone active. The saved milestone index decides which one is open, and StageInitializedEvent
 * activates it. Its progress events lead to completion, which sends MilestoneCompletedPlayerEvent
 * and then activates the next open milestone, possibly with the surplus. Ending the stage, ending
 * the event or clearing the content deactivates it.
 */
#include "cranwork/progression/event_content.h"

#include "base/log.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

void EventContentData::Describe(Fields& f) {
  ContentData::Describe(f);
  f("_milestoneDataIds", _milestoneDataIds);
}

std::shared_ptr<IEntityController> EventContentData::Create(DependencyContainer& container) const {
  return std::make_shared<EventContent>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> EventContentData::CreateSavedData(const std::string& savedId,
                                                              DependencyContainer& container) const {
  return std::make_shared<EventContentSavedData>(savedId, container, _stageIds);
}

void EventContentSavedData::Describe(Fields& f) {
  ContentSavedData::Describe(f);
  f("_milestoneIndex", _milestoneIndex);
}

// The index goes back to 0 before the base reset runs, so whatever the base does with the record
// already sees the track at its start.
void EventContentSavedData::Reset() {
  _milestoneIndex = 0;
  ContentSavedData::Reset();
}

// The service must already have the event settings registered when the content is built. The check
// below lets eventSettings() dereference its pointer without testing it.
EventContent::EventContent(const std::shared_ptr<const EventContentData>& data, DependencyContainer& container)
    : Content(data, container),
      _milestones(
          container.Resolve<ILoaderService>().LoadAllEntities<Milestone, MilestoneData>(data->_milestoneDataIds)),
      _eventSettings(container.Resolve<EventContentService>().GetEventSettings(data->id())) {
  if (!_eventSettings) {
    throw DataNotFoundException(
        Format("IEventSettings associated with IEventContent id {0} cannot be found.", data->id()));
  }
}

const EventContentData& EventContent::eventContentData() const {
  return static_cast<const EventContentData&>(contentData());
}

EventContentSavedData& EventContent::eventContentSavedData() const {
  return dynamic_cast<EventContentSavedData&>(contentSavedData());
}

// Returns a view into _milestones starting at the saved index. With five milestones, index 2 gives
// the last three; index 5, the finished track, gives an empty view, as does any index out of
// range. The view must not outlive the content.
std::span<const std::shared_ptr<Milestone>> EventContent::openMilestones() const {
  const int index = eventContentSavedData().milestoneIndex();
  if (index < 0 || index >= std::ssize(_milestones)) return {};
  return std::span(_milestones).subspan(index);
}

void EventContent::Initialize() {
  Content::Initialize();
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { CleanupActiveMilestone(); });
}

void EventContent::BeginStage(std::shared_ptr<Stage> stage) {
  // Both listeners are in place before the base begins the stage, so a StageInitializedEvent sent
  // during that call is not missed.
  _stageLifetime += _eventManager.Subscribe<StageInitializedEvent>([this] { UpdateActiveMilestone(0); });
  _stageLifetime += _eventManager.Subscribe<EventEndedEvent>([this](const EventEndedEvent& event) {
    if (event.eventContentId == instanceId()) CleanupActiveMilestone();
  });
  Content::BeginStage(std::move(stage));
}

void EventContent::EndStage() {
  // The stage listeners end first, so nothing sent during the rest of the teardown can activate a
  // milestone through them.
  _stageLifetime.End();
  CleanupActiveMilestone();
  Content::EndStage();
}

std::shared_ptr<Milestone> EventContent::FirstOpenMilestone() const {
  const auto open = openMilestones();
  return open.empty() ? nullptr : open.front();
}

void EventContent::UpdateActiveMilestone(double initialProgress) {
  const auto milestone = FirstOpenMilestone();
  // Leaves a milestone that is already active untouched, so a repeated call does not restart its
  // progress.
  if (milestone == _activeMilestone) return;
  CleanupActiveMilestone();
  if (!milestone) return;

  // The field and the subscription must be set before Activate, because activation announces
  // progress and OnMilestoneProgress reads _activeMilestone.
  _activeMilestone = milestone;
  _milestoneProgress = _eventManager.Subscribe<MilestoneProgressEvent>([this] { OnMilestoneProgress(); }, milestone);
  milestone->Activate(initialProgress);
}

void EventContent::OnMilestoneProgress() {
  if (!_activeMilestone->canClaim()) return;
  const std::string& id = _activeMilestone->staticDataId();
  if (_eventSettings->CanCompleteMilestone(id)) return CompleteActiveMilestone();
  LogError("Could not complete Milestone {0}", id);
}

void EventContent::CompleteActiveMilestone() {
  // A gain made by a handler of the completion must not complete the milestone a second time.
  _milestoneProgress.Reset();

  const auto self = SharedFrom(this);
  const auto completed = _activeMilestone;
  // Progress of 130 against a target of 100 leaves a surplus of 30. It is taken before the event
  // is sent, since handlers may change the saved progress.
  const double surplus = completed->milestoneSavedData().progress() - completed->targetProgression();
  _eventManager.Send<MilestoneCompletedPlayerEvent>(self, _eventSettings, completed,
                                                    eventContentSavedData().milestoneIndex(), surplus);
  // A handler may have ended the stage or cleared the content meanwhile, which changes the active
  // milestone. Going on would then activate one in a content that is closing down.
  if (_activeMilestone != completed) return;

  // Activation announces the progress, so a surplus that covers the next target completes that one too.
  const auto next = FirstOpenMilestone();
  // The surplus is an amount of the completed milestone's currency, so it carries over just when
  // the next one counts the same currency.
  const bool sameCurrency = next && next->milestoneData()._currencyId == completed->milestoneData()._currencyId;
  UpdateActiveMilestone(sameCurrency ? surplus : 0);
}

void EventContent::CleanupActiveMilestone() {
  _milestoneProgress.Reset();
  // The field is emptied before Deactivate runs, so a nested or repeated call finds nothing left
  // to deactivate.
  if (const auto milestone = std::exchange(_activeMilestone, nullptr)) milestone->Deactivate();
}

}  // namespace qf::cranwork
