/*
 * Runs the steps of a frame. `Execute` clears the former run, keeps the callback and calls `Run`,
 * which either acts at once or subscribes to the listener's updates. `Complete` ends that
 * subscription and, unless the action was skipped, calls back. The data records at the end create
 * the actions for a given player.
 */
#include "cranwork/story/plot_point_action.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/runtime/vessa_event_listener.h"
#include "cranwork/story/base_plot_point_controller.h"

namespace qf::cranwork {

float BasePlotPointAction::progress() const {
  if (_state == PlotPointActionState::Processing) return _progress;
  // A skipped action counts as 1 too, whatever `_progress` was left at.
  return _state == PlotPointActionState::Complete ? 1 : 0;
}

void BasePlotPointAction::Execute(std::function<void()> onComplete) {
  const auto self = shared_from_this();
  // The base version is named on purpose: the pan's own `Reset` would move the container back to
  // an old start before `Run` reads its position.
  BasePlotPointAction::Reset();
  _onComplete = std::move(onComplete);
  Run();
}

void BasePlotPointAction::Reset() {
  _state = PlotPointActionState::Pending;
  _progress = 0;
  _whileProcessing.End();
  _onComplete = nullptr;
}

void BasePlotPointAction::Complete(bool dispatch) {
  _state = PlotPointActionState::Complete;
  _whileProcessing.End();
  // The callback is taken out before it is called, so it may execute this action again without its
  // new callback being lost.
  if (const auto onComplete = std::exchange(_onComplete, nullptr); dispatch && onComplete) onComplete();
}

void BasePlotPointAction::StartProcessing() {
  _state = PlotPointActionState::Processing;
  _whileProcessing += _controller.listener().OnUpdate().Subscribe([this](float deltaTime, float) {
    // The subscription holds a plain `this`, since owning the action from its own member would
    // keep it alive forever. The hold lasts for one update only.
    const auto self = shared_from_this();
    DoUpdate(deltaTime);
  });
}

// Leaving the frame skips this action too, which drops its callback.
void NextFramePlotPointAction::Run() { controller().SetFrameIndex(controller().currentFrameIndex() + 1); }

std::string WaitPlotPointAction::name() const { return Format("Wait {0} Seconds", _seconds); }

void WaitPlotPointAction::Run() {
  _secondsRemaining = _seconds;
  StartProcessing();
}

void WaitPlotPointAction::DoUpdate(float deltaTime) {
  _secondsRemaining -= deltaTime;
  // With 0.5 of 2 seconds left this gives 0.75. An overshoot is clamped to 1, so the pan's last
  // step lands exactly on its end.
  _progress = _seconds > 0 ? std::clamp(1 - _secondsRemaining / _seconds, 0.f, 1.f) : 1;
  OnProgress();
  if (_secondsRemaining <= 0) Complete(true);
}

std::string PanPlotPointAction::name() const {
  const Vec2 end = _endPosition();
  return Format(_seconds == 0 ? "Cut to ({0},{1})" : "Pan to ({0},{1}) in {2} Seconds", end.x, end.y, _seconds);
}

void PanPlotPointAction::Run() {
  _startPosition = controller().panPosition();
  WaitPlotPointAction::Run();
}

void PanPlotPointAction::OnProgress() {
  controller().SetPanPosition(_startPosition + (_endPosition() - _startPosition) * _progress);
}

void PanPlotPointAction::Skip() {
  // The start is noted so that a later `Reset` returns to where the skip found the container.
  _startPosition = controller().panPosition();
  controller().SetPanPosition(_endPosition());
  Complete(false);
}

void PanPlotPointAction::Reset() {
  controller().SetPanPosition(_startPosition);
  WaitPlotPointAction::Reset();
}

std::shared_ptr<BasePlotPointAction> NextFramePlotPointActionData::CreateAction(
    BasePlotPointController& controller) const {
  return std::make_shared<NextFramePlotPointAction>(controller);
}

void WaitPlotPointActionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_seconds", _seconds);
}

std::shared_ptr<BasePlotPointAction> WaitPlotPointActionData::CreateAction(BasePlotPointController& controller) const {
  return std::make_shared<WaitPlotPointAction>(controller, _seconds);
}

void PanPlotPointActionData::Describe(Fields& f) {
  WaitPlotPointActionData::Describe(f);
  f("_endPosition", _endPosition);
}

std::shared_ptr<BasePlotPointAction> PanPlotPointActionData::CreateAction(BasePlotPointController& controller) const {
  // The end is copied, so the action does not depend on the record.
  return std::make_shared<PanPlotPointAction>(controller, _seconds, [end = _endPosition] { return end; });
}

}  // namespace qf::cranwork
