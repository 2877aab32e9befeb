/*
 * Fills a screen about one goal from the data it was opened with: texts, icons, progress and, if a
 * reward was passed, the prize. While the screen is shown, the goal's progress events redraw the
 * bar alone; everything else stays as Populate left it.
 */
#include "game/goals/goal_info_screen.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/goals/goal_item_info.h"
#include "game/goals/goal_progress.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/widgets/goal_progress_bar.h"

namespace qf::game {

void GoalInfoScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_description", m_description);
  f("m_goalIcon", m_goalIcon);
  f("m_progressIcon", m_progressIcon);
  f("m_progressBar", m_progressBar);
  f("m_cardView", m_cardView);
  f("m_rewardContainer", m_rewardContainer);
  f("m_rewardName", m_rewardName);
  f("m_rewardImage", m_rewardImage);
  f("m_okButton", m_okButton);
}

void GoalInfoScreen::OnInit() {
  OnClick(m_okButton, [this] { Hide(); });
}

void GoalInfoScreen::Populate() {
  const cranwork::Goal& goal = *data().goal;
  m_title->SetText(m_goalItemInfo->GetGoalItemTitle(goal.goalData()));
  m_description->SetText(m_goalItemInfo->GetGoalItemDescription(goal.goalData()));
  m_goalIcon->SetSprite(m_assetService->GetGoalIcon(&goal));
  m_progressIcon->SetSprite(m_assetService->GetGoalProgressionIcon(&goal));
  ShowProgress(goal, *m_progressBar);
  // The reward is optional, and ShowReward dereferences it, so this check has to stay in front of
  // the call.
  if (data().reward) ShowReward();
}

void GoalInfoScreen::OnBeforeShow() {
  // Held by whileShown(), so it lasts for one showing and has to be made anew at the next.
  whileShown() += m_eventManager->Subscribe<cranwork::ProgressGoalPlayerEvent>(
      [this] { ShowProgress(*data().goal, *m_progressBar); }, data().goal);
}

void GoalInfoScreen::ShowReward() {
  // The cast gives null for any reward data that is not a gacha's, and that alone chooses between
  // container and card. The card shows just the first of the calculated amounts, so an amount
  // displayed as 50 reads "x50"; with no amounts it keeps what it held.
  const auto* trunk = dynamic_cast<const OrvikGachaRewardData*>(&data().reward->rewardData());
  m_rewardContainer->SetActive(trunk != nullptr);
  m_cardView->node().SetActive(trunk == nullptr);
  if (trunk) {
    m_rewardName->SetText(m_i18n->GetTrunkName(trunk->_resource));
    // Without a picture for this trunk, the image keeps the sprite it had.
    if (const SpriteRef picture = m_assetService->GetGachaIcon(trunk->_resource)) m_rewardImage->SetSprite(picture);
  } else if (const auto amounts = m_rewardManager->CalculateRewards(std::span(&data().goal->goalData()._rewardId, 1),
                                                                    data().goal->goalSavedData().rewardSeed());
             !amounts.empty()) {
    // The goal's own roll, which its claim grants.
    m_cardView->SetData({.currency = m_currencyManager->GetCurrency(amounts.front().currencyId),
                         .amountWon = "x" + ToDisplayableString(amounts.front().currencyAmount),
                         .color = CardViewColor::FORCE_COLOR});
  }
}

}  // namespace qf::game
