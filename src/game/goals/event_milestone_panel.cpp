/*
 * Shows a live event's milestone track: progress bar, check marks, next prize and time left. The
 * saved milestone index is the truth, and MilestoneTrackMemory holds what the player last saw.
 * When the two differ, on enabling or after a completion, the CatchUp routine plays the missing
 * milestones one by one; otherwise UpdateActiveMilestone shows the current one and listens for
 * changes. Completions during play pass through the feedback queue, which waits until this panel
 * reports that it has finished.
 */
#include "game/goals/event_milestone_panel.h"

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/motion/animator.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/slider.h"
#include "game/goals/event_time_left.h"
#include "game/goals/milestone_prize_look.h"
#include "game/goals/milestone_track_memory.h"
#include "game/hud/event_information.h"
#include "game/services/analytics/game_analytics.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/tutorials.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

constexpr float kBarSeconds = 0.33f;
constexpr float kCatchUpFillSeconds = 1;
constexpr float kQueuedFillSeconds = 0.33f;
constexpr float kDelaySeconds = 0.4f;
constexpr float kAnimationSeconds = 1.3f;

}  // namespace

void EventMilestoneCheckItem::SetMilestoneStatus(bool completed) { m_completeImage->SetActive(completed); }

void UIEventMilestonePanel::Describe(Fields& f) {
  f("m_sessionText", m_sessionText);
  f("m_timeContainer", m_timeContainer);
  f("m_buttonTutorialTimeRemains", m_buttonTutorialTimeRemains);
  f("m_milestoneCheckItemModel", m_milestoneCheckItemModel);
  f("m_milestoneCheckItemsContainer", m_milestoneCheckItemsContainer);
  f("m_currentRewardCardView", m_currentRewardCardView);
  f("m_currentRewardCardViewCanvas", m_currentRewardCardViewCanvas);
  f("m_rewardAnimator", m_rewardAnimator);
  f("m_milestoneSlider", m_milestoneSlider);
  f("m_milestoneProgressText", m_milestoneProgressText);
  f("m_milestoneCurrencyIcon", m_milestoneCurrencyIcon);
  f("m_eventGoalsContainerPosition", m_eventGoalsContainerPosition);
  f("m_eventInfoButton", m_eventInfoButton);
  f("m_nextRewardFlag", m_nextRewardFlag);
  f("m_completedText", m_completedText);
  f("m_goalBar", m_goalBar);
  f("m_goalItemContainer", m_goalItemContainer);
  f("m_goalsItemsContainer", m_goalsItemsContainer);
}

void UIEventMilestonePanel::EnableTutorialButton(bool on) { m_buttonTutorialTimeRemains->node().SetActive(on); }

// A missing screen manager or story counts as nothing being shown or played, so the animation is
// not held up for want of them.
bool UIEventMilestonePanel::ShouldPlayOnTutorial() const {
  const bool screenShown = m_screenManager && m_screenManager->AnyScreenShown();
  const bool storyPlaying = m_story && m_story->IsPlaying();
  return !screenShown && !storyPlaying;
}

bool UIEventMilestonePanel::CanPlayMilestoneAnimation() const {
  return !(m_tutorialManager && m_tutorialManager->HasActiveTutorial()) && ShouldPlayOnTutorial();
}

std::string UIEventMilestonePanel::ContentId() const { return m_memory->ContentId(); }

// This is both the active milestone's index and the number completed. After the last one it equals
// MilestoneCount(), so it must be checked before it is used as an index.
int UIEventMilestonePanel::SavedMilestoneIndex() const {
  return m_eventContent->eventContentSavedData().milestoneIndex();
}

int UIEventMilestonePanel::MilestoneCount() const { return static_cast<int>(m_eventContent->milestones().size()); }

// The index must be below MilestoneCount(), or at() throws.
const cranwork::MilestoneData& UIEventMilestonePanel::MilestoneAt(int index) const {
  return m_eventContent->milestones().at(index)->milestoneData();
}

void UIEventMilestonePanel::OnCreated() {
  m_memory = container().Make<MilestoneTrackMemory>();
  m_timeLeft = container().Make<EventTimeLeft>();
  m_prizes = container().Make<MilestonePrizeLook>();
  EnableTutorialButton(false);
  m_isEvent = !IsMainGame(m_content.get());
  // In the main game the setup ends before m_eventContent is assigned. OnStart, OnEnabled and
  // OnFrame test that pointer and return early without it.
  if (!m_isEvent) return;

  const std::string contentId = ContentId();
  m_timeLeft->Track(contentId);
  if (m_goalsItemsContainer && m_eventGoalsContainerPosition) {
    m_goalsItemsContainer->SetPosition(m_eventGoalsContainerPosition->position());
  }
  if (m_goalItemContainer) m_goalItemContainer->SetPosition(m_goalItemContainer->position() + Vec2{0, 5});

  m_eventContent = dynamic_cast<cranwork::EventContent*>(m_content.get());
  if (!m_eventContent) {
    LogError("The contentId is different from 'main_game' but its IEventContent was not found");
    return;
  }
  // Missing settings are only logged; the track is still built from the event's own milestones.
  if (!m_eventContentService->GetEventSettings(contentId)) {
    LogError("No EventSettings was found for the content '{0}'", contentId);
  }
  // There is one check mark per milestone in track order, so UpdateCheckButtons can use the same
  // index for both.
  for (int i = 0; i < MilestoneCount(); ++i) {
    m_milestoneCheckItems.emplace_back(
        &m_milestoneCheckItemModel->Instantiate<EventMilestoneCheckItem>(*m_milestoneCheckItemsContainer));
  }
  if (!m_eventScreens) {
    m_eventInfoButton->node().SetActive(false);
    return;
  }
  lifetime() += m_eventInfoButton->onClick().Subscribe([this] { m_eventScreens->ShowEventInformation(ContentId()); });
}

void UIEventMilestonePanel::OnStart() {
  if (!m_eventContent) return;
  // The main object holds the story back on entering for the catch-up to let go; with none to play, it goes on now.
  if (!m_isPlayingMilestoneAnimation && !std::exchange(m_storyReleased, true)) {
    m_eventManager->Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(true);
  }
  m_lastMilestoneIndex = m_memory->LastActiveIndex(SavedMilestoneIndex());
  // Milestones completed while the panel was away are reported now.
  if (!m_gameSceneAnalyticsListener) return;
  // With 2 last seen and 4 saved, milestones 2 and 3 are reported. The saved index is left out, as
  // that milestone is still active.
  for (int i = m_lastMilestoneIndex; i < SavedMilestoneIndex(); ++i) {
    m_gameSceneAnalyticsListener->InnerOnMilestoneComplete(ContentId(), i);
  }
}

void UIEventMilestonePanel::OnEnabled() {
  if (!m_eventContent) return;
  const int saved = SavedMilestoneIndex();
  m_lastMilestoneIndex = m_memory->LastActiveIndex(saved);
  // The second test guards the index, since ShowMilestone below needs a milestone that exists.
  if (m_lastMilestoneIndex >= saved || m_lastMilestoneIndex >= MilestoneCount()) return UpdateActiveMilestone();

  // Show it as it was last seen, and then play what happened since.
  ShowMilestone(m_lastMilestoneIndex, m_lastMilestoneIndex, m_memory->LastProgress(), kBarSeconds);
  StartCatchUp(kCatchUpFillSeconds, kDelaySeconds, kAnimationSeconds);
}

void UIEventMilestonePanel::OnDisabled() {
  // Listening ends on every disable, even with no run to stop; the next enable sets it up again.
  m_tracking.End();
  if (!m_isPlayingMilestoneAnimation) return;
  // The run stops with us; what it has not shown is shown at the next enable.
  m_catchUp.Stop();
  m_isPlayingMilestoneAnimation = false;
  // From here on, this undoes what a stopped run may have left behind: input turned off, the prize
  // card on another layer, and a feedback queue still waiting.
  app().input().SetEnabled(true);
  PutRewardBack();
  ReleaseFeedback();
}

void UIEventMilestonePanel::UpdateActiveMilestone() {
  // The old subscriptions go first, so that repeated calls do not leave two handlers, or one for
  // an earlier milestone's currency.
  m_tracking.End();
  const int saved = SavedMilestoneIndex();
  m_lastMilestoneIndex = saved;
  m_memory->SetLastActiveIndex(saved);
  // Past the last milestone there is nothing left to follow, so no subscription is made.
  if (saved >= MilestoneCount()) return ShowAllDone();

  const auto& milestone = *m_eventContent->milestones()[saved];
  ShowMilestone(saved, saved, milestone.milestoneSavedData().progress(), kBarSeconds);
  m_currentMilestoneCurrency = m_prizes->Currency(milestone.milestoneData()._currencyId);
  if (m_currentMilestoneCurrency) {
    m_tracking += m_eventManager->Subscribe<cranwork::CurrencyChangedEvent>(
        [this](const auto&) {
          const int index = SavedMilestoneIndex();
          // The currency that completes a milestone may move the saved index before this handler
          // runs. Ignoring that change keeps the bar from jumping to the next milestone ahead of
          // the animation.
          if (index != m_lastMilestoneIndex || index >= MilestoneCount()) return;
          const auto& active = *m_eventContent->milestones()[index];
          const double progress = active.milestoneSavedData().progress();
          // Remembered so that a later catch-up can start the bar from where the player last saw
          // it.
          m_memory->SetLastProgress(progress);
          UpdateProgressBar(progress, active.targetProgression(), kBarSeconds);
        },
        m_currentMilestoneCurrency);
  }
  m_tracking += m_eventManager->Subscribe<cranwork::MilestoneCompletedPlayerEvent>(
      [this](const auto&) { OnMilestoneCompleted(); });
}

// `index` picks the milestone whose prize and target are shown, and `completed` is how many check
// marks are lit.
void UIEventMilestonePanel::ShowMilestone(int index, int completed, double progress, float seconds) {
  const auto& milestone = MilestoneAt(index);
  ShowCurrencyIcon(milestone);
  UpdateCheckButtons(completed);
  UpdateProgressBar(progress, milestone._targetAmount, seconds);
  UpdateRewardIcon(milestone);
  m_completedText->SetActive(false);
  m_nextRewardFlag->SetActive(true);
}

void UIEventMilestonePanel::ShowCurrencyIcon(const cranwork::MilestoneData& milestone) {
  m_milestoneCurrencyIcon->SetSprite(m_prizes->CurrencyIcon(milestone));
}

void UIEventMilestonePanel::ShowAllDone() {
  UpdateCheckButtons(MilestoneCount());
  SlideBarTo(1.0f, kBarSeconds);
  m_currentRewardCardView->node().SetActive(false);
  m_nextRewardFlag->SetActive(false);
  m_completedText->SetActive(true);
  // An event without milestones has no last one to take an icon and amount from.
  if (MilestoneCount() == 0) return;
  const auto& last = MilestoneAt(MilestoneCount() - 1);
  ShowCurrencyIcon(last);
  m_milestoneProgressText->SetText(ToDisplayableString(last._targetAmount));
}

void UIEventMilestonePanel::UpdateCheckButtons(int count) {
  // A count of 2 lights items 0 and 1 and clears the rest, so the marks can go back as well as
  // forward.
  for (int i = 0; i < std::ssize(m_milestoneCheckItems); ++i) m_milestoneCheckItems[i]->SetMilestoneStatus(i < count);
}

void UIEventMilestonePanel::UpdateProgressBar(double current, double target, float seconds) {
  // 30 of 120 puts the bar at 0.25. A target of 0 or less shows a full bar, which avoids the
  // division.
  SlideBarTo(static_cast<float>(target > 0 ? current / target : 1), seconds);
  m_milestoneProgressText->SetText(
      Format(TEXT_PROGRESSION_FORMAT, ToDisplayableString(current), ToDisplayableString(target)));
}

Tween UIEventMilestonePanel::SlideBarTo(float value, float seconds) {
  // The former slide is stopped first, or two tweens would write to the same slider. The new one
  // starts from the slider's present value.
  m_barTween.Kill();
  m_barTween = app().tweens().To(
      lifetime(), [this] { return m_milestoneSlider->value(); },
      [this](float each) { m_milestoneSlider->SetValue(each); }, value, seconds);
  return m_barTween;
}

void UIEventMilestonePanel::UpdateRewardIcon(const cranwork::MilestoneData& milestone) {
  const auto card = m_prizes->PrizeCard(milestone);
  // Without a card for the prize, the view keeps what it showed before.
  if (!card) return;
  m_currentRewardCardView->node().SetActive(true);
  m_currentRewardCardView->SetData(*card);
}

void UIEventMilestonePanel::OnMilestoneCompleted() {
  // Further completions go unheard until UpdateActiveMilestone subscribes again. None is lost,
  // because CatchUp reads the saved index anew each round.
  m_tracking.End();
  if (m_isPlayingMilestoneAnimation || !node().isActive()) return;
  // The queue may call back much later, so it gets a handle that can be tested and not a bare
  // pointer to the panel.
  m_feedbackManager->DoFeedback([self = Handle<UIEventMilestonePanel>(this), &queue = *m_feedbackManager] {
    // Gone or hidden meanwhile, it lets the queue go on: the next enable shows what was missed.
    if (!self || !self->node().isActive()) return queue.FinishedFeedback();
    // From here the queue waits for this panel, and ReleaseFeedback must run once, at the end of
    // the run or on disabling.
    self->m_holdsFeedback = true;
    // A run that an enable started in the meantime picks the new milestone up, and lets the queue go on.
    if (!self->m_isPlayingMilestoneAnimation) self->StartCatchUp(kQueuedFillSeconds, kDelaySeconds, kAnimationSeconds);
  });
}

void UIEventMilestonePanel::StartCatchUp(float fillSeconds, float delaySeconds, float animationSeconds) {
  // Raised before the routine starts, so that a run still in its first frame's wait already counts
  // as playing.
  m_isPlayingMilestoneAnimation = true;
  m_catchUp = StartRoutine(CatchUp(fillSeconds, delaySeconds, animationSeconds));
}

Routine UIEventMilestonePanel::CatchUp(float fillSeconds, float delaySeconds, float animationSeconds) {
  co_await NextFrame();
  const int first = m_lastMilestoneIndex;
  // With 2 last seen and 4 saved, this plays milestones 2 and 3. Should a fifth be reached
  // meanwhile, the fresh read of the saved index adds another round.
  for (int i = first; i < SavedMilestoneIndex() && i < MilestoneCount(); ++i) {
    const auto& milestone = MilestoneAt(i);
    // The first milestone fills from the remembered progress, the following ones from 0. Storing
    // the index as well lets an interrupted run resume at this milestone instead of the first.
    if (i != first) {
      m_memory->SetLastActiveIndex(i);
      m_memory->SetLastProgress(0.0);
    }
    // The special offer's tutorial does not hold the animation back as other tutorials do; open
    // screens and a playing story still do.
    const bool specialOffer = m_tutorialManager && m_tutorialManager->GetCurrentTutorial() &&
                              m_tutorialManager->GetCurrentTutorial()->kind() == kSpecialOfferTutorial;
    co_await Until(
        [this, specialOffer] { return specialOffer ? ShouldPlayOnTutorial() : CanPlayMilestoneAnimation(); });

    // Input stays off while the bar fills and the prize is shown. OnDisabled turns it on again if
    // the panel is hidden in between.
    app().input().SetEnabled(false);
    UpdateCheckButtons(i);
    UpdateProgressBar(m_memory->LastProgress(), milestone._targetAmount, kBarSeconds);
    UpdateRewardIcon(milestone);
    const double target = milestone._targetAmount;
    // This replaces the slide just started by UpdateProgressBar. The text follows the slider: with
    // a target of 200 and the bar at 0.5, it reads 100 of 200.
    SlideBarTo(1.0f, fillSeconds).OnUpdate([this, target] {
      m_milestoneProgressText->SetText(Format(TEXT_PROGRESSION_FORMAT,
                                              ToDisplayableString(target * m_milestoneSlider->value()),
                                              ToDisplayableString(target)));
    });
    co_await Seconds(fillSeconds);
    co_await Seconds(delaySeconds);

    // The card's own layer is kept before it is raised, for PutRewardBack to restore.
    m_rewardLayer = m_currentRewardCardViewCanvas->sortingLayer();
    m_currentRewardCardViewCanvas->SetSortingLayer("HeroMoment");
    if (m_rewardAnimator) m_rewardAnimator->SetTrigger(kUnlockTrigger);
    co_await Seconds(animationSeconds);

    // Input comes back before the wait for open screens, because the player needs it to close
    // them.
    app().input().SetEnabled(true);
    co_await Until([this] { return !(m_screenManager && m_screenManager->AnyScreenShown()); });
    // Setting the flag tells OnStart that the story has been let go, so it does not send the same
    // event again.
    m_storyReleased = true;
    m_eventManager->Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(true);
    co_await Seconds(delaySeconds);

    PutRewardBack();
    // The slide must be stopped before the bar is emptied, or a last update could write over the
    // 0.
    m_barTween.Kill();
    m_milestoneSlider->SetValue(0);
    co_await NextFrame();
  }
  UpdateActiveMilestone();
  m_isPlayingMilestoneAnimation = false;
  // The queue is released last: its next entry may call this panel at once, and would start no new
  // run while the playing flag was still up.
  ReleaseFeedback();
}

void UIEventMilestonePanel::PutRewardBack() {
  // The exchange empties the stored layer, so a second call, or one before the card was raised,
  // changes nothing.
  if (m_rewardLayer) m_currentRewardCardViewCanvas->SetSortingLayer(*std::exchange(m_rewardLayer, std::nullopt));
}

void UIEventMilestonePanel::ReleaseFeedback() {
  // A run started by OnEnabled may hold no place in the queue, and then there is nothing to
  // finish. Clearing the flag first keeps one hold from being finished twice.
  if (!std::exchange(m_holdsFeedback, false)) return;
  m_feedbackManager->FinishedFeedback();
}

void UIEventMilestonePanel::OnFrame() {
  if (!m_eventContent) return;
  m_sessionText->SetText(m_timeLeft->Text());
}

}  // namespace qf::game
