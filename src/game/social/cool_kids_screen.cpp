/*
 * Shows the ranking as a scrolling column of rows and plays the family's climb through it. Before
 * a showing the climb is drawn and the rows are laid out as they stood before it; then Play
 * scrolls to the family and, if asked to raise it, runs Climb and ShowRewards. m_passed links
 * these steps: FillRows collects in it the kids about to be passed, Climb moves them and grants
 * what they carry, and ShowRewards presents it. A reward is rolled while its row is built and
 * stays in the row's view, so the later steps read the same amounts.
 */
#include "game/social/cool_kids_screen.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/rewards/gacha_service.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/social/cool_kids_list.h"
#include "game/ui/effects/ui_explosion_service.h"

namespace qf::game {
namespace {

constexpr int kFamilyRows = CoolKidsListManager::MAIN_CHARACTERS_COUNT;
constexpr int kTopmostOrder = 32767;
constexpr float kClimbSeconds = 1;

}  // namespace

void CoolKidsScreenRewardRankingView::Describe(Fields& f) {
  f("m_amount", m_amount);
  f("m_icon", m_icon);
  f("m_obtained", m_obtained);
}

// The amounts must not be empty, since the first is read for all but trunks; SetRewardRanking
// checks that. A trunk shows its own art and counts as x1, a known currency shows its icon, and a
// reward whose id contains "random" shows the generic one.
void CoolKidsScreenRewardRankingView::SetData(CoolKidReward reward) {
  m_data = std::move(reward);
  if (m_data.gachaResource) {
    m_icon->SetSprite(m_assetService->GetGachaIcon(*m_data.gachaResource));
  } else if (const auto currency = m_currencyManager->GetCurrency(m_data.amounts.front().currencyId);
             currency && m_data.reward->staticDataId().find("random") == std::string::npos) {
    m_icon->SetSprite(m_assetService->GetCurrencyIcon(currency->currencyData()));
  } else {
    m_icon->SetSprite(m_assetService->GetGenericCurrencyIcon());
  }
  m_amount->SetText(
      Format("x{0}", ToDisplayableString(m_data.gachaResource ? 1 : m_data.amounts.front().currencyAmount)));
}

void CoolKidsScreenRewardRankingView::MarkObtained() {
  m_obtained->SetActive(true);
  m_amount->node().SetActive(false);
}

void CoolKidsScreenRankingView::Describe(Fields& f) { f("m_text", m_text); }

void CoolKidsScreenRankingView::Set(int position, std::string name) {
  m_position = position;
  m_name = std::move(name);
  m_text->SetText(Format("{0} - {1}", m_position, m_name));
}

void CoolKidsScreenRankingView::Raise(int places) {
  // A climb of no places happens when the family already stands first; it is logged and the number
  // stays.
  if (places <= 0) return LogWarning("{0} can't be minor than 1", places);
  ShiftPosition(-places);
}

void CoolKidsScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_scrollView", m_scrollView);
  f("m_kids", m_kids);
  f("m_family", m_family);
  f("m_ellipsis", m_ellipsis);
  f("m_balloon", m_balloon);
  f("m_continueButton", m_continueButton);
  f("m_kidRow", m_kidRow);
  f("m_familyKeys", m_familyKeys);
  f("m_rowHeight", m_rowHeight);
  f("m_topCount", m_topCount);
  f("m_maxAbove", m_maxAbove);
  f("m_maxBelow", m_maxBelow);
  f("m_waitBeforeSlide", m_waitBeforeSlide);
  f("m_slideDuration", m_slideDuration);
  f("m_climbStepDuration", m_climbStepDuration);
  f("m_waitBeforeContinue", m_waitBeforeContinue);
}

void CoolKidsScreen::OnInit() {
  OnClick(m_continueButton, [this] {
    m_ranking->ResetFriendsStageAmount();
    Hide();
  });
}

void CoolKidsScreen::OnBeforeShow() {
  if (data().OverrideTutorialLayer) {
    KeepAlwaysOnTop();
    UpdateSortingOrder(kTopmostOrder);
    if (data().isInReplay) {
      whileShown() += m_eventManager->Subscribe<cranwork::PlotPointSequenceStartedEvent>([this] { Hide(); });
    }
  }
  m_continueButton->node().SetActive(false);
  m_balloon->SetActive(false);
  // The climb must be drawn before FillRows, which lays out the rows around its end. It is drawn
  // even when the family is not to rise, but stored only by Climb.
  m_ranking->SetFinalPosition();
  FillRows();
}

void CoolKidsScreen::OnAfterShow() { StartRoutine(Play()); }

void CoolKidsScreen::OnAfterHide() {
  m_scrollView->SetVerticalNormalizedPosition(1);
  if (!data().OverrideTutorialLayer) return;
  canvas().SetSortingLayer("UI/Default");
  UpdateSortingOrder(0);
}

void CoolKidsScreen::FillRows() {
  m_kids->DestroyChildren();
  m_passed.clear();
  m_rowsPlaced = 0;

  const int initial = m_ranking->GetInitialPosition();
  const int risen = std::min(initial - m_ranking->QuillfensFinalPosition(), m_maxAbove);
  // Near the top the table is shown from its first row, without a gap.
  const int kidRows = m_topCount + m_maxAbove;
  const bool hasGap = initial > kidRows;
  // Counts the kids shown behind the family. With a gap, 50 kids and place 49 leave two, those at
  // table places 49 and 50. Without one they fill up the column: for 9 kid rows and place 4, three
  // kids stand ahead and six behind.
  const int below = hasGap ? std::min(m_ranking->kidCount() - initial + 1, m_maxBelow) : kidRows - initial + 1;

  m_ellipsis->SetActive(hasGap);
  if (hasGap) {
    for (const CoolKid& kid : m_ranking->GetTopFriends(m_topCount)) AddKidAbove(kid, false);
    Place(*m_ellipsis);
  }
  // These rows share m_maxAbove with the kids to be passed and those behind. With 6, a climb of 2
  // and 2 kids behind, 2 remain here; near the top the table itself cuts the range short.
  for (const CoolKid& kid : m_ranking->GetFriendsAbove(hasGap ? m_maxAbove - risen - below : kidRows)) {
    AddKidAbove(kid, false);
  }
  for (const CoolKid& kid : m_ranking->GetFriendsBelow(risen)) AddKidAbove(kid, true);

  Place(*m_family, kFamilyRows);
  const auto family = m_family->FindAllInChildren<CoolKidsScreenRankingView>(Search::All);
  for (std::size_t k = 0; k < family.size(); ++k) {
    family[k]->Set(initial + static_cast<int>(k), m_i18n->GetOrDefault(m_familyKeys.at(k), "Quillfens Family"));
  }

  const std::vector<CoolKid> rest = m_ranking->GetFriendsBelow(risen + below);
  // The first kids of this list already stand above as the ones to be passed, so they are skipped.
  // The climb doesn't move the others, which get their final numbers at once: table place 20 shows
  // 23 behind a family at 20 to 22.
  for (std::size_t i = m_passed.size(); i < rest.size(); ++i) AddKid(rest[i], rest[i].FinalPosition);
}

void CoolKidsScreen::Place(Node& block, int rows) {
  // Lower rows have smaller y: with a row height of 80 and five rows placed, the block goes to
  // -400.
  block.SetPosition({0, -m_rowHeight * static_cast<float>(m_rowsPlaced)});
  m_rowsPlaced += rows;
}

CoolKidsScreenRankingView& CoolKidsScreen::AddKid(const CoolKid& kid, int position) {
  auto& row = m_kidRow->Instantiate<CoolKidsScreenRankingView>(*m_kids);
  row.Set(position, kid.Name);
  Place(row.node());
  return row;
}

void CoolKidsScreen::AddKidAbove(const CoolKid& kid, bool willBePassed) {
  auto& row = AddKid(kid, kid.InitialPosition);
  if (data().ShowRewardInfo && !kid.RewardId.empty()) SetRewardRanking(row, kid.RewardId);
  // Climb pays just for the kids kept here; the others above only show what they carry.
  if (willBePassed) m_passed.emplace_back(&row);
}

void CoolKidsScreen::SetRewardRanking(CoolKidsScreenRankingView& row, const std::string& rewardId) {
  if (!m_staticData->HasData<cranwork::RewardData>(rewardId)) {
    return LogError("CoolKidsScreenController:SetRewardRanking:rewardId couldn't be found.");
  }
  const auto reward = m_rewardManager->GetReward(rewardId);
  const TemplateRef view = m_assetService->GetCoolKidsRewardRanking();
  if (!reward || !view) return;

  CoolKidReward carried{reward, reward->CalculateRewards(0), std::nullopt};
  if (carried.amounts.empty()) return;
  if (const auto* trunk = dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData())) {
    carried.gachaResource = trunk->_resource;
  } else {
    // The view shows a single amount while Climb grants the whole list, so the rest is dropped to
    // keep the two equal. A trunk keeps all of its contents.
    carried.amounts.resize(1);
  }
  row.rewardRanking = &view->Instantiate<CoolKidsScreenRewardRankingView>(row.node());
  row.rewardRanking->SetData(std::move(carried));
}

Routine CoolKidsScreen::Play() {
  co_await NextFrame();
  co_await app()
      .tweens()
      .Between(whileShown(), 1.0f, m_scrollView->PositionCentering(*m_family).y, m_slideDuration,
               [this](float position) { m_scrollView->SetVerticalNormalizedPosition(position); })
      .SetDelay(m_waitBeforeSlide)
      .SetEase(Ease::InQuint);
  if (data().RaisePosition) {
    co_await Climb();
    co_await ShowRewards();
    m_balloon->SetActive(true);
  }
  co_await Seconds(m_waitBeforeContinue);
  m_continueButton->node().SetActive(true);
}

Routine CoolKidsScreen::Climb() {
  const int risen = static_cast<int>(m_passed.size());
  const auto slide = [this](Node& block, int rows) {
    return TweenPositionY(block, block.position().y + m_rowHeight * static_cast<float>(rows), kClimbSeconds)
        .SetEase(Ease::InOutQuad);
  };

  m_scrollView->SetEnabled(false);
  co_await Seconds(m_climbStepDuration);
  // Kids and family trade the same rows. With two kids in rows 5 and 6 and the family in 7 to 9,
  // the kids go down three to 8 and 9 and the family up two to 5 to 7. The kids' tweens are not
  // awaited; they last as long as the family's, which is.
  for (const auto& row : m_passed) slide(row->node(), -kFamilyRows);
  co_await slide(*m_family, risen);

  // The place and what it has won go into the save together, so that neither can be lost alone.
  m_ranking->SaveNewPosition();
  for (const auto& row : m_passed) {
    row->ShiftPosition(kFamilyRows);
    if (!row->rewardRanking) continue;
    m_gachaService->Grant(row->rewardRanking->data().amounts, AnalyticsItemType::CoolKidsReward, "cool_kids_reward");
  }
  for (auto* row : m_family->FindAllInChildren<CoolKidsScreenRankingView>()) row->Raise(risen);
  m_scrollView->SetEnabled(true);
}

Routine CoolKidsScreen::ShowRewards() {
  std::vector<Handle<CoolKidsScreenRewardRankingView>> trunks;
  // m_passed runs from the top down, so walking it backwards starts with the kid nearest the
  // family, the first to be passed. Trunks are set aside until the currency explosions are over.
  for (auto row = m_passed.rbegin(); row != m_passed.rend(); ++row) {
    const auto& view = (*row)->rewardRanking;
    if (!view) continue;
    if (view->data().gachaResource) {
      trunks.push_back(view);
      continue;
    }
    const auto& [id, amount] = view->data().amounts.front();
    m_explosionService->DoCurrencyExplosion(id, view->icon()->node(), amount);
    view->MarkObtained();
  }
  co_await Seconds(m_waitBeforeContinue);
  co_await Until([this] { return !m_explosionManager->IsExploding(); });

  for (const auto& view : trunks) {
    const CoolKidReward& won = view->data();
    // The callback holds its own copy of this pointer, so the flag stays valid whenever the
    // trunk's screen hides. Waiting on it opens the trunks one after another.
    const auto isOver = std::make_shared<bool>(false);
    m_gachaService->ShowTrunk({*won.gachaResource, won.amounts, won.reward}, {.onAfterHide = [=] { *isOver = true; }});
    view->MarkObtained();
    co_await Until([&] { return *isOver; });
  }
}

}  // namespace qf::game
