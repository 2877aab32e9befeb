#include "game/goals/goal_story.h"

#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/routine.h"
#include "game/services/entity_lookups.h"
#include "game/ui/celebration.h"

namespace qf::game {
namespace {

constexpr const char* LAST_STAGE_WARNING = "last_stage_warning";
constexpr const char* NEW_STAGE_AVAILABLE = "new_stage_available";
/// The device's note of the stage on which the warning was given.
constexpr std::string_view kFinalStage = "FinalStage";

}  // namespace

void GoalStory::Initialize() {
  if (m_content->nextStageId().empty() || app().preferences().GetString(kFinalStage) != m_content->currentStageId()) {
    return;
  }
  m_signalBus->Fire(QueueStorySceneSignal{NEW_STAGE_AVAILABLE});
  app().preferences().DeleteKey(kFinalStage);
}

void GoalStory::BeforeClaim() {
  m_whileWaiting.End();
  SetPlayback(false);
  WarnOfFinalStage();
}

void GoalStory::AfterReward() {
  // A live event's milestones decide when its scenes play.
  if (!IsMainGame(m_content.get())) return;
  m_whileWaiting.End();
  app().routines().Start(m_whileWaiting,
                         After(Until([this] { return !IsCelebrating(); }), [this] { SetPlayback(true); }));
}

void GoalStory::SetPlayback(bool canPlay) {
  m_eventManager->Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(canPlay);
}

void GoalStory::WarnOfFinalStage() {
  // The warning tells of the end of the main story. A live event always stands on its last stage, and must neither
  // tell it nor use up the main game's one warning.
  if (!IsMainGame(m_content.get())) return;
  const cranwork::Stage& stage = *m_content->currentStage();
  // It comes with the second goal beyond those required.
  const bool isDue = stage.stageSavedData().GetNumberOfCompletedGoals() == stage.stageData()._numberOfGoalsRequired + 1;
  if (!isDue || !m_content->nextStageId().empty() || !app().preferences().GetString(kFinalStage).empty()) return;
  m_signalBus->Fire(QueueStorySceneSignal{LAST_STAGE_WARNING});
  app().preferences().SetString(kFinalStage, m_content->currentStageId());
}

bool GoalStory::IsCelebrating() const {
  bool answer = false;
  m_signalBus->Fire(IsCelebratingQuery{answer});
  return answer;
}

}  // namespace qf::game
