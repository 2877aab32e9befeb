#include "game/story/pp_main.h"

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/vessa_event_listener.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/rewards/ui_gacha_screen.h"
#include "game/services/device_prefs.h"
#include "game/services/entity_lookups.h"
#include "game/story/memento_controller.h"
#include "game/story/pp_controller.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/ui/celebration.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

using namespace cranwork;

void PPMain::Describe(Fields& f) {
  f("m_plotPointController", m_plotPointController);
  f("m_playbackPanel", m_playbackPanel);
}

void PPMain::InstallBindings(Container& container) {
  container.BindInstance<IStoryActivity>(*this);
  container.BindInstance(*m_plotPointController);
  container.BindInstance(*m_playbackPanel);
  container.Bind<MementoController>();
}

bool PPMain::IsPlaying() const { return m_plotPointController->isPlaying(); }
bool PPMain::HasQueuedSequences() const { return m_plotPointManager->hasQueuedSequences(); }

void PPMain::OnCreated() {
  lifetime() += m_signalBus->Subscribe<QueueStorySceneSignal>([this](const auto& scene) { QueueScene(scene.id); });
  lifetime() += m_eventManager->Subscribe<PlotPointPlaybackAvailabilityChangedEvent>(
      [this](const auto& event) { OnPlaybackAvailabilityChanged(event.canPlay); });
  lifetime() += m_eventManager->Subscribe<PlotPointSequenceQueuedEvent>([this](const auto& event) {
    LogInfo("[{0}]: Queue sequence with id: {1}", "PPMain", event.sequenceData->id());
    PlayNextWhenIdle();
  });
  lifetime() += m_eventManager->Subscribe<PlotPointSequenceEndedEvent>(
      [this](const auto& event) { OnSequenceEnded(*event.sequenceData); });
  lifetime() += m_plotPointController->onSequenceSet().Subscribe(
      [](const auto& sequence) { LogInfo("[{0}]: Set sequence with id: {1}", "PPController", sequence.id()); });
  // It announces that playback is available, which plays what the stage's start has queued already.
  m_plotPointController->Initialize(*m_vessaEventListener, *m_plotPointDataProvider, *m_eventManager);
  // A live event's milestone panel switches it on again, once it has caught up.
  if (!IsMainGame(m_content.get()) && m_devicePrefs->HasLastActiveMilestoneIndex(m_content->staticDataId())) {
    m_eventManager->Send<PlotPointSetPlaybackAvailabilityEvent>(false);
  }
}

void PPMain::QueueScene(const std::string& id) {
  if (!m_plotPointDataProvider->Has(id)) return LogError(" Plot point with ID {0} doesn't exist", id);
  m_plotPointManager->QueueSequence(m_plotPointDataProvider->GetData<PlotPointSequenceData>(id));
}

void PPMain::OnPlaybackAvailabilityChanged(bool canPlay) {
  LogInfo("[{0}]: Playback availability changed to {1}", "PPMain", canPlay ? "True" : "False");
  if (canPlay) return PlayNextWhenIdle();
  m_plotPointController->Pause();
  m_plotPointController->node().SetActive(false);
}

void PPMain::PlayNextWhenIdle() {
  if (HasQueuedSequences() || m_plotPointController->sequence()) StartRoutine(PlayWhenIdle());
}

Routine PPMain::PlayWhenIdle() {
  co_await NextFrame();
  co_await Until([this] { return !m_screenManager->IsShown<UIGachaScreen>(); });
  co_await NextFrame();
  co_await Until([this] { return !m_feedbackManager->IsPlaying(); });
  co_await NextFrame();
  PlayNext();
}

/// Several routines may have been waiting, so the queue is asked only now.
void PPMain::PlayNext() {
  PPController& player = *m_plotPointController;
  if (!player.canPlay() || player.isPlaying()) return;
  if (player.sequence()) {
    // It was interrupted, and goes on from the start of its frame.
    player.node().SetActive(true);
    player.Play();
    return player.SetFrameIndex(player.currentFrameIndex());
  }

  const auto sequence = m_plotPointManager->GetNextSequence();
  if (!sequence) return;
  if (IsSkipped(*sequence)) {
    m_eventManager->Send<PlotPointSequenceStartedEvent>(sequence);
    m_eventManager->Send<PlotPointSequenceEndedEvent>(sequence);
    return;
  }

  LogInfo("[{0}]: Play plot point - {1}", "PPMain", sequence->id());
  player.node().SetActive(true);
  player.Play();
  try {
    player.SetSequence(sequence, 0);
  } catch (const std::exception& exception) {
    // A scene that cannot be shown leaves the queue, rather than cover the town for good. A replay hears of its end,
    // so that it moves on; a scene of the stage is not noted as seen, so that it plays once its data is mended.
    LogException(exception);
    m_eventManager->Send<PlotPointSequenceStartedEvent>(sequence);
    if (m_mementoController->IsPlaying()) {
      m_eventManager->Send<PlotPointSequenceEndedEvent>(sequence);
      return;
    }
    OnSequenceEnded(*sequence);
  }
}

bool PPMain::IsSkipped(const PlotPointSequenceData& sequence) const {
  if (!app().preferences().HasKey("skip_plot_points")) return false;
  return std::ranges::none_of(
      m_plotPointDataProvider->GetData<IPlotPointFrameData>(sequence._frameIds),
      [](const auto& frame) { return std::ranges::any_of(frame->_actionIds, IsBossFightActionId); });
}

void PPMain::OnSequenceEnded(const PlotPointSequenceData& sequence) {
  m_plotPointController->Pause();
  m_plotPointController->Cleanup();
  if (HasQueuedSequences()) {
    PlayNextWhenIdle();
  } else {
    m_plotPointController->FadeBackToTown();
  }
  // The makers' story mode is not lowered here: once the panel has played a scene, every later scene of the process
  // skips its fight and what follows a stage's end.
  LogInfo("[{0}]: plot point {1} sequence ended ", "PPMain", sequence.id());
}

}  // namespace qf::game
