/*
 * Plays a sequence of frames, each with its own queue of actions, among pooled actors and scenery.
 * SetSequence builds the actions of all frames and passes on to SetFrameIndex, which skips or
 * undoes actions to reach the wanted frame and then shows it. If the player is playing,
 * OnFrameShown starts the first action, and each action's completion starts the next. Initialize
 * must come first, since the other steps use the data provider and the event manager it stores.
 */
#include "cranwork/story/base_plot_point_controller.h"

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/story_events.h"
#include "engine/ui/button.h"

namespace qf::cranwork {

void BasePlotPointController::Describe(Fields& f) {
  f("_panContainer", _panContainer);
  f("_sceneryRoot", _sceneryRoot);
  f("_actorRoot", _actorRoot);
  f("_continueButton", _continueButton);
}

void BasePlotPointController::OnCreated() {
  lifetime() += _continueButton->onClick().Subscribe([this] { HandleContinueButtonClick(); });
}

void BasePlotPointController::Initialize(IVessaEventListener& listener, PlotPointDataProvider& dataProvider,
                                         IEventManager& eventManager) {
  _vessaEventListener = &listener;
  _dataProvider = &dataProvider;
  _eventManager = &eventManager;
  lifetime() += eventManager.Subscribe<PlotPointSetPlaybackAvailabilityEvent>(
      [this](const auto& event) { SetPlaybackAvailability(event.canPlay); });
  // Announces the starting state as well, so the event manager must be set by now.
  SetPlaybackAvailability(true);
}

void BasePlotPointController::SetPlaybackAvailability(bool canPlay) {
  // Only Play reads this, so turning it off does not stop a sequence that is already playing.
  _canPlayback = canPlay;
  _eventManager->Send<PlotPointPlaybackAvailabilityChangedEvent>(canPlay);
}

void BasePlotPointController::Cleanup() {
  _isPlaying = _actionQueueActive = false;
  _currentFrameIndex = 0;
  _sequence = nullptr;
  _frames.clear();
  _actions.clear();
  // They are freed only at the end of the frame, and must not be found until then.
  for (IPlotPointActor* actor : shownActors()) actor->Clear();
  SetScenery(nullptr);
  _sceneryRoot->DestroyChildren();
  _actorRoot->DestroyChildren();
  // The pools refer to nodes that were just destroyed, so they are emptied with them.
  _actorPool.Clear();
  _sceneryPool.clear();
}

const IPlotPointFrameData& BasePlotPointController::frame(int index) const {
  // A negative index turns into a huge one in the cast, so at() throws for it as for one past the
  // end.
  return *_frames.at(static_cast<std::size_t>(index));
}

void BasePlotPointController::SetSequence(Sequence sequence, int frameIndex) {
  // Looked up first, so that missing data leaves the player as it was.
  auto frames = _dataProvider->GetData<IPlotPointFrameData>(sequence->_frameIds);
  std::vector<Actions> actions;
  for (const auto& each : frames) {
    // A frame without actions still gets an empty list, which keeps _actions and _frames in step
    // by index.
    Actions& ofFrame = actions.emplace_back();
    for (const auto& data : _dataProvider->GetData<IPlotPointActionData>(each->_actionIds)) {
      ofFrame.push_back(data->CreateAction(*this));
    }
  }

  // The old sequence is undone while its frames and actions are still in place.
  if (!_frames.empty()) {
    ReleaseActors();
    ResetActions(0);
  }
  // SetFrameIndex counts from here: a start at frame 2 skips the actions of frames 0 and 1.
  _currentFrameIndex = 0;
  _sequence = sequence;
  _frames = std::move(frames);
  _actions = std::move(actions);
  _onSequenceSet.Emit(*sequence);
  SetFrameIndex(frameIndex);
  _eventManager->Send<PlotPointSequenceStartedEvent>(sequence);
}

void BasePlotPointController::SetFrameIndex(int index) {
  if (index < 0 || index >= frameCount()) throw Error("Attempted to set Plot Point frame index out of bounds");
  if (index != _currentFrameIndex) {
    // Going from 1 to 3 skips what is left of frames 1 and 2; going from 3 back to 1 resets 3, 2
    // and 1. Both read the old index, so it is replaced only afterwards. Setting the same index
    // just shows the frame again.
    index > _currentFrameIndex ? SkipActions(index) : ResetActions(index);
    _eventManager->Send<PlotPointSequenceProgressEvent>(_sequence);
  }
  _currentFrameIndex = index;
  ShowFrame();
}

void BasePlotPointController::OnFrameShown() {
  _onFrameSet.Emit(_currentFrameIndex);
  if (_isPlaying) ExecuteAction(0);
}

void BasePlotPointController::Play() {
  if (_canPlayback) {
    _isPlaying = true;
  } else {
    CranworkLog::LogWarning(
        "Could not change to \"Play\" state. A PlotPointSetPlaybackAvailabilityEvent must be dispatched to enable "
        "playback.");
  }
}

void BasePlotPointController::Pause() {
  // The current frame's actions are undone, not held midway. Pausing a player that is not playing
  // does nothing.
  if (std::exchange(_isPlaying, false)) ResetActions(_currentFrameIndex);
}

void BasePlotPointController::ExecuteAction(std::size_t index) {
  // Without a sequence there is no current list to take.
  if (_actions.empty()) return;
  const Actions& actions = currentActions();
  // Running past the last action ends the chain: with two actions, index 2 clears the flag.
  _actionQueueActive = index < actions.size();
  if (!_actionQueueActive) return;
  // A copy, so the action outlives its own Execute even if that leads to _actions being replaced.
  const auto action = actions[index];
  // An action that completes at once runs the next one inside this call, so OnActionExecuted then
  // hears of the later action first.
  action->Execute([this, index] { ExecuteAction(index + 1); });
  OnActionExecuted(*action);
}

void BasePlotPointController::SkipActions(int frameIndex) {
  // Stops short of the target frame, whose actions are still to be run.
  for (int passed = _currentFrameIndex; passed < frameIndex; ++passed) {
    for (const auto& action : _actions[static_cast<std::size_t>(passed)]) {
      if (action->state() != PlotPointActionState::Complete) action->Skip();
    }
  }
  _actionQueueActive = false;
}

void BasePlotPointController::ResetActions(int frameIndex) {
  // Without frames the minimum is -1, so the loop does not run.
  for (int undone = std::min(_currentFrameIndex, frameCount() - 1); undone >= frameIndex; --undone) {
    const Actions& actions = _actions[static_cast<std::size_t>(undone)];
    // Undone last to first, so each action finds things as it left them. Pending ones have changed
    // nothing yet.
    for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
      if ((*action)->state() != PlotPointActionState::Pending) (*action)->Reset();
    }
  }
  _actionQueueActive = false;
}

void BasePlotPointController::FinishSequence() {
  if (_sequence) _eventManager->Send<PlotPointSequenceEndedEvent>(_sequence);
}

Node* BasePlotPointController::SetScenery(const TemplateRef& scenery) {
  Node* shown = nullptr;
  if (scenery) {
    // The first use of a name adds an empty handle, which the next line fills. Templates with the
    // same name share one instance.
    Handle<Node>& instance = _sceneryPool[scenery->name()];
    if (!instance) instance = &scenery->Instantiate(*_sceneryRoot);
    shown = instance.get();
  }
  // Leaves just the wanted scenery active; an empty reference hides all of it.
  for (const auto& [name, instance] : _sceneryPool) instance->SetActive(instance.get() == shown);
  return shown;
}

IPlotPointActor& BasePlotPointController::PlaceActor(const std::shared_ptr<const IPlotPointActorData>& data,
                                                     const Template& prototype) {
  IPlotPointActor* actor = _actorPool.GetActor(*data);
  if (!actor) actor = &prototype.Instantiate<IPlotPointActor>(*_actorRoot);
  // Done for reused and new actors alike, since a pooled one was cleared on release.
  actor->Set(data);
  return *actor;
}

void BasePlotPointController::ReleaseActor(IPlotPointActor& actor) {
  actor.Clear();
  _actorPool.AddActor(actor);
}

void BasePlotPointController::ReleaseActors() {
  // Walks a list of its own, so releasing actors does not disturb the loop.
  for (IPlotPointActor* actor : shownActors()) ReleaseActor(*actor);
}

std::vector<IPlotPointActor*> BasePlotPointController::shownActors() const {
  // An actor that stands in scenery which has just been hidden still counts.
  auto actors = node().FindAllInChildren<IPlotPointActor>(Search::All);
  std::erase_if(actors, [](const IPlotPointActor* actor) { return !actor->node().activeSelf(); });
  return actors;
}

}  // namespace qf::cranwork
