#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/sequence_data.h"
#include "cranwork/tools/editor/context.h"
#include "engine/scene/references.h"
#include "engine/ui/pointer.h"

namespace qf {
class Button;
class Image;
class Slider;
class Text;
}  // namespace qf

// The editor's menus, panels and the views that they repeat.
namespace qf::cranwork {

class PlotPointBaseActor;
class PlotPointController;
class PlotPointEditor;

/// A view that shows one item of a list.
template <class T>
class IDataView {
 public:
  virtual ~IDataView() = default;
  virtual void Set(T data, int index) = 0;
  virtual void Clear() = 0;
};

/// Shows the list in the views of type `V` below the container, inactive ones included: the first is the template,
/// and copies of it are made beside it as they are needed. Views beyond the list are cleared, never destroyed.
/// Throws when the container holds no view.
template <class V, class U>
std::vector<V*> PopulateViewList(Node& container, const std::vector<U>& data, int maxItems = -1) {
  std::vector<V*> views = container.FindAllInChildren<V>(Search::All);
  if (views.empty()) {
    throw std::logic_error("Failed to Populate View List: No IDataView<" + TypeName<U>() + "> Found of type " +
                           TypeName<V>());
  }
  Node& templateNode = views.front()->node();
  Node& parent = *templateNode.parent();
  const std::size_t count = maxItems < 0 ? data.size() : std::min<std::size_t>(maxItems, data.size());
  std::vector<V*> shown;
  for (std::size_t i = 0; i < count; ++i) {
    shown.push_back(i < views.size() ? views[i] : Clone(templateNode, parent).template Get<V>());
  }
  for (std::size_t i = 0; i < count; ++i) shown[i]->Set(data[i], static_cast<int>(i));
  for (std::size_t i = count; i < views.size(); ++i) views[i]->Clear();
  return shown;
}

/// A number in the frame strip.
class FrameView final : public Component, public IDataView<std::shared_ptr<const IPlotPointFrameData>> {
 public:
  void Describe(Fields& f) override;
  void Set(std::shared_ptr<const IPlotPointFrameData> frame, int index) override;
  void Clear() override;
  void SetSelected(bool selected);
  [[nodiscard]] int index() const { return _index; }

  std::function<void(FrameView&)> onFrameSelected;

 private:
  void OnCreated() override;

  Handle<PlotPointEditor> _editor;
  Handle<Image> _highlight;
  Handle<Text> _frameNumber;
  int _index = -1;
};

/// One action of the frame, with its progress while it runs.
class ActionView final : public Component, public IDataView<std::shared_ptr<BasePlotPointAction>> {
 public:
  void Describe(Fields& f) override;
  void Set(std::shared_ptr<BasePlotPointAction> action, int index) override;
  void Clear() override;

 private:
  void OnFrame() override;

  std::shared_ptr<BasePlotPointAction> _action;
  Handle<Text> _actionName;
  Handle<Slider> _progressBar;
};

/// Drawn over an actor of the frame: it is dragged to move the actor, and has buttons to delete it, select it and
/// change its layer.
class ActorHandle : public Component, public IDataView<PlotPointBaseActor*>, public IDragHandler {
 public:
  /// The least size of a handle, so that an actor without a picture can still be reached.
  static constexpr float MIN_SIZE = 120;

  void Describe(Fields& f) override;
  void Clear() override;
  void Set(PlotPointBaseActor* actor, int index) override;
  virtual void UpdatHandle();
  [[nodiscard]] PlotPointBaseActor* actor() const { return _actor.get(); }

  void OnBeginDrag(const Pointer& pointer) override;
  void OnDrag(const Pointer& pointer) override;
  void OnEndDrag(const Pointer& pointer) override;

 protected:
  void OnCreated() override;
  virtual void HandleDeleteClick();
  virtual void HandleEditClick();
  virtual void HandleLayerClick();
  virtual void HandleActorDataSet() { UpdatHandle(); }

 private:
  [[nodiscard]] Vec2 ActorLocal(const Pointer& pointer) const;
  /// Marks the handle of the selected actor.
  void ShowSelection();

  Handle<PlotPointBaseActor> _actor;
  Handle<PlotPointEditor> _editor;
  Handle<Button> _deleteButton;
  Handle<Button> _editButton;
  Handle<Button> _layerButton;
  /// Shown for a text or a bubble: it selects the actor, whose words a dialog then changes.
  Handle<Button> _textButton;
  Handle<Node> _selectedMark;
  Handle<Node> _selectedTag;
  Handle<Node> _layerTextContainer;
  Handle<Text> _layerText;
  Subscription _actorDataSet;
  Vec2 _dragStart;
  Vec2 _actorStart;
};

/// Keeps a handle over each actor that the player shows.
class ActorHandleManager final : public Component {
 public:
  void Describe(Fields& f) override;
  void RefreshHandles();

 private:
  void OnCreated() override;

  Handle<PlotPointController> _controller;
  Handle<Node> _container;
  std::vector<ActorHandle*> _handles;
};

/// Pans the current frame by a step to either side.
class CameraControl final : public Component {
 public:
  void Describe(Fields& f) override;
  void UpdatePosition(Vec2 position);

 private:
  void OnCreated() override;

  Vec2 _delta{800, 0};
  Handle<PlotPointController> _controller;
  Handle<PlotPointEditor> _editor;
  Handle<Button> _leftButton;
  Handle<Button> _rightButton;
};

class ActionMenu final : public MenuContextReceiver {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;

  Handle<PlotPointEditor> _editor;
  Handle<Button> _clearActionsButton;
};

class ActorMenu final : public MenuContextReceiver {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;

  Handle<PlotPointEditor> _editor;
  Handle<Button> _addImageActorButton;
  Handle<Button> _addTextActorButton;
  Handle<Button> _addSpeechBubbleActorButton;
  Handle<Button> _clearActorsButton;
};

class SequenceMenu final : public MenuContextReceiver {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;

  Handle<PlotPointEditor> _editor;
  Handle<PlotPointController> _controller;
  Handle<Button> _newSequenceButton;
  Handle<Button> _saveSequenceButton;
};

/// The id of the sequence on show.
class SequencePanel final : public CanvasGroupContextReceiver {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;

  Handle<PlotPointController> _controller;
  Handle<Text> _sequenceLabel;
};

/// The strip of frames, with buttons to copy and delete the current one.
class FramePanel final : public CanvasGroupContextReceiver {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void OnCreated() override;
  void HandleSequenceSet();
  void HandleFrameSet(int index);
  void HandleFrameSelected(const FrameView& view);

  Handle<PlotPointEditor> _editor;
  Handle<PlotPointController> _controller;
  Handle<Button> _deleteButton;
  Handle<Button> _copyButton;
  Handle<Node> _viewContainer;
  std::optional<std::vector<FrameView*>> _views;
};

class PlaybackPanel final : public CanvasGroupContextReceiver {
 public:
  void Describe(Fields& f) override;

 private:
  void OnCreated() override;

  Handle<PlotPointController> _controller;
  Handle<Button> _previousButton;
  Handle<Button> _nextButton;
  Handle<Button> _playButton;
  Handle<Button> _pauseButton;
};

/// The current frame's actions; it is seen only while there are some.
class ActionPanel final : public ContextReceiver {
 public:
  void Describe(Fields& f) override;
  void Toggle(bool active) override;

 private:
  void OnCreated() override;

  Handle<PlotPointController> _controller;
  Handle<Node> _viewContainer;
  std::optional<std::vector<ActionView*>> _views;
};

}  // namespace qf::cranwork
