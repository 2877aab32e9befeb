#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/tools/editor/editor_data_provider.h"
#include "engine/scene/component.h"

namespace qf::cranwork {

class ContextController;
class EventManager;
class EventPools;
class IVessaEventListener;
class StorySources;

/// The story-scene editor: it edits working copies of a sequence's frames and shows them at once in the framework's
/// player, which serves as the preview. Saving and deleting act on the story's sources, each file replaced whole.
/// Every operation that changes the current frame shows the sequence again.
class PlotPointEditor : public Component {
 public:
  /// A device preference that is free for remembering the last save.
  static constexpr std::string_view LAST_SEQUENCE_SAVE = "LAST_SEQUENCE_SAVE";

  PlotPointEditor();
  ~PlotPointEditor() override;

  void Describe(Fields& f) override;

  /// Before the first frame. The sources outlive the editor.
  void SetStorySources(StorySources& sources) { _sources = &sources; }

  [[nodiscard]] PlotPointController& controller() const { return *_controller; }
  [[nodiscard]] int framePadding() const { return _framePadding; }
  [[nodiscard]] PlotPointEditorDataProvider& dataProvider() const { return *_dataProvider; }
  [[nodiscard]] PlotPointBaseActor* selectedActor() const { return _selectedActor.get(); }
  [[nodiscard]] const Signal<PlotPointBaseActor&>& onActorSelected() const { return _onActorSelected; }
  /// The frame on show, or none without a sequence.
  [[nodiscard]] PlotPointFrameData* currentFrame() const;

  /// Edits a clone of the sequence, whose frames are named after it.
  virtual void LoadSequence(const PlotPointSequenceData& sequence, int frameIndex = 0);
  virtual void ReloadSequence();
  /// One frame, and an empty id.
  virtual void NewSequence();
  /// The copy comes after it, and the player stays where it is.
  virtual void CopyFrame(int frameIndex);
  virtual void DeleteFrame(int frameIndex);
  [[nodiscard]] virtual std::vector<TemplateRef> GetAllSceneryTemplates() const;
  virtual void SwapScenery(const TemplateRef& scenery);
  /// A new actor of that record class, in the middle of the view.
  template <class T>
  void AddActor() {
    AddActorRecord(std::make_shared<T>());
  }
  virtual void DeleteActor(const IPlotPointActor& actor);
  virtual void ClearActors();
  /// Changes a copy of the actor's record, which takes its place in the frame.
  void ChangeActor(const IPlotPointActor& actor, const std::function<void(PlotPointBaseActorData&)>& change);
  virtual void SelectActor(PlotPointBaseActor* actor);
  virtual void AddAction(const std::shared_ptr<IPlotPointActionData>& action);
  virtual void ClearActions();

  [[nodiscard]] virtual std::shared_ptr<PlotPointSequenceCollectionData> GetCollectionForSequence(
      std::string_view sequenceId) const;
  /// Removes the sequence's file from the sources, and its records from the editor.
  virtual void DeleteSequence(std::string_view sequenceId, std::string_view collectionId);
  virtual void DeleteFrameAsset(std::string_view frameId);
  virtual void DeleteSequenceAsset(std::string_view sequenceId);
  /// Collections are game data, which the editor leaves alone.
  virtual void DeleteSequenceFromCollection(std::string_view /*sequenceId*/, std::string_view /*collectionId*/) {}
  /// Saves the edited sequence under that id, its frames renamed after it, with the actions that they run, and
  /// goes on editing what was saved. `path` is where `SaveFileLocation` pointed. False, with the reason logged, when
  /// nothing was written.
  virtual bool SaveSequence(std::string_view collectionId, std::string_view conditionId, std::string_view sequenceId,
                            std::string_view path);
  /// A location inside the story's sources for a file of that name: none for a name that cannot be a scene's.
  [[nodiscard]] virtual std::optional<std::string> SaveFileLocation(std::string_view title,
                                                                    std::string_view defaultName,
                                                                    std::string_view extension,
                                                                    std::string_view message, std::string_view path);
  /// Writes a sequence asset's file: its sequence, its frames and their actions.
  virtual bool SaveAsset(const IPlotPointSequenceDataAsset& asset, std::string_view path);
  [[nodiscard]] virtual std::shared_ptr<PlotPointSequenceData> CloneSequence(const PlotPointSequenceData& source,
                                                                             std::string_view id);
  virtual std::shared_ptr<PlotPointFrameData> CloneFrame(const PlotPointFrameData& source, std::string_view id);
  /// Empties a folder of the story's sources of its files; refuses any other. Answers how many went.
  virtual int DeleteFolder(const Path& folder);
  /// Collections are game data, which the editor leaves alone.
  virtual void UpdateDatabaseWithCollection(std::string_view /*collectionId*/) {}

 protected:
  void OnStart() override;

 private:
  void AddActorRecord(std::shared_ptr<PlotPointBaseActorData> actor);
  [[nodiscard]] std::string FrameId(std::string_view sequenceId, int index) const;
  /// Answers the record that the actor shows, as it stands in the frame.
  [[nodiscard]] std::shared_ptr<const IPlotPointActorData> RecordOf(const IPlotPointActor& actor) const;
  [[nodiscard]] IVessaEventListener& vessaEventListener();

  Handle<PlotPointController> _controller;
  Handle<ContextController> _contextController;
  Handle<Node> _locationSelectionBlocker;
  std::string _sceneryDirectory = "templates/story_scenery/";
  std::string _frameFileNameSeparator = "_F";
  std::string _frameFormat = "{sequence}.{index}";
  int _framePadding = 2;

  StorySources* _sources = nullptr;
  IVessaEventListener* _vessaEventListener = nullptr;
  /// The story's own events, which nothing outside the editor hears.
  std::unique_ptr<EventPools> _eventPools;
  std::unique_ptr<EventManager> _events;
  std::unique_ptr<PlotPointEditorDataProvider> _dataProvider;
  Handle<PlotPointBaseActor> _selectedActor;
  Signal<PlotPointBaseActor&> _onActorSelected;
};

}  // namespace qf::cranwork
