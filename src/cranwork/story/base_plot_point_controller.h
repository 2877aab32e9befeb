#pragma once

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "base/signal.h"
#include "cranwork/story/plot_point_actor.h"
#include "cranwork/story/sequence_data.h"
#include "engine/scene/template.h"

namespace qf {
class Button;
}

namespace qf::cranwork {

class BasePlotPointAction;
class IVessaEventListener;

/// What every story player does: it steps through a sequence's frames, runs their actions one after another, and
/// keeps the scenery and the actors for reuse. How a frame looks, and what the continue button does, is a subclass's.
class BasePlotPointController : public Component {
 public:
  using Sequence = std::shared_ptr<PlotPointSequenceData>;

  void Describe(Fields& f) override;

  /// Once. Playback starts out allowed.
  void Initialize(IVessaEventListener& listener, PlotPointDataProvider& dataProvider, IEventManager& eventManager);
  /// Lets go of the sequence and of all that was made for it.
  virtual void Cleanup();

  /// Keeps the play state, so a playing player starts on the frame's actions at once.
  void SetSequence(Sequence sequence, int frameIndex);
  /// Moving on skips the actions that are passed over, and moving back resets them. Throws for an index out of bounds.
  void SetFrameIndex(int index);
  /// Only warns while playback is not allowed.
  virtual void Play();
  /// Resets the current frame's actions.
  void Pause();
  virtual void HandleContinueButtonClick() = 0;

  [[nodiscard]] const Sequence& sequence() const { return _sequence; }
  [[nodiscard]] const IPlotPointFrameData& frame(int index) const;
  [[nodiscard]] int frameCount() const { return static_cast<int>(_frames.size()); }
  [[nodiscard]] int currentFrameIndex() const { return _currentFrameIndex; }
  [[nodiscard]] bool isOnLastFrame() const { return _currentFrameIndex + 1 == frameCount(); }
  [[nodiscard]] bool isPlaying() const { return _isPlaying; }
  [[nodiscard]] bool canPlay() const { return _canPlayback; }
  [[nodiscard]] IVessaEventListener& listener() const { return *_vessaEventListener; }
  /// Those of a frame of the sequence, made when it was set; for tools that show their progress.
  [[nodiscard]] std::span<const std::shared_ptr<BasePlotPointAction>> actionsOf(int frameIndex) const {
    return _actions.at(static_cast<std::size_t>(frameIndex));
  }

  [[nodiscard]] Vec2 panPosition() const { return _panContainer->position(); }
  void SetPanPosition(Vec2 position) { _panContainer->SetPosition(position); }

  [[nodiscard]] const Signal<const PlotPointSequenceData&>& onSequenceSet() const { return _onSequenceSet; }
  [[nodiscard]] const Signal<int>& onFrameSet() const { return _onFrameSet; }

 protected:
  using Actions = std::vector<std::shared_ptr<BasePlotPointAction>>;

  void OnCreated() override;

  /// Shows the current frame, now or after a transition, and then calls `OnFrameShown`.
  virtual void ShowFrame() = 0;
  void OnFrameShown();
  void ExecuteAction(std::size_t index);
  virtual void OnActionExecuted(const BasePlotPointAction& /*action*/) {}
  /// Those of the frames from the current one up to, but without, that one.
  void SkipActions(int frameIndex);
  [[nodiscard]] bool isRunningActions() const { return _actionQueueActive; }
  [[nodiscard]] const Actions& currentActions() const {
    return _actions.at(static_cast<std::size_t>(_currentFrameIndex));
  }
  void FinishSequence();

  /// Makes it on first use, and hides all others. With none, all are hidden.
  Node* SetScenery(const TemplateRef& scenery);
  /// Takes one from the pool, or else makes one from the template.
  IPlotPointActor& PlaceActor(const std::shared_ptr<const IPlotPointActorData>& data, const Template& prototype);
  void ReleaseActor(IPlotPointActor& actor);
  virtual void ReleaseActors();
  [[nodiscard]] std::vector<IPlotPointActor*> shownActors() const;

  Handle<Button> _continueButton;

 private:
  void SetPlaybackAvailability(bool canPlay);
  /// Those of the frames from the current one down to, and with, that one.
  void ResetActions(int frameIndex);

  Handle<Node> _panContainer;
  Handle<Node> _sceneryRoot;
  Handle<Node> _actorRoot;

  IVessaEventListener* _vessaEventListener = nullptr;
  PlotPointDataProvider* _dataProvider = nullptr;
  IEventManager* _eventManager = nullptr;
  Sequence _sequence;
  std::vector<std::shared_ptr<IPlotPointFrameData>> _frames;
  std::vector<Actions> _actions;
  int _currentFrameIndex = 0;
  bool _actionQueueActive = false;
  bool _isPlaying = false;
  bool _canPlayback = false;
  PlotPointActorPool _actorPool;
  std::map<std::string, Handle<Node>> _sceneryPool;
  Signal<const PlotPointSequenceData&> _onSequenceSet;
  Signal<int> _onFrameSet;
};

}  // namespace qf::cranwork
