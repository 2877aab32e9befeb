/*
 * Runs one goal slot of the HUD through a cycle: bind a goal, follow its progress, offer the
 * claim, present the prize, hide, and wait for the slot's next goal. UpdateGoal binds, Refresh
 * chooses between the claim and in-progress buttons, and OnGoalClaimed unbinds. Subscriptions for
 * the current goal live in m_whileBound, those of the item itself in lifetime(). Apart from that
 * cycle, a check every few frames greys the claim while a tutorial blocks it.
 */
#include "game/goals/goal_item.h"

#include "base/format.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/render/graphic.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/scene/frame_time.h"
#include "engine/ui/button.h"
#include "game/goals/goal_info_screen.h"
#include "game/goals/goal_item_info.h"
#include "game/goals/goal_prize.h"
#include "game/goals/goal_progress.h"
#include "game/goals/goal_story.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/tutorials.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/goal_progress_bar.h"

namespace qf::game {

void GoalItem::Describe(Fields& f) {
  f("m_goalDescription", m_goalDescription);
  f("m_goalProgress", m_goalProgress);
  f("m_goalItemIcon", m_goalItemIcon);
  f("m_goalItemClaimRewardContainer", m_goalItemClaimRewardContainer);
  f("m_goalItemInProgressContainer", m_goalItemInProgressContainer);
  f("m_rewardImage", m_rewardImage);
  f("m_rewardToClaimImage", m_rewardToClaimImage);
  f("m_cardView", m_cardView);
  f("m_infoSound", m_infoSound);
  f("m_claimSound", m_claimSound);
  f("m_readySound", m_readySound);
}

Button& GoalItem::GoalItemClaimRewardContainer() const { return *m_goalItemClaimRewardContainer; }

Particles* GoalItem::ParticleSystem() const { return node().FindInChildren<Particles>(Search::All); }

void GoalItem::OnCreated() {
  m_prize = container().Make<GoalPrize>();
  lifetime() += m_goalItemClaimRewardContainer->onClick().Subscribe([this] { OnClaimClick(); });
  lifetime() += m_goalItemInProgressContainer->onClick().Subscribe([this] { OnGoalInfoClick(); });
  // Held by lifetime() and not by m_whileBound, so an item that was hidden after a claim still
  // hears of its next goal. The event comes for other slots too, hence the comparison with this
  // slot's active goal.
  lifetime() += m_eventManager->Subscribe<cranwork::CreateGoalPlayerEvent>([this](const auto& event) {
    if (!m_goal && m_stage->GetActiveGoal(m_trackId) == event.goal) UpdateGoal(event.goal);
  });
}

void GoalItem::OnEnabled() {
  if (m_goal) m_goalProgress->SetProgress(m_goal->normalizedProgress());
}

// A bright claim that does not answer would look broken: while a lesson holds the input, it waits grey and still,
// unless the lesson points at it.
void GoalItem::OnFrame() {
  // With 10 frames between checks, it looks at frames 0, 10, 20 and so on, which spares a raycast
  // per frame; a change may show up to nine frames late.
  if (app().time().frameCount() % kFramesBetweenHoldChecks != 0) return;
  const Button& claim = *m_goalItemClaimRewardContainer;
  bool held = false;
  // When the claim is hidden or no tutorial runs, held stays false, so an earlier hold is undone.
  if (claim.node().isActive() && m_tutorials && m_tutorials->HasActiveTutorial()) {
    const Graphic* top = app().renderer().Raycast(ScreenRect(claim.node()).center());
    // Hitting the claim's own node or one of its children means a tap gets through. Another
    // graphic on top, or none at all, counts as held.
    held = !top || !top->node().IsWithin(claim.node());
  }
  HoldClaim(held);
}

void GoalItem::HoldClaim(bool held) {
  // The old state comes back from the exchange, so colours and particles are touched only when the
  // hold begins or ends.
  if (std::exchange(m_claimHeld, held) == held) return;
  Node& claim = m_goalItemClaimRewardContainer->node();
  // Only what was not grey already, such as a card not yet found, is given back its colours.
  for (const Handle<SpriteGraphic>& greyed : std::exchange(m_greyed, {})) {
    // A graphic may have been destroyed since it was greyed.
    if (greyed) greyed->SetGrey(false);
  }
  if (held) {
    // The claim's own picture among them.
    for (SpriteGraphic* graphic : claim.FindAllInChildren<SpriteGraphic>(Search::All)) {
      if (!graphic->grey()) m_greyed.emplace_back(graphic)->SetGrey(true);
    }
  }
  for (Particles* sparks : claim.FindAllInChildren<Particles>(Search::All)) held ? sparks->Stop() : sparks->Play();
}

void GoalItem::SetGoal(std::shared_ptr<cranwork::Stage> stage, int trackId) {
  m_stage = std::move(stage);
  m_trackId = trackId;
  node().SetName(Format("goal{0}", trackId));
  // UpdateGoal dereferences the goal at once, so the slot must have one by now.
  UpdateGoal(m_stage->GetActiveGoal(trackId));
}

void GoalItem::UpdateGoal(std::shared_ptr<cranwork::Goal> goal) {
  m_goal = std::move(goal);
  m_goalId = m_goal->goalData().id();
  // Ends the previous goal's subscriptions first; otherwise its events would keep refreshing this
  // item.
  m_whileBound.End();
  m_whileBound += m_eventManager->Subscribe<cranwork::ProgressGoalPlayerEvent>([this] { Refresh(); }, m_goal);
  m_whileBound += m_eventManager->Subscribe<cranwork::ClaimGoalPlayerEvent>(
      [this](const auto& claim) { OnGoalClaimed(claim); }, m_goal);

  m_goalDescription->SetText(m_goalItemInfo->GetGoalItemHudDescription(m_goal->goalData()));
  m_goalItemIcon->SetSprite(m_assetService->GetGoalIcon(m_goal.get()));
  Refresh();
  ShowReward();
}

void GoalItem::Refresh() {
  // Activating the node can run OnEnabled, which reads m_goal, so the goal has to be assigned
  // before Refresh.
  node().SetActive(m_goal != nullptr);
  if (!m_goal) return;

  m_isCompleted = m_goal->canClaim();
  m_goalItemClaimRewardContainer->node().SetActive(m_isCompleted);
  m_goalItemInProgressContainer->node().SetActive(!m_isCompleted);
  if (m_isCompleted) {
    // Also heard when a goal is already claimable as it is bound, since UpdateGoal refreshes too.
    m_audioManager->PostEvent(m_readySound);
  } else {
    ShowProgress(*m_goal, *m_goalProgress);
  }
}

void GoalItem::ShowReward() {
  const GoalPrizeLook look = m_prize->Look(*m_goal);
  const bool isCard = look.card != nullptr;
  if (isCard) m_cardView->SetData({.currency = look.card, .color = CardViewColor::FORCE_COLOR});
  // Both buttons' pictures are set here, but only the claim's gives way to the card.
  m_rewardImage->SetSprite(look.icon);
  m_rewardToClaimImage->SetSprite(look.icon);
  m_rewardToClaimImage->node().SetActive(!isCard);
  m_cardView->node().SetActive(isCard);
}

void GoalItem::OnGoalInfoClick() {
  if (!m_goal || m_goal->canClaim()) return;
  m_screenManager->Open<GoalInfoScreen>({.goal = m_goal, .reward = m_prize->Of(*m_goal)});
  m_audioManager->PostEvent(m_infoSound);
}

void GoalItem::OnClaimClick() {
  // The story hears of a claim before it is made, so the claim is asked first.
  if (!m_goal || m_eventManager->Check<cranwork::ClaimGoalPlayerEvent>(m_stage, m_goal)) return;
  m_story->BeforeClaim();
  // The slot's next goal is created within the claim, and only an item without a goal takes it.
  const auto claimed = std::exchange(m_goal, nullptr);
  m_stage->ClaimGoal(*claimed);
  m_audioManager->PostEvent(m_claimSound);
}

void GoalItem::OnGoalClaimed(const cranwork::ClaimGoalPlayerEvent& claim) {
  // The guard ties the callback to this item's lifetime, so the story is not called through a
  // destroyed item.
  m_prize->Present(claim, node(), lifetime().Guard([this] { m_story->AfterReward(); }));
  m_whileBound.End();
  // Already empty after a click on the claim, but a claim made elsewhere arrives with the goal
  // still set.
  m_goal = nullptr;
  m_isCompleted = false;
  node().SetActive(false);
}

}  // namespace qf::game
