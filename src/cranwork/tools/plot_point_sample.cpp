/*
 * Plays story sequences inside the canvas sample and holds them back while dialogs are open.
 * Databases are parsed once at start; each stage load then refills the data provider from those
 * that belong to the stage. From there events drive one controller: a queued sequence is offered
 * to it, its start shows the player, and its end hides the player and asks for the next. The UI
 * class holds no reference to the player and reports dialogs through events.
 */
#include "cranwork/tools/plot_point_sample.h"

#include "base/format.h"
#include "base/json.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/vessa_event_listener.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "cranwork/story/plot_point_manager.h"
#include "cranwork/story/records.h"
#include "cranwork/story/story_events.h"
#include "cranwork/tools/canvas_dialogs.h"
#include "cranwork/tools/sample_contexts.h"
#include "engine/application.h"
#include "engine/assets/assets.h"

namespace qf::cranwork {

// The collections stand directly at the top level of the file, so these names are part of its
// format.
void PlotPointDatabaseFile::Describe(Fields& f) {
  f("_sequenceCollection", database._sequenceCollection);
  f("_sequences", database._sequences);
  f("_activationConditions", database._activationConditions);
  f("_frames", database._frames);
  f("_actions", database._actions);
}

void PlotPointMain::Describe(Fields& f) {
  CanvasMain::Describe(f);
  f("_plotPointController", _plotPointController);
  f("_plotPointDatabases", _plotPointDatabases);
}

std::unique_ptr<Context> PlotPointMain::CreateContext(ContextEnvironment environment) {
  return std::make_unique<PlotPointContext>(std::move(environment));
}

void PlotPointMain::OnStart() {
  // The registry and the resolver serve the parsing only and end with this method, while the
  // parsed databases stay in the member.
  RecordRegistry types;
  AddStoryRecords(types);
  PlotPointAssets assets(app());
  // Without this, a second start would add every database again.
  _databases.clear();
  for (const std::string& path : _plotPointDatabases) {
    const auto text = app().assets().Read(path);
    // One missing file stops the whole start.
    if (!text) throw Error(Format("There is no story database {0}", path));
    _databases.push_back(
        FromJson<PlotPointDatabaseFile>(Json::Parse(*text), {.types = &types, .strict = true, .resolver = &assets})
            .database);
  }
  CanvasMain::OnStart();
}

void PlotPointMain::Init() {
  CanvasMain::Init();
  // Both pointers are borrowed from the container; they stay null until this point, which is why
  // Terminate tests them.
  _plotPointManager = &dependencyContainer().Resolve<PlotPointManager>();
  _plotPointDataProvider = &dependencyContainer().Resolve<PlotPointDataProvider>();
  auto& listener = dependencyContainer().Resolve<IVessaEventListener>();
  _plotPointController->Initialize(listener, *_plotPointDataProvider, eventManager());
  // The player starts hidden and appears with the first started event.
  ShowPlayer(false);
  RegisterEventListeners();
}

void PlotPointMain::RegisterEventListeners() {
  IEventManager& events = eventManager();
  _listeners += events.Subscribe<PlotPointPlaybackAvailabilityChangedEvent>(
      [this](const PlotPointPlaybackAvailabilityChangedEvent& event) {
        // Losing availability pauses and hides the player; regaining it asks the manager for a
        // queued sequence.
        if (!event.canPlay) {
          _plotPointController->Pause();
          return ShowPlayer(false);
        }
        if (_plotPointManager->hasQueuedSequences()) PlayPlotPoint(_plotPointManager->GetNextSequence());
      });
  // A sequence queued while another plays is turned down by PlayPlotPoint; the handler for the
  // ended event asks the manager again.
  _listeners += events.Subscribe<PlotPointSequenceQueuedEvent>(
      [this](const PlotPointSequenceQueuedEvent& event) { PlayPlotPoint(event.sequenceData); });
  _listeners += events.Subscribe<PlotPointSequenceStartedEvent>([this] { ShowPlayer(true); });
  _listeners += events.Subscribe<PlotPointSequenceEndedEvent>([this] {
    // The pause comes before the next request, because PlayPlotPoint turns requests down while the
    // controller reports that it is playing.
    _plotPointController->Pause();
    ShowPlayer(false);
    if (_plotPointManager->hasQueuedSequences()) PlayPlotPoint(_plotPointManager->GetNextSequence());
  });
}

void PlotPointMain::UnregisterEventListeners() { _listeners.End(); }

void PlotPointMain::Terminate() {
  // The handlers capture this object and use the controller and the manager, so they are cut off
  // before the story state is cleared.
  UnregisterEventListeners();
  if (_plotPointDataProvider) _plotPointDataProvider->Clear();
  if (_plotPointManager) _plotPointManager->Cleanup();
  CanvasMain::Terminate();
}

void PlotPointMain::LoadStage() {
  // The provider is refilled first, so the base class loads the stage with the new stage's records
  // already in place.
  RefreshPlotPointDatabase();
  CanvasMain::LoadStage();
}

void PlotPointMain::RefreshPlotPointDatabase() {
  // The records of the previous stage must go, or its scenes would mix with the new ones. If
  // several databases name the current stage, all of them are loaded into the provider.
  _plotPointDataProvider->Clear();
  const std::string stageId = _content->currentStageId();
  for (const PlotPointDatabase& database : _databases) {
    if (database.associatedStageId() == stageId) database.Load(*_plotPointDataProvider);
  }
}

void PlotPointMain::PlayPlotPoint(const std::shared_ptr<PlotPointSequenceData>& sequence) {
  // Requests with no sequence, during a block or during playback are dropped without a message; an
  // accepted one starts at index 0.
  if (!sequence || !_plotPointController->canPlay() || _plotPointController->isPlaying()) return;
  _plotPointController->SetSequence(sequence, 0);
  _plotPointController->Play();
}

void PlotPointMain::ShowPlayer(bool shown) { _plotPointController->node().SetActive(shown); }

void PlotPointUI::Initialize(DependencyContainer& container, Main& main, const std::string& mainContentId) {
  CanvasUI::Initialize(container, main, mainContentId);
  _dialogListeners += dialog().onDialogOpened().Subscribe([this] { OnDialogOpened(); });
  // Playback returns on the signal that all dialogs are closed, not on each close: with two open,
  // closing one keeps the story held.
  _dialogListeners += dialog().onAllDialogsClosed().Subscribe([this] { OnAllDialogsClosed(); });
}

void PlotPointUI::Cleanup() {
  CanvasUI::Cleanup();
  _dialogListeners.End();
}

void PlotPointUI::OnDialogOpened() { eventManager().Send<PlotPointSetPlaybackAvailabilityEvent>(false); }

void PlotPointUI::OnAllDialogsClosed() { eventManager().Send<PlotPointSetPlaybackAvailabilityEvent>(true); }

}  // namespace qf::cranwork
