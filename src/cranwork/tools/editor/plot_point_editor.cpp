/*
 * Edits a sequence by changing its frame records in the data provider and handing the sequence
 * back to the controller, which plays it as the preview. OnStart has to run first, since it builds
 * the events and the provider and then initialises the controller with them. Editing methods take
 * the frame from currentFrame, change it and end in ReloadSequence. Loading and saving both go
 * through CloneSequence, and a save reaches the controller only after SaveAsset has written the
 * file.
 */
#include "cranwork/tools/editor/plot_point_editor.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/host/engine_listener.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/story/records.h"
#include "cranwork/tools/editor/context.h"
#include "cranwork/tools/editor/story_sources.h"
#include "engine/render/canvas.h"

namespace qf::cranwork {
namespace {

/// The actions that every frame may run, beside those of the story's sources.
void AddBuiltInActions(PlotPointEditorDataProvider& provider) {
  // An id that already has an asset is skipped. OnStart loads the sources before it calls this, so
  // an action from them wins over a built-in one with the same id.
  const auto add = [&](std::shared_ptr<IPlotPointActionData> action, std::string id, std::string label) {
    action->_id = std::move(id);
    if (std::ranges::any_of(provider.GetAllAssets<IPlotPointActionDataAsset>(),
                            [&](const auto& asset) { return asset->data->id() == action->id(); })) {
      return;
    }
    auto asset = std::make_shared<IPlotPointActionDataAsset>();
    asset->data = std::move(action);
    asset->label = std::move(label);
    provider.AddAsset<IPlotPointActionDataAsset>(std::move(asset));
  };
  add(std::make_shared<NextFramePlotPointActionData>(), "editor.next_frame", "Go to the next frame");
  auto wait = std::make_shared<WaitPlotPointActionData>();
  wait->_seconds = 1;
  add(wait, "editor.wait_1s", "Wait a second");
  auto pan = std::make_shared<PanPlotPointActionData>();
  pan->_seconds = 1;
  add(pan, "editor.pan_to_middle", "Pan to the middle in a second");
}

// Finds the entry by address, not by id, and swaps it in place, so the list keeps its order.
// `updated` must be a T, as the cast gives null for another type.
template <class T>
bool ReplaceIn(std::vector<std::shared_ptr<const T>>& list, const IPlotPointActorData* old,
               const std::shared_ptr<IPlotPointActorData>& updated) {
  for (auto& entry : list) {
    if (entry.get() == old) {
      entry = std::dynamic_pointer_cast<const T>(std::shared_ptr<const IPlotPointActorData>(updated));
      return true;
    }
  }
  return false;
}

}  // namespace

// Both are defined here, where EventPools and EventManager are complete types: the header only
// declares them, and a unique_ptr needs the whole type to delete its object.
PlotPointEditor::PlotPointEditor() = default;
PlotPointEditor::~PlotPointEditor() = default;

void PlotPointEditor::Describe(Fields& f) {
  f("_controller", _controller);
  f("_contextController", _contextController);
  f("_locationSelectionBlocker", _locationSelectionBlocker);
  f("_sceneryDirectory", _sceneryDirectory);
  f("_frameFileNameSeparator", _frameFileNameSeparator);
  f("_frameFormat", _frameFormat);
  f("_framePadding", _framePadding);
}

IVessaEventListener& PlotPointEditor::vessaEventListener() {
  if (!_vessaEventListener) _vessaEventListener = &node().GetOrAdd<VessaEventListener>();
  return *_vessaEventListener;
}

void PlotPointEditor::OnStart() {
  // The event manager is built over the pools, so an earlier one has to go before the pools are
  // replaced.
  _events = nullptr;
  _eventPools = std::make_unique<EventPools>();
  AddStoryEvents(*_eventPools);
  _events = std::make_unique<EventManager>(*_eventPools);
  _dataProvider = std::make_unique<PlotPointEditorDataProvider>(*_events);
  if (_sources) {
    for (const std::string& file : _sources->Load(*_dataProvider)) {
      LogInfo("[PlotPointEditor] {0} is not written in the framework's records, and is left alone", file);
    }
  }
  AddBuiltInActions(*_dataProvider);
  _controller->Initialize(vessaEventListener(), *_dataProvider, *_events);
}

// The index is clamped first: with three frames, 5 gives the last one (2) and -1 gives the first.
// A frame that is not a PlotPointFrameData also gives null, so callers test the result.
PlotPointFrameData* PlotPointEditor::currentFrame() const {
  const auto& sequence = _controller->sequence();
  if (!sequence || sequence->_frameIds.empty()) return nullptr;
  const int index = std::clamp(_controller->currentFrameIndex(), 0, static_cast<int>(sequence->_frameIds.size()) - 1);
  return dynamic_cast<PlotPointFrameData*>(
      _dataProvider->GetData<IPlotPointFrameData>(sequence->_frameIds[static_cast<std::size_t>(index)]).get());
}

// The copied shared pointer keeps the sequence alive while the controller takes it again. When the
// last of three frames is deleted at index 2, min gives 1; with no frames left it gives -1, which
// max lifts to 0.
void PlotPointEditor::ReloadSequence() {
  const auto sequence = _controller->sequence();
  if (!sequence) return;
  const int index = std::min(_controller->currentFrameIndex(), static_cast<int>(sequence->_frameIds.size()) - 1);
  _controller->SetSequence(sequence, std::max(index, 0));
}

void PlotPointEditor::LoadSequence(const PlotPointSequenceData& sequence, int frameIndex) {
  auto clone = CloneSequence(sequence, sequence.id());
  _controller->SetSequence(std::move(clone), frameIndex);
  if (_contextController) _contextController->SetDefaultContext(ContextType::Edit);
}

void PlotPointEditor::NewSequence() {
  auto sequence = PlotPointSequenceData::Create();
  sequence->SetId("");
  auto frame = PlotPointFrameData::Create();
  sequence->AddFrame(std::string(frame->id()), 0);
  // The sequence names its frames by id only, so the frame has to be in the provider before
  // SetSequence runs.
  _dataProvider->AddWorkingData<IPlotPointFrameData>(frame);
  _controller->SetSequence(std::move(sequence), 0);
  if (_contextController) _contextController->SetDefaultContext(ContextType::Edit);
}

// Needs a sequence on show, and at() throws for an index outside its frames. Copying frame 1 puts
// the copy at 2 under a fresh id, since the regular name for that place may belong to the next
// frame.
void PlotPointEditor::CopyFrame(int frameIndex) {
  const auto& sequence = _controller->sequence();
  const auto source = _dataProvider->GetData<IPlotPointFrameData>(sequence->_frameIds.at(frameIndex));
  const auto* frame = dynamic_cast<const PlotPointFrameData*>(source.get());
  if (!frame) return;
  const auto copy = CloneFrame(*frame, NewPlotPointId());
  sequence->AddFrame(std::string(copy->id()), frameIndex + 1);
  ReloadSequence();
}

void PlotPointEditor::DeleteFrame(int frameIndex) {
  _controller->sequence()->DeleteFrame(frameIndex);
  ReloadSequence();
}

std::vector<TemplateRef> PlotPointEditor::GetAllSceneryTemplates() const {
  return _sources ? _sources->SceneryTemplates() : std::vector<TemplateRef>();
}

void PlotPointEditor::SwapScenery(const TemplateRef& scenery) {
  if (auto* frame = currentFrame()) frame->SetScenery(scenery);
  ReloadSequence();
  // Down one and back: the order is unchanged, but the canvases below are sorted again, the new scenery's with them.
  if (auto* canvas = node().Get<Canvas>()) {
    const int order = canvas->sortingOrder();
    canvas->SetSortingOrder(order - 1);
    canvas->SetSortingOrder(order);
  }
}

void PlotPointEditor::AddActorRecord(std::shared_ptr<PlotPointBaseActorData> actor) {
  auto* frame = currentFrame();
  if (!frame) return;
  // The position runs against the pan: with the pan at (-800, 0), the actor is placed at (800, 0).
  actor->_position = -_controller->panPosition();
  frame->AddActor(std::move(actor));
  ReloadSequence();
}

std::shared_ptr<const IPlotPointActorData> PlotPointEditor::RecordOf(const IPlotPointActor& actor) const {
  const auto* frame = currentFrame();
  if (!frame) return nullptr;
  // Compared by address, so an actor that shows a record since replaced is not found. The shared
  // pointer returned keeps the record alive while the caller takes it out of the frame.
  for (auto& record : frame->actors()) {
    if (record.get() == actor.data()) return record;
  }
  return nullptr;
}

void PlotPointEditor::DeleteActor(const IPlotPointActor& actor) {
  if (const auto record = RecordOf(actor)) currentFrame()->DeleteActor(record);
  ReloadSequence();
}

void PlotPointEditor::ClearActors() {
  if (auto* frame = currentFrame()) frame->ClearActors();
  ReloadSequence();
}

// The frame holds its records as const, so the change is made to a clone, and an exception from
// `change` leaves the frame as it was. The image, text and bubble lists are tried in turn, up to
// the one that held the old record.
void PlotPointEditor::ChangeActor(const IPlotPointActor& actor,
                                  const std::function<void(PlotPointBaseActorData&)>& change) {
  const auto record = RecordOf(actor);
  if (!record) return;
  const auto updated = record->Clone();
  change(dynamic_cast<PlotPointBaseActorData&>(*updated));
  auto& frame = *currentFrame();
  (void)(ReplaceIn(frame._imageActorData, record.get(), updated) ||
         ReplaceIn(frame._textActorData, record.get(), updated) ||
         ReplaceIn(frame._speechBubbleActorData, record.get(), updated));
  ReloadSequence();
}

// Null is ignored and does not clear the selection. The handle is set before the signal, so a
// listener that asks for selectedActor already gets the new one.
void PlotPointEditor::SelectActor(PlotPointBaseActor* actor) {
  if (!actor) return;
  _selectedActor = *actor;
  _onActorSelected.Emit(*actor);
}

void PlotPointEditor::AddAction(const std::shared_ptr<IPlotPointActionData>& action) {
  auto* frame = currentFrame();
  if (!frame || !action) return;
  // A built-in action becomes a record of the story once a frame runs it.
  _dataProvider->AddData(action);
  frame->AddAction(std::string(action->id()), static_cast<int>(frame->_actionIds.size()));
  ReloadSequence();
}

void PlotPointEditor::ClearActions() {
  if (auto* frame = currentFrame()) frame->ClearActions();
  ReloadSequence();
}

std::shared_ptr<PlotPointSequenceCollectionData> PlotPointEditor::GetCollectionForSequence(
    std::string_view sequenceId) const {
  for (auto& collection : _dataProvider->GetAllBaseData<PlotPointSequenceCollectionData>()) {
    if (collection->Contains(sequenceId)) return collection;
  }
  return nullptr;
}

void PlotPointEditor::DeleteSequence(std::string_view sequenceId, std::string_view collectionId) {
  DeleteSequenceFromCollection(sequenceId, collectionId);
  DeleteSequenceAsset(sequenceId);
}

void PlotPointEditor::DeleteFrameAsset(std::string_view frameId) {
  _dataProvider->RemoveData<IPlotPointFrameData>(frameId);
}

// The file goes first: if the sources refuse or throw, the records stay, so the sequence can still
// be found in the editor. Without sources, only the records are removed.
void PlotPointEditor::DeleteSequenceAsset(std::string_view sequenceId) {
  // This is a copy of the list, so `found` stays valid while the provider drops its own entries.
  const auto asset = _dataProvider->GetAllAssets<IPlotPointSequenceDataAsset>();
  const auto found = std::ranges::find_if(asset, [&](const auto& each) { return each->id() == sequenceId; });
  if (found == asset.end()) return;
  try {
    if (_sources && !_sources->Remove(sequenceId)) return;
  } catch (const std::exception& error) {
    LogError("[PlotPointEditor] The sequence {0} could not be deleted: {1}", sequenceId, error.what());
    return;
  }
  for (const std::string& frameId : (*found)->data->_frameIds) DeleteFrameAsset(frameId);
  _dataProvider->RemoveAsset<IPlotPointSequenceDataAsset>(sequenceId);
  _dataProvider->RemoveData<PlotPointSequenceData>(sequenceId);
}

// The location follows from the name alone: a file F in the source folder /data/stories gives
// "stories/F", with forward slashes on every platform.
std::optional<std::string> PlotPointEditor::SaveFileLocation(std::string_view /*title*/, std::string_view defaultName,
                                                             std::string_view /*extension*/,
                                                             std::string_view /*message*/, std::string_view /*path*/) {
  if (_locationSelectionBlocker) _locationSelectionBlocker->SetActive(true);
  // Scenes lie directly in the sources, named by their sequence, so that is the one place for it.
  const auto file = _sources ? _sources->FileOf(defaultName) : std::nullopt;
  if (_locationSelectionBlocker) _locationSelectionBlocker->SetActive(false);
  if (!file) return std::nullopt;
  return (_sources->folder().filename() / file->filename()).generic_string();
}

bool PlotPointEditor::SaveSequence(std::string_view collectionId, std::string_view /*conditionId*/,
                                   std::string_view sequenceId, std::string_view path) {
  const auto& edited = _controller->sequence();
  if (!edited || !_sources) return false;
  if (!_sources->FileOf(sequenceId)) {
    LogError("[PlotPointEditor] '{0}' cannot name a scene: use lower-case letters, digits, '_', '-' and '.'",
             sequenceId);
    return false;
  }
  if (!collectionId.empty()) {
    LogWarning("[PlotPointEditor] The collection {0} is game data, which the editor leaves alone", collectionId);
  }
  const int index = _controller->currentFrameIndex();
  auto asset = std::make_shared<IPlotPointSequenceDataAsset>();
  asset->data = CloneSequence(*edited, sequenceId);
  asset->file = std::string(sequenceId) + std::string(StorySources::kExtension);
  // Writing comes before the records and the asset are registered, so after a failed save the
  // controller still has the sequence it had.
  if (!SaveAsset(*asset, path)) return false;
  _dataProvider->AddData(asset->data);
  // CloneSequence left the renamed frames as working data; they are added as records only now that
  // the file is written.
  for (const std::string& frameId : asset->data->_frameIds) {
    _dataProvider->AddData(_dataProvider->GetData<IPlotPointFrameData>(frameId));
  }
  _dataProvider->AddAsset<IPlotPointSequenceDataAsset>(asset);
  _controller->SetSequence(asset->data, std::min(index, static_cast<int>(asset->data->_frameIds.size()) - 1));
  return true;
}

// Everything is collected before Write, so a lookup that throws leaves the file alone. Sources
// must be set, which SaveSequence checks beforehand.
bool PlotPointEditor::SaveAsset(const IPlotPointSequenceDataAsset& asset, std::string_view /*path*/) {
  StorySceneFile scene;
  scene.sequences.push_back(asset.data);
  std::vector<std::string> actionIds;
  try {
    scene.frames = _dataProvider->GetData<IPlotPointFrameData>(asset.data->_frameIds);
    for (const auto& frame : scene.frames) {
      for (const std::string& actionId : frame->_actionIds) {
        // An action that several frames run is written once, in order of first use: frames that
        // run a, b and b, c give a, b, c.
        if (std::ranges::count(actionIds, actionId) > 0) continue;
        actionIds.push_back(actionId);
        scene.actions.push_back(_dataProvider->GetData<IPlotPointActionData>(actionId));
      }
    }
    _sources->Write(asset.id(), scene);
  } catch (const std::exception& error) {
    LogError("[PlotPointEditor] The sequence {0} was not saved: {1}", asset.id(), error.what());
    return false;
  }
  return true;
}

// Pads with zeros but never cuts: with the default format and a padding of 2, frame 3 of "intro"
// is "intro.03" and frame 120 is "intro.120".
std::string PlotPointEditor::FrameId(std::string_view sequenceId, int index) const {
  std::string number = ToText(index);
  if (static_cast<int>(number.size()) < _framePadding) {
    number.insert(0, static_cast<std::size_t>(_framePadding) - number.size(), '0');
  }
  return ReplaceAll(ReplaceAll(_frameFormat, "{sequence}", sequenceId), "{index}", number);
}

// Frames are renamed by position, whatever their old ids were. After frame 0 of "intro" is copied,
// the ids intro.00, a fresh one and intro.01 become intro.00, intro.01 and intro.02, so the old
// intro.01 must be read before the new one is stored.
std::shared_ptr<PlotPointSequenceData> PlotPointEditor::CloneSequence(const PlotPointSequenceData& source,
                                                                      std::string_view id) {
  auto clone = PlotPointSequenceData::CopyOf(source);
  clone->SetId(std::string(id));
  // All are looked up first: a new id may be the old id of a later frame.
  const auto frames = _dataProvider->GetData<IPlotPointFrameData>(source._frameIds);
  std::vector<std::string> frameIds;
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    const std::string newId = FrameId(id, i);
    if (const auto* ours = dynamic_cast<const PlotPointFrameData*>(frames[static_cast<std::size_t>(i)].get())) {
      CloneFrame(*ours, newId);
    }
    frameIds.push_back(newId);
  }
  clone->SetFrames(std::move(frameIds));
  return clone;
}

std::shared_ptr<PlotPointFrameData> PlotPointEditor::CloneFrame(const PlotPointFrameData& source, std::string_view id) {
  auto copy = PlotPointFrameData::CopyOf(source);
  copy->SetId(std::string(id));
  _dataProvider->AddWorkingData<IPlotPointFrameData>(copy);
  return copy;
}

// Zero also stands for having no sources and for a folder that the sources refuse, the latter with
// the reason logged.
int PlotPointEditor::DeleteFolder(const Path& folder) {
  if (!_sources) return 0;
  try {
    return _sources->EmptyFolder(folder);
  } catch (const Error& error) {
    LogError("[PlotPointEditor] {0}", error.what());
    return 0;
  }
}

}  // namespace qf::cranwork
