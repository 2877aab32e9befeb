/*
 * Runs the HUD panel of the current stage's goals. OnStart builds one mark per required goal and
 * one item per slot with an active goal, and UpdateProgress then redraws the count, the marks and
 * the ascend button, at the start and after every claim event. OnFrame polls for items that went
 * inactive although their slot has a goal. Pressing the ascend button only sends a signal and a
 * sound, and the end of the boss fight hides the panel.
 */
#include "game/goals/goal_panel.h"

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/goals/goal_item.h"
#include "game/model/game_signals.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/ui/dialogs/ascend_button_events.h"

namespace qf::game {
namespace {

// Frames between two checks in OnFrame; at 60 frames a second that makes four checks a second.
constexpr int FRAME_COUNT_INTERVAL = 15;

}  // namespace

// Every claim sets all the marks again, so the animation is kept for a mark whose image is still
// hidden. The scale drops to 0 before the image is activated, or it would appear at full size
// first.
void GoalCheckItem::SetGoalStatus(bool claimed) {
  if (claimed && !m_completeImage->activeSelf()) {
    m_completeImage->SetScale(0);
    TweenScale(*m_completeImage, 1, 0.5f).SetEase(Ease::InOutElastic);
  }
  m_completeImage->SetActive(claimed);
}

void UIGoalPanel::Describe(Fields& f) {
  f("m_canvasGroup", m_canvasGroup);
  f("m_sessionText", m_sessionText);
  f("m_quantityGoalsText", m_quantityGoalsText);
  f("m_goalCheckItemModel", m_goalCheckItemModel);
  f("m_goalCheckContainer", m_goalCheckContainer);
  f("m_goalProgressLiner", m_goalProgressLiner);
  f("m_ascendButton", m_ascendButton);
  f("m_goalsProgressContainer", m_goalsProgressContainer);
  f("m_moreSeasonsContainer", m_moreSeasonsContainer);
  f("m_noGoalsRemainingText", m_noGoalsRemainingText);
  f("m_shinyStarParticle", m_shinyStarParticle);
  f("m_goalItemTemplate", m_goalItemTemplate);
  f("m_goalItemContainer", m_goalItemContainer);
  f("m_showdownAudio", m_showdownAudio);
}

void UIGoalPanel::InstallBindings(Container& container) { container.BindInstance(*this); }

// Null when no item shows that goal at present.
GoalItem* UIGoalPanel::GetGoalItem(std::string_view goalId) const {
  for (const Handle<GoalItem>& item : m_goalItems) {
    if (item->GoalId() == goalId) return item.get();
  }
  return nullptr;
}

Button& UIGoalPanel::AscendButton() const { return *m_ascendButton; }

int UIGoalPanel::TotalGoals() const { return m_content->currentStage()->stageData()._numberOfGoalsRequired; }

int UIGoalPanel::CompletedGoals() const {
  return m_content->currentStage()->stageSavedData().GetNumberOfCompletedGoals();
}

// Adds up the lengths of the stage's goal sequences: sequences of 4, 3 and 5 goals make 12.
int UIGoalPanel::MaxGoals() const {
  int count = 0;
  for (const auto& sequence : m_content->currentStage()->stageData()._goalDataSequences) {
    count += static_cast<int>(sequence._goalIds.size());
  }
  return count;
}

bool UIGoalPanel::HasNextStage() const { return !m_content->nextStageId().empty(); }

void UIGoalPanel::OnCreated() {
  lifetime() += m_eventManager->Subscribe<cranwork::ClaimGoalPlayerEvent>([this] { UpdateProgress(); });
  lifetime() += m_ascendButton->onClick().Subscribe([this] { Ascend(); });
  lifetime() += m_signalBus->Subscribe<OnBossFightEndSignal>([this] { OnBossFightEnd(); });
}

// The marks must exist before UpdateProgress, which sets them by index. On the last stage none are
// made, since there is no ascension to count towards.
void UIGoalPanel::OnStart() {
  m_goalsProgressContainer->SetActive(HasNextStage());
  m_moreSeasonsContainer->SetActive(!HasNextStage());
  for (int i = 0; HasNextStage() && i < TotalGoals(); ++i) {
    m_goalCheckItems.emplace_back(&m_goalCheckItemModel->Instantiate<GoalCheckItem>(*m_goalCheckContainer));
  }
  UpdateProgress();

  const auto stage = m_content->currentStage();
  // The row places the items, so one template serves a slot on the left, in the middle or on the right alike.
  for (int slot = 0; slot < stage->numGoalSlots(); ++slot) {
    // An empty slot is skipped, so an item's index in m_goalItems can be lower than its slot. Use
    // the item's TrackId to get back to the slot, as OnFrame does.
    if (!stage->GetActiveGoal(slot)) continue;
    m_goalItems.emplace_back(&m_goalItemTemplate->Instantiate<GoalItem>(*m_goalItemContainer))->SetGoal(stage, slot);
  }
  m_sessionText->SetText(m_i18n->Get("stage." + stage->instanceId() + ".name"));
}

/// A goal that was started in an earlier run sends no event as it becomes active, and is found here.
void UIGoalPanel::OnFrame() {
  if (app().time().frameCount() % FRAME_COUNT_INTERVAL != 0 || !m_content->currentStage()) return;
  for (const Handle<GoalItem>& item : m_goalItems) {
    // An active item is left alone; only one that has been switched off is compared with its slot.
    if (item->node().activeSelf()) continue;
    const auto goal = m_content->currentStage()->GetActiveGoal(item->TrackId());
    if (!goal) continue;
    LogError("{0}.{1} Goal track {2} would be disabled. Current: {3} New: {4}", "UIGoalPanel", "Update",
             item->TrackId(), item->Goal() ? item->Goal()->staticDataId() : "", goal->staticDataId());
    item->UpdateGoal(goal);
  }
}

void UIGoalPanel::UpdateProgress() {
  const int completed = CompletedGoals();
  // This comes before the early return because the last stage can run out of goals as well.
  m_noGoalsRemainingText->SetActive(completed == MaxGoals());
  if (!HasNextStage()) return;

  ShowAscendButton(m_content->currentStage()->CanAscend());
  m_quantityGoalsText->SetText(m_i18n->Get("screen.ui_goal_panel.goals_progress", completed, TotalGoals()));
  // With 3 goals claimed, marks 0 to 2 are on. Claims beyond the required number find no further
  // mark to set.
  for (int i = 0; i < std::ssize(m_goalCheckItems); ++i) m_goalCheckItems[i]->SetGoalStatus(i < completed);
}

// The event goes out only when the button changes from hidden to shown, not on each later claim.
// It waits for the end of the frame, by which time the button has been activated below.
void UIGoalPanel::ShowAscendButton(bool shown) {
  if (shown && !m_ascendButton->node().activeSelf()) {
    m_goalProgressLiner->SetActive(false);
    app().routines().Start(lifetime(), After(EndOfFrame(), [this] {
                             m_eventManager->Dispatch(std::make_unique<AscendButtonDispatchEvent>());
                           }));
  }
  m_ascendButton->node().SetActive(shown);
}

void UIGoalPanel::Ascend() {
  m_signalBus->Fire<OnAscendButtonClickedSignal>();
  m_audioManager->PostEvent(m_showdownAudio);
}

// Transparency alone leaves the nodes active and able to take input. Nothing in this class makes
// the panel visible again.
void UIGoalPanel::OnBossFightEnd() {
  m_noGoalsRemainingText->SetActive(false);
  m_shinyStarParticle->SetActive(false);
  m_canvasGroup->SetAlpha(0);
  // The stage is over, so the unseen buttons must not answer.
  m_canvasGroup->SetBlocksRaycasts(false);
}

}  // namespace qf::game
