/*
 * Shows the editor's frames, actions and actors as views, and turns clicks and drags on them into
 * calls on the editor or the controller. Panels subscribe to the controller's sequence and frame
 * events in OnCreated and rebuild or refresh their views from those, so a click changes the
 * controller and the display follows from its events. Actor handles are laid over the actors on
 * the stage: a drag moves the actor's node directly, and its end writes the move into the actor's
 * data through the editor. Subscriptions made in OnCreated are held by the component's lifetime().
 */
#include "cranwork/tools/editor/editor_views.h"

#include "base/format.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/tools/editor/plot_point_editor.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace qf::cranwork {

void FrameView::Describe(Fields& f) {
  f("_editor", _editor);
  f("_highlight", _highlight);
  f("_frameNumber", _frameNumber);
}

// The button is optional. The callback is looked up at the click, not here, so FramePanel can
// assign onFrameSelected after the view has been created.
void FrameView::OnCreated() {
  if (auto* button = node().Get<Button>()) {
    lifetime() += button->onClick().Subscribe([this] {
      if (onFrameSelected) onFrameSelected(*this);
    });
  }
}

// Shows the index counted from one, padded with zeros to the editor's width: index 4 with a
// padding of 3 gives "005". Without an editor the padding is 0. The frame itself is not read.
void FrameView::Set(std::shared_ptr<const IPlotPointFrameData> /*frame*/, int index) {
  node().SetActive(true);
  _index = index;
  std::string number = ToText(index + 1);
  const int padding = _editor ? _editor->framePadding() : 0;
  // A number already as wide as the padding stays whole, as "100" does with a padding of 2. The
  // test also keeps the unsigned subtraction below from wrapping round.
  if (static_cast<int>(number.size()) < padding)
    number.insert(0, static_cast<std::size_t>(padding) - number.size(), '0');
  _frameNumber->SetText(number);
}

// An index of -1 marks a view that shows no frame.
void FrameView::Clear() {
  node().SetActive(false);
  _index = -1;
}

void FrameView::SetSelected(bool selected) {
  if (_highlight) _highlight->SetEnabled(selected);
}

void ActionView::Describe(Fields& f) {
  f("_actionName", _actionName);
  f("_progressBar", _progressBar);
}

// The action must not be null, since its name is read at once.
void ActionView::Set(std::shared_ptr<BasePlotPointAction> action, int /*index*/) {
  node().SetActive(true);
  _action = std::move(action);
  _actionName->SetText(_action->name());
}

// Dropping the action releases this view's share of it and makes OnFrame return early.
void ActionView::Clear() {
  node().SetActive(false);
  _action = nullptr;
}

// Scales the action's progress to the bar's own range: with a range of 10 to 20, a progress of
// 0.25 sets 12.5. The bar stays hidden while the action is pending.
void ActionView::OnFrame() {
  if (!_action || !_progressBar) return;
  const float low = _progressBar->minValue();
  _progressBar->SetValueWithoutNotify(low + _action->progress() * (_progressBar->maxValue() - low));
  _progressBar->node().SetActive(_action->state() != PlotPointActionState::Pending);
}

void ActorHandle::Describe(Fields& f) {
  f("_editor", _editor);
  f("_deleteButton", _deleteButton);
  f("_editButton", _editButton);
  f("_layerButton", _layerButton);
  f("_textButton", _textButton);
  f("_selectedMark", _selectedMark);
  f("_selectedTag", _selectedTag);
  f("_layerTextContainer", _layerTextContainer);
  f("_layerText", _layerText);
}

// The delete, edit and layer buttons are required, while the text button and the editor may be
// absent. The handle listens for the selection of any actor, not just its own, so that it drops
// its marks when another one is chosen.
void ActorHandle::OnCreated() {
  lifetime() += _deleteButton->onClick().Subscribe([this] { HandleDeleteClick(); });
  lifetime() += _editButton->onClick().Subscribe([this] { HandleEditClick(); });
  lifetime() += _layerButton->onClick().Subscribe([this] { HandleLayerClick(); });
  if (_textButton) lifetime() += _textButton->onClick().Subscribe([this] { HandleEditClick(); });
  if (_editor) lifetime() += _editor->onActorSelected().Subscribe([this](PlotPointBaseActor&) { ShowSelection(); });
}

void ActorHandle::ShowSelection() {
  const bool selected = _actor && _editor && _editor->selectedActor() == _actor.get();
  if (_selectedMark) _selectedMark->SetActive(selected);
  if (_selectedTag) _selectedTag->SetActive(selected);
}

// The actor must not be null. Its data event is subscribed to here rather than in OnCreated,
// because the actor is known only now.
void ActorHandle::Set(PlotPointBaseActor* actor, int /*index*/) {
  node().SetActive(true);
  _actor = *actor;
  _actorDataSet = actor->onBaseActorDataSet().Subscribe([this](const auto&) { HandleActorDataSet(); });
  UpdatHandle();
}

void ActorHandle::Clear() { node().SetActive(false); }

// Fits the handle over its actor by position, rotation and size. World position is used because
// the two nodes need not share a parent. Each side is at least MIN_SIZE, so an actor of no width
// can still be grabbed.
void ActorHandle::UpdatHandle() {
  if (!_actor) return;
  node().SetWorldPosition(_actor->GetPosition());
  node().SetRotation(_actor->node().rotation());
  const Vec2 size = _actor->GetDimensions();
  node().SetSize({std::max(size.x, MIN_SIZE), std::max(size.y, MIN_SIZE)});
  if (_layerTextContainer) _layerTextContainer->SetActive(false);
  if (_layerText) _layerText->SetText(_actor->GetLayerText());
  if (_textButton) {
    // Only actors whose data holds words get the text button. The cast of a null pointer is null
    // too, so an actor without data hides it.
    _textButton->node().SetActive(dynamic_cast<const PlotPointWordsActorData*>(_actor->data()) != nullptr);
  }
  ShowSelection();
}

void ActorHandle::HandleDeleteClick() {
  if (_actor && _editor) _editor->DeleteActor(*_actor);
}

void ActorHandle::HandleEditClick() {
  if (_editor) _editor->SelectActor(_actor.get());
}

void ActorHandle::HandleLayerClick() {
  if (_editor) _editor->SelectActor(_actor.get());
  if (_layerTextContainer) _layerTextContainer->SetActive(false);
}

// Gives the pointer in the space of the actor's parent, the space its node position is in, so that
// differences can be added to that position. Callers check _actor first, and the actor's node must
// have a parent.
Vec2 ActorHandle::ActorLocal(const Pointer& pointer) const {
  const Node& parent = *_actor->node().parent();
  return ScreenToLocal(parent, pointer.position);
}

void ActorHandle::OnBeginDrag(const Pointer& pointer) {
  if (!_actor) return;
  _dragStart = ActorLocal(pointer);
  _actorStart = _actor->node().position();
}

// Works from the positions stored at the start of the drag, so rounding does not build up from
// step to step. An actor at (10, 5) grabbed at (12, 6) is at (18, 8) when the pointer reaches (20,
// 9).
void ActorHandle::OnDrag(const Pointer& pointer) {
  if (!_actor) return;
  _actor->node().SetPosition(_actorStart + ActorLocal(pointer) - _dragStart);
  node().SetWorldPosition(_actor->GetPosition());
}

// Until now only the node has moved. The data gets the distance moved, not the node's position, so
// any difference between the two is kept: a drag from (12, 6) to (20, 9) adds (8, 3) to _position.
void ActorHandle::OnEndDrag(const Pointer& pointer) {
  if (!_actor || !_editor) return;
  const Vec2 moved = ActorLocal(pointer) - _dragStart;
  const IPlotPointActor& actor = *_actor;
  _editor->ChangeActor(actor, [&](PlotPointBaseActorData& data) { data._position = data._position + moved; });
}

void ActorHandleManager::Describe(Fields& f) {
  f("_controller", _controller);
  f("_container", _container);
}

void ActorHandleManager::OnCreated() {
  lifetime() += _controller->onFrameSet().Subscribe([this](int) { RefreshHandles(); });
}

// Collects the active actors under the controller's node and hands them to the view list, one
// handle for each. Without a container the handles go under this node.
void ActorHandleManager::RefreshHandles() {
  std::vector<PlotPointBaseActor*> actors = _controller->node().FindAllInChildren<PlotPointBaseActor>(Search::Active);
  _handles = PopulateViewList<ActorHandle>(_container ? *_container : node(), actors);
}

void CameraControl::Describe(Fields& f) {
  f("_delta", _delta);
  f("_controller", _controller);
  f("_editor", _editor);
  f("_leftButton", _leftButton);
  f("_rightButton", _rightButton);
}

// The left button adds the step and the right one subtracts it: from a pan of (100, 0) with a step
// of (50, 0) they give (150, 0) and (50, 0).
void CameraControl::OnCreated() {
  lifetime() += _leftButton->onClick().Subscribe([this] { UpdatePosition(_controller->panPosition() + _delta); });
  lifetime() += _rightButton->onClick().Subscribe([this] { UpdatePosition(_controller->panPosition() - _delta); });
}

// The pan is written into the frame before the current index is set again, so that whatever reads
// the frame on that call finds the new value. Without a current frame nothing changes.
void CameraControl::UpdatePosition(Vec2 position) {
  auto* frame = _editor ? _editor->currentFrame() : nullptr;
  if (!frame) return;
  frame->SetPanPosition(position);
  _controller->SetFrameIndex(_controller->currentFrameIndex());
}

void ActionMenu::Describe(Fields& f) {
  MenuContextReceiver::Describe(f);
  f("_editor", _editor);
  f("_clearActionsButton", _clearActionsButton);
}

void ActionMenu::OnCreated() {
  lifetime() += _clearActionsButton->onClick().Subscribe([this] { _editor->ClearActions(); });
}

void ActorMenu::Describe(Fields& f) {
  MenuContextReceiver::Describe(f);
  f("_editor", _editor);
  f("_addImageActorButton", _addImageActorButton);
  f("_addTextActorButton", _addTextActorButton);
  f("_addSpeechBubbleActorButton", _addSpeechBubbleActorButton);
  f("_clearActorsButton", _clearActorsButton);
}

// The template argument alone decides which kind of actor a button adds.
void ActorMenu::OnCreated() {
  lifetime() += _addImageActorButton->onClick().Subscribe([this] { _editor->AddActor<PlotPointImageActorData>(); });
  lifetime() += _addTextActorButton->onClick().Subscribe([this] { _editor->AddActor<PlotPointTextActorData>(); });
  lifetime() +=
      _addSpeechBubbleActorButton->onClick().Subscribe([this] { _editor->AddActor<PlotPointSpeechBubbleActorData>(); });
  lifetime() += _clearActorsButton->onClick().Subscribe([this] { _editor->ClearActors(); });
}

void SequenceMenu::Describe(Fields& f) {
  MenuContextReceiver::Describe(f);
  f("_editor", _editor);
  f("_controller", _controller);
  f("_newSequenceButton", _newSequenceButton);
  f("_saveSequenceButton", _saveSequenceButton);
}

// Saving starts disabled and is decided again at each sequence event, by whether the controller
// holds a sequence.
void SequenceMenu::OnCreated() {
  lifetime() += _newSequenceButton->onClick().Subscribe([this] { _editor->NewSequence(); });
  _saveSequenceButton->SetInteractable(false);
  lifetime() += _controller->onSequenceSet().Subscribe([this](const PlotPointSequenceData&) {
    _saveSequenceButton->SetInteractable(_controller->sequence() != nullptr);
  });
}

void SequencePanel::Describe(Fields& f) {
  CanvasGroupContextReceiver::Describe(f);
  f("_controller", _controller);
  f("_sequenceLabel", _sequenceLabel);
}

void SequencePanel::OnCreated() {
  lifetime() += _controller->onSequenceSet().Subscribe([this](const PlotPointSequenceData& sequence) {
    _sequenceLabel->SetText(sequence.id().empty() ? "(new sequence)" : std::string(sequence.id()));
  });
}

void FramePanel::Describe(Fields& f) {
  CanvasGroupContextReceiver::Describe(f);
  f("_editor", _editor);
  f("_controller", _controller);
  f("_deleteButton", _deleteButton);
  f("_copyButton", _copyButton);
  f("_viewContainer", _viewContainer);
}

void FramePanel::OnCreated() {
  lifetime() += _controller->onSequenceSet().Subscribe([this](const PlotPointSequenceData&) { HandleSequenceSet(); });
  lifetime() += _controller->onFrameSet().Subscribe([this](int index) { HandleFrameSet(index); });
  lifetime() += _deleteButton->onClick().Subscribe([this] {
    // The last frame cannot be deleted from here. HandleFrameSet disables the button at the same
    // limit.
    if (_controller->frameCount() > 1) _editor->DeleteFrame(_controller->currentFrameIndex());
  });
  lifetime() += _copyButton->onClick().Subscribe([this] { _editor->CopyFrame(_controller->currentFrameIndex()); });
}

void FramePanel::HandleSequenceSet() {
  std::vector<std::shared_ptr<const IPlotPointFrameData>> frames;
  for (int i = 0; i < _controller->frameCount(); ++i) {
    // This shared pointer has an empty owner: it points at the controller's frame without owning
    // it, so destroying the list never deletes a frame. It must not be used after that frame is
    // gone.
    frames.emplace_back(std::shared_ptr<const IPlotPointFrameData>(), &_controller->frame(i));
  }
  _views = PopulateViewList<FrameView>(_viewContainer ? *_viewContainer : node(), frames);
  for (FrameView* view : *_views) view->onFrameSelected = [this](FrameView& chosen) { HandleFrameSelected(chosen); };
  node().SetActive(!_views->empty());
}

// A frame event may come before any sequence has built the views, hence the early return. An index
// that matches no view clears every highlight.
void FramePanel::HandleFrameSet(int index) {
  if (!_views) return;
  for (std::size_t i = 0; i < _views->size(); ++i) (*_views)[i]->SetSelected(static_cast<int>(i) == index);
  _deleteButton->SetInteractable(_controller->frameCount() > 1);
}

// The highlight is not touched here; HandleFrameSet moves it.
void FramePanel::HandleFrameSelected(const FrameView& view) { _controller->SetFrameIndex(view.index()); }

// The node's active state is set after the base call and from the views alone, so a panel without
// frames stays hidden even when toggled on.
void FramePanel::Toggle(bool active) {
  CanvasGroupContextReceiver::Toggle(active);
  node().SetActive(_views && !_views->empty());
}

void PlaybackPanel::Describe(Fields& f) {
  CanvasGroupContextReceiver::Describe(f);
  f("_controller", _controller);
  f("_previousButton", _previousButton);
  f("_nextButton", _nextButton);
  f("_playButton", _playButton);
  f("_pauseButton", _pauseButton);
}

// With three frames, index 0 allows only next, index 2 only previous, and index 1 both. With no
// frames next is disabled, since no index from 0 up is below -1. The click handlers test the ends
// again before they step.
void PlaybackPanel::OnCreated() {
  lifetime() += _controller->onFrameSet().Subscribe([this](int index) {
    _previousButton->SetInteractable(index > 0);
    _nextButton->SetInteractable(index < _controller->frameCount() - 1);
  });
  lifetime() += _previousButton->onClick().Subscribe([this] {
    if (_controller->currentFrameIndex() != 0) _controller->SetFrameIndex(_controller->currentFrameIndex() - 1);
  });
  lifetime() += _nextButton->onClick().Subscribe([this] {
    if (_controller->frameCount() != _controller->currentFrameIndex() + 1) {
      _controller->SetFrameIndex(_controller->currentFrameIndex() + 1);
    }
  });
  lifetime() += _playButton->onClick().Subscribe([this] { _controller->Play(); });
  lifetime() += _pauseButton->onClick().Subscribe([this] { _controller->Pause(); });
}

void ActionPanel::Describe(Fields& f) {
  ContextReceiver::Describe(f);
  f("_controller", _controller);
  f("_viewContainer", _viewContainer);
}

// Rebuilds the views at each frame event from the actions of that frame. The list copies shared
// pointers, so a view keeps its action alive until it is cleared or given another. A frame without
// actions hides the panel.
void ActionPanel::OnCreated() {
  lifetime() += _controller->onFrameSet().Subscribe([this](int index) {
    const auto actions = _controller->actionsOf(index);
    _views =
        PopulateViewList<ActionView>(_viewContainer ? *_viewContainer : node(),
                                     std::vector<std::shared_ptr<BasePlotPointAction>>(actions.begin(), actions.end()));
    node().SetActive(!_views->empty());
  });
}

void ActionPanel::Toggle(bool active) {
  ContextReceiver::Toggle(active);
  node().SetActive(_views && !_views->empty());
}

}  // namespace qf::cranwork
