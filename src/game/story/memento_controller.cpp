/*
 * Replays the story sequences tied to one stage by feeding them, one at a time, to the same queue
 * that normal play uses. PlayMemento collects them and queues the first; the first frame of each
 * brings up the button bar, and its end event takes the bar down and leads to the next one or to
 * the end. The buttons never swap sequences themselves: Leave notes the wanted index and sends the
 * end event after a fade, so skipping and playing through share OnSequenceEnded. A non-empty
 * m_sequences is what marks a replay as running.
 */
#include "game/story/memento_controller.h"

#include <algorithm>

#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/i18n.h"
#include "game/story/pp_controller.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/ui/overlay_controller.h"

namespace qf::game {

void PPPlaybackPanel::Describe(Fields& f) {
  f("m_previousButton", m_previousButton);
  f("m_continueButton", m_continueButton);
  f("m_nextButton", m_nextButton);
  f("m_exitButton", m_exitButton);
  f("m_footerLabel", m_footerLabel);
  f("m_tapHint", m_tapHint);
  f("m_tapHintLift", m_tapHintLift);
}

// The hint moves by an offset, so m_lifted pairs each lift with one drop in OnDisabled; without
// it, repeated calls would push the hint further each time.
void PPPlaybackPanel::OnEnabled() {
  if (!m_tapHint || m_lifted) return;
  Placement placement = m_tapHint->placement();
  placement.position += m_tapHintLift;
  m_tapHint->SetPlacement(placement);
  m_lifted = true;
}

void PPPlaybackPanel::OnDisabled() {
  if (!m_tapHint || !m_lifted) return;
  Placement placement = m_tapHint->placement();
  placement.position -= m_tapHintLift;
  m_tapHint->SetPlacement(placement);
  m_lifted = false;
}

bool MementoController::PlayMemento(const std::string& stageId) {
  if (IsPlaying()) return false;
  // Collected in a local first, so a refused stage leaves IsPlaying false and the members
  // untouched.
  decltype(m_sequences) sequences;
  for (const auto& scene : m_staticData->GetAllData<OrvikPlotPointStageData>()) {
    if (!scene->_playOnMemento || scene->_associatedStageId != stageId) continue;
    if (!m_plotPointDataProvider->Has(scene->_plotPointSequenceId)) continue;
    sequences.push_back(m_plotPointDataProvider->GetData<cranwork::PlotPointSequenceData>(scene->_plotPointSequenceId));
  }
  if (sequences.empty()) return false;
  std::ranges::sort(sequences, {}, [](const auto& sequence) { return sequence->id(); });
  m_sequences = std::move(sequences);
  m_currentAssociatedStageId = stageId;

  m_whilePlaying += m_eventManager->Subscribe<cranwork::PlotPointSequenceEndedEvent>(
      [this](const auto& event) { OnSequenceEnded(*event.sequenceData); });
  m_whilePlaying += m_plotPointController->onFrameSet().Subscribe([this](int index) {
    if (index == 0) ShowBar();
  });
  const PPPlaybackPanel& bar = *m_playbackPanel;
  m_whilePlaying += bar.m_previousButton->onClick().Subscribe([this] { Leave(m_currentSequenceIndex - 1); });
  m_whilePlaying += bar.m_nextButton->onClick().Subscribe([this] { Leave(m_currentSequenceIndex + 1); });
  m_whilePlaying += bar.m_exitButton->onClick().Subscribe([this] { HandleExitButton(); });
  m_whilePlaying +=
      bar.m_continueButton->onClick().Subscribe([this] { m_plotPointController->HandleContinueButtonClick(); });
  Queue(0);
  return true;
}

// Presets the following index, so a sequence that plays to its end moves on by itself; Leave
// overwrites it. The index must lie within m_sequences.
void MementoController::Queue(int index) {
  m_currentSequenceIndex = index;
  m_nextSequenceIndex = index + 1;
  m_plotPointManager->QueueSequence(m_sequences[static_cast<std::size_t>(index)]);
}

void MementoController::ShowBar() {
  const PPPlaybackPanel& bar = *m_playbackPanel;
  const auto enable = [](Button& button, bool usable) {
    button.SetInteractable(usable);
    button.image()->SetColor(usable ? NormalColor : DisabledColor);
  };
  enable(*bar.m_previousButton, m_currentSequenceIndex > 0);
  // On the last of three, at index 2, previous is usable, next is not and the footer reads 3/3.
  enable(*bar.m_nextButton, m_currentSequenceIndex + 1 < count());
  bar.m_footerLabel->SetText(Format("{0} {1}/{2}", m_i18n->Get("stage." + m_currentAssociatedStageId + ".description"),
                                    m_currentSequenceIndex + 1, count()));
  bar.node().SetActive(true);
  m_signalBus->Fire(OnMementoSceneSignal{m_currentAssociatedStageId, m_currentSequenceIndex});
}

void MementoController::Leave(int nextIndex) {
  if (!IsPlaying() || m_plotPointController->IsTransitioning) return;
  m_nextSequenceIndex = nextIndex;
  m_plotPointController->IsTransitioning = true;
  // The callback belongs to m_whileOnScene, which OnSequenceEnded ends, so a fade begun for one
  // sequence can't end the one queued after it.
  m_overlay->DoFadeIn(PPController::kFadeSeconds, m_whileOnScene.Guard([this] {
    m_eventManager->Send<cranwork::PlotPointSequenceEndedEvent>(
        m_sequences[static_cast<std::size_t>(m_currentSequenceIndex)]);
  }));
}

void MementoController::OnSequenceEnded(const cranwork::PlotPointSequenceData& sequence) {
  m_playbackPanel->node().SetActive(false);
  if (sequence.id() != m_sequences[static_cast<std::size_t>(m_currentSequenceIndex)]->id()) return;
  m_whileOnScene.End();
  m_plotPointController->IsTransitioning = false;
  // Exit asks for -1, and playing through the last of three asks for 3; both fall outside the
  // range and close the replay.
  if (m_nextSequenceIndex >= 0 && m_nextSequenceIndex < count()) return Queue(m_nextSequenceIndex);
  m_whilePlaying.End();
  m_sequences.clear();
}

}  // namespace qf::game
