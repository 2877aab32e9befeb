/*
 * Shows what the ascension power earns, first as a bar and then as a list of rewards. The bar
 * counts within one tier's band; when a tier is reached it fills up, flashes and starts again in
 * the next band. The results are built by `PopulateBossFightGroup`, which rolls a preview for each
 * row, and then played by `Climb`, which puts the granted amounts in place of the previews and
 * moves a gauge from row to row. The first must come before the second, which relies on its rows
 * and their counts.
 */
#include "game/boss_fight/reward_view.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "game/boss_fight/boss_fight_screen_controller.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/screens/item_list.h"

namespace qf::game {
namespace {

// The length of one half of a flash, so a whole one takes 0.4 seconds.
constexpr float kFlashSeconds = 0.2f;
constexpr float kHurriedStepSeconds = 0.25f;
/// A row and the gap below it.
constexpr float kRowStep = 210;
constexpr float kRowGap = 10;
/// The list stands still until the gauge has passed this many rows.
constexpr int kRowsBeforeScrolling = 3;

std::string PowerText(double power) { return ToDisplayableString(power, /*skipThousands=*/true); }

/// Swells and fades the image in and out again, and calls back at the height of it.
Tween Flash(const Component& owner, Image& image, std::function<void()> atPeak) {
  Tweens& tweens = owner.app().tweens();
  // At strength 1 the image is opaque and 15 percent larger; at 0 it is invisible and at its
  // normal size, which is how the second tween leaves it. The image is held by reference and must
  // outlive the tweens.
  const auto show = [&image](float strength) {
    image.SetAlpha(strength);
    image.node().SetScale(1 + 0.15f * strength);
  };
  return tweens.Sequence(owner.whileEnabled())
      .Append(tweens.Between(owner.whileEnabled(), 0.0f, 1.0f, kFlashSeconds, show))
      .AppendCallback(std::move(atPeak))
      .Append(tweens.Between(owner.whileEnabled(), 1.0f, 0.0f, kFlashSeconds, show));
}

}  // namespace

void BossFightPowerBar::Describe(Fields& f) {
  f("m_rewardQuantitySlider", m_rewardQuantitySlider);
  f("m_currentAscendPowerText", m_currentAscendPowerText);
  f("m_requiredAscendPowerText", m_requiredAscendPowerText);
  f("m_currentGroupText", m_currentGroupText);
  f("m_rewardQuantityText", m_rewardQuantityText);
  f("m_imageToAnimate", m_imageToAnimate);
  f("m_powerSound", m_powerSound);
  f("m_tierSound", m_tierSound);
}

void BossFightPowerBar::Reset(const BossFightTiers& tiers) {
  m_rewardQuantitySlider->SetValue(0);
  m_rewardQuantitySlider->fill()->SetColor({});
  m_imageToAnimate->SetAlpha(0);
  ShowNumbers(tiers);
}

void BossFightPowerBar::ShowNumbers(const BossFightTiers& tiers) {
  const double band = tiers.GetAscendPowerRequiredForNextLevel();
  // Capped at the band, so that 130 earned in a band of 100 reads 100. The number shown is kept as
  // the start of the next count.
  m_currentAscendPowerPointsEarned = std::min(tiers.GetCurrentLevelAscendPowerEarned(), band);
  m_currentAscendPowerText->SetText(PowerText(m_currentAscendPowerPointsEarned));
  m_requiredAscendPowerText->SetText(PowerText(band));
  m_currentGroupText->SetText(ToText(tiers.CurrentAscensionRewardGroupId()));
  m_rewardQuantityText->SetText(ToText(tiers.CurrentAscensionRewardGroupId() + 1));
  // With no further tier to win, the next tier's number is hidden together with the node around
  // it.
  m_rewardQuantityText->node().parent()->SetActive(!tiers.IsLastAscend());
}

void BossFightPowerBar::RefreshSliceRewardProgress(BossFightTiers& tiers, float pace) {
  const float seconds = pace * 0.2f;
  // The band is read before `HasAscensioned`, which may move the aim and with it the band. If a
  // band of 100 is reached with 120, the text counts to 100 and the slider to 1; the rest appears
  // in the new band, once the celebration has switched the numbers.
  const double band = tiers.GetAscendPowerRequiredForNextLevel();
  const bool reached = tiers.HasAscensioned();
  const double earned = reached ? band : tiers.GetCurrentLevelAscendPowerEarned();
  // The exchange stores the new number and hands over the old one, so the count goes on from the
  // number last aimed at.
  CountUp(*m_currentAscendPowerText, std::exchange(m_currentAscendPowerPointsEarned, earned), earned, seconds);
  // The celebration waits until the bar has filled. The callback holds the tiers by reference, so
  // they must live as long as this tween and the routine it starts.
  m_rewardQuantitySlider->TweenValue(reached ? 1 : tiers.AscendPowerRequiredProgress(), seconds)
      .SetEase(Ease::OutQuint)
      .SetOwner(whileEnabled())
      .OnComplete([this, &tiers, reached, pace] {
        if (reached) StartRoutine(CelebrateTier(tiers, pace));
      });
  m_audioManager->PostEvent(m_powerSound);
}

Routine BossFightPowerBar::CelebrateTier(const BossFightTiers& tiers, float pace) {
  // The flash is not awaited: it runs beside the colour change below. Its peak, where the numbers
  // switch to the new tier, comes after the same 0.2 seconds that the colour takes.
  Flash(*this, *m_imageToAnimate, [this, &tiers] { ShowNumbers(tiers); });
  m_audioManager->PostEvent(m_tierSound);
  Image& fill = *m_rewardQuantitySlider->fill();
  // Red and green stay at 1 while blue falls to 0, so the fill goes from white to yellow before it
  // gets its default colour back.
  co_await app().tweens().Between(whileEnabled(), 1.0f, 0.0f, kFlashSeconds, [&fill](float blue) {
    fill.SetColor({1, 1, blue, 1});
  });
  fill.SetColor({});
  // The bar starts the new band from empty. The progress is read only now, so it holds power added
  // during the wait.
  m_rewardQuantitySlider->SetValue(0);
  m_rewardQuantitySlider->TweenValue(tiers.AscendPowerRequiredProgress(), pace * 0.05f)
      .SetEase(Ease::OutQuint)
      .SetOwner(whileEnabled());
}

void BossFightPowerBar::CountUp(Text& text, double from, double to, float seconds) {
  app().tweens().Progress(whileEnabled(), seconds,
                          [&text, from, to](float t) { text.SetText(PowerText(std::lerp(from, to, double{t}))); });
}

void BossFightRewardGroupItem::Describe(Fields& f) {
  f("m_background", m_background);
  f("m_bossFightRewardItemContainer", m_bossFightRewardItemContainer);
  f("m_prizeText", m_prizeText);
}

void BossFightRewardGroupItem::Populate(std::span<const std::string> rewardIds) {
  m_bossFightRewardItemContainer->DestroyChildren();
  m_rolledCount = 0;
  std::vector<cranwork::CurrencyAmount> shown;
  for (const std::string& id : rewardIds) {
    // Each reward is rolled alone, so that it gets its own card and an empty one can be named in
    // the log. The fixed seed makes this a preview, not the grant.
    const auto preview = m_rewardManager->CalculateRewards(std::span(&id, 1), /*seed=*/0);
    // All amounts are counted, though only the first gets a card: two rewards that give 1 and 2
    // amounts make two cards and a count of 3. `Climb` needs the full count to divide the grant.
    m_rolledCount += preview.size();
    if (preview.empty()) {
      LogError("The boss fight's reward {0} gives nothing.", id);
      continue;
    }
    ShowCard(preview.front());
    shown.push_back(preview.front());
  }
  NamePrizes(shown);
}

// Replaces the preview with a card for each granted amount. The count from `Populate` is left as
// it was.
void BossFightRewardGroupItem::ShowGranted(std::span<const cranwork::CurrencyAmount> granted) {
  m_bossFightRewardItemContainer->DestroyChildren();
  for (const auto& amount : granted) ShowCard(amount);
  NamePrizes(granted);
}

void BossFightRewardGroupItem::NamePrizes(std::span<const cranwork::CurrencyAmount> amounts) {
  // The text is optional: a row without one shows just its cards. An amount whose currency is not
  // found gets no line, and line breaks are put only between lines that exist.
  if (!m_prizeText) return;
  std::string lines;
  for (const auto& amount : amounts) {
    const auto currency = m_currencyManager->GetCurrency(amount.currencyId);
    if (!currency) continue;
    const bool isCard = dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get()) != nullptr;
    if (!lines.empty()) lines += "\n";
    lines +=
        m_i18n->Get(isCard ? "screen.boss_fight.prize_cards" : "screen.boss_fight.prize",
                    ToDisplayableStringFloor(amount.currencyAmount), m_i18n->GetCurrencyName(currency->currencyData()));
  }
  m_prizeText->SetText(lines);
}

void BossFightRewardGroupItem::ShowCard(const cranwork::CurrencyAmount& amount) {
  CardView::Create(*m_bossFightRewardItemContainer, CardViewType::Small,
                   {.currency = m_currencyManager->GetCurrency(amount.currencyId),
                    .shouldShowInfo = true,
                    .amountWon = "x" + ToDisplayableStringFloor(amount.currencyAmount),
                    .color = CardViewColor::FORCE_COLOR});
}

// Only green changes: an owned row is white, one not yet won is magenta.
void BossFightRewardGroupItem::SetBackgroundColor(bool owned) { m_background->SetColor({1, owned ? 1.0f : 0, 1, 1}); }

void BossFightIconGroupView::Describe(Fields& f) {
  f("m_coinIcon", m_coinIcon);
  f("m_coinIconDeactivated", m_coinIconDeactivated);
  f("m_coinIconActived", m_coinIconActived);
  f("m_textMesh", m_textMesh);
  f("m_deactivatedColor", m_deactivatedColor);
  f("m_activatedColor", m_activatedColor);
  f("m_particleSystem", m_particleSystem);
  f("m_iconAnimationImage", m_iconAnimationImage);
}

void BossFightIconGroupView::SetNumber(int number) { m_textMesh->SetText(ToText(number)); }

void BossFightIconGroupView::SetActivated(bool activated) {
  m_coinIcon->SetSprite(activated ? m_coinIconActived : m_coinIconDeactivated);
  m_textMesh->SetColor(activated ? m_activatedColor : m_deactivatedColor);
}

void BossFightIconGroupView::PlayParticleEffect() { m_particleSystem->Play(); }

Image& BossFightIconGroupView::IconToAnimate() const { return *m_iconAnimationImage; }

void BossFightResults::Describe(Fields& f) {
  f("m_rowTemplate", m_rowTemplate);
  f("m_markerTemplate", m_markerTemplate);
  f("m_rewardGroupItemContainer", m_rewardGroupItemContainer);
  f("m_slideImageGroup", m_slideImageGroup);
  f("m_rewardItemGroupScroll", m_rewardItemGroupScroll);
  f("m_slider", m_slider);
  f("m_overlay", m_overlay);
  f("m_claimRewardButton", m_claimRewardButton);
  f("m_waitingSliderAnimationTime", m_waitingSliderAnimationTime);
  f("m_stepSound", m_stepSound);
}

void BossFightResults::PopulateBossFightGroup(std::span<const cranwork::AscensionRewardGroup> groups) {
  std::vector<cranwork::AscensionRewardGroup> filled(groups.begin(), groups.end());
  // Groups without rewards get no row, so a row's index counts filled groups. Of three groups with
  // the first empty, two rows remain, with markers 1 and 2.
  std::erase_if(filled, [](const auto& group) { return group._rewardIds.empty(); });
  m_rows = static_cast<int>(filled.size());
  ShowItems(filled.size(), m_bossFightRewardGroupItem, *m_rewardGroupItemContainer, *m_rowTemplate);
  ShowItems(filled.size(), m_markers, *m_slideImageGroup, *m_markerTemplate);
  for (int i = 0; i < m_rows; ++i) {
    m_bossFightRewardGroupItem[i]->Populate(filled[i]._rewardIds);
    m_bossFightRewardGroupItem[i]->SetBackgroundColor(false);
    m_markers[i]->SetNumber(i + 1);
    m_markers[i]->SetActivated(false);
  }
  m_slider->node().SetActive(m_rows > 1);
  // The gauge is measured in rows: five rows give 0 to 4, and the value 2 stands at the third
  // marker. With one row or none the upper end is held at 1, so the range never collapses or turns
  // negative.
  m_slider->SetRange(0, static_cast<float>(std::max(m_rows - 1, 1)));
  m_slider->SetValue(0);
  // Moved behind the rows just made in the order of siblings, so that it is drawn over them.
  m_overlay->SetAsLastSibling();
  CoverRowsFrom(0);
  m_rewardItemGroupScroll->SetVerticalNormalizedPosition(1);
  m_claimRewardButton->SetInteractable(false);
  m_isForcingAnimation = false;
}

void BossFightResults::Climb(int tiersWon, std::span<const cranwork::CurrencyAmount> granted) {
  // The grant holds the rewards of every tier won, in their order: each tier shows its own part of it. How many
  // amounts a reward gives does not hang on its roll, so the tiers' guesses, made just before, count them.
  const int won = std::clamp(tiersWon, 0, m_rows);
  // Rows that count 2 and 1 add up to 3. If three amounts were granted, the first row takes two of
  // them and the second the last; the span moves on past each part.
  std::size_t rolled = 0;
  for (int row = 0; row < won; ++row) rolled += m_bossFightRewardGroupItem[row]->rolledCount();
  if (rolled == granted.size()) {
    for (int row = 0; row < won; ++row) {
      const std::size_t count = m_bossFightRewardGroupItem[row]->rolledCount();
      m_bossFightRewardGroupItem[row]->ShowGranted(granted.first(count));
      granted = granted.subspan(count);
    }
  } else if (won > 0 && !granted.empty()) {
    LogWarning("The boss fight granted {0} amounts for tiers that give {1}: the last tier shows them all.",
               granted.size(), rolled);
    m_bossFightRewardGroupItem[won - 1]->ShowGranted(granted);
  }
  // The routine gets only the number of tiers, so the granted span need not outlive this call.
  // With no tier won it takes no step and goes straight on to enable the claim button.
  StartRoutine(SliderAnimation(tiersWon));
}

void BossFightResults::CoverRowsFrom(int row) {
  m_overlay->SetActive(row < m_rows);
  Placement placement = m_overlay->placement();
  // With five rows and two uncovered, the height is 210 * 3 - 10 = 620: the last row has no gap
  // below it. Once all rows are uncovered the overlay is off and its size no longer matters.
  placement.sizeDelta.y = kRowStep * static_cast<float>(m_rows - row) - kRowGap;
  m_overlay->SetPlacement(placement);
}

Routine BossFightResults::SliderAnimation(int tiersWon) {
  // Set before the first wait, so that a request to hurry counts from the very start.
  m_isAnimating = true;
  co_await EndOfFrame();
  // The player cannot drag the list while the animation scrolls it; the vertical axis is given
  // back at the end.
  m_rewardItemGroupScroll->SetAxes(false, false);
  for (int row = 0; row < std::min(m_rows, tiersWon); ++row) {
    co_await MoveGauge(row);
    CoverRowsFrom(row + 1);
    m_bossFightRewardGroupItem[row]->SetBackgroundColor(true);
    BossFightIconGroupView& marker = *m_markers[row];
    // The marker lights up at the height of the flash, and the next row waits until the flash has
    // faded.
    co_await Flash(*this, marker.IconToAnimate(), [&marker] {
      marker.SetActivated(true);
      marker.PlayParticleEffect();
    });
  }
  m_claimRewardButton->SetInteractable(true);
  if (Text* label = m_claimRewardButton->node().FindInChildren<Text>()) label->SetColor({1, 1, 1, 1});
  m_isAnimating = false;
  // The scroll aims at the end of the list and may still be running when fewer tiers than rows
  // were won. It is stopped before the axis is freed, or it would pull against the player's hand.
  m_scrollRectTweener.Kill();
  m_rewardItemGroupScroll->SetAxes(false, true);
}

Routine BossFightResults::MoveGauge(int row) {
  // Being hurried stops both tweens, and the step starts again from where it stands.
  for (bool arrived = false; !arrived;) {
    // Read anew on each pass, so a step that was stopped by hurrying goes on at the shorter time.
    const float seconds = m_isForcingAnimation ? kHurriedStepSeconds : m_waitingSliderAnimationTime;
    m_sliderTweener = m_slider->TweenValue(static_cast<float>(row), seconds)
                          .SetEase(Ease::InCubic)
                          .SetOwner(whileEnabled())
                          .OnComplete([&arrived] { arrived = true; });
    // One scroll runs through to the bottom, so it is started only when none is running, not once
    // a row. With eight rows it starts at row 3 and takes 5 seconds, or 2.5 when hurried.
    if (row >= kRowsBeforeScrolling && m_scrollRectTweener.isDone()) {
      ScrollView& list = *m_rewardItemGroupScroll;
      const float secondsPerRow = m_isForcingAnimation ? 0.5f : 1;
      m_scrollRectTweener = app().tweens().Between(whileEnabled(), list.verticalNormalizedPosition(), 0.0f,
                                                   secondsPerRow * static_cast<float>(m_rows - row),
                                                   [&list](float at) { list.SetVerticalNormalizedPosition(at); });
      m_scrollRectTweener.SetEase(Ease::InOutQuad);
    }
    co_await m_sliderTweener;
  }
  m_audioManager->PostEvent(m_stepSound);
}

void BossFightResults::ForceEndAnimation() {
  // The flag is set only during the animation, and a second call changes nothing. The remaining
  // steps are shortened, not skipped: stopping the gauge's tween wakes `MoveGauge`, which starts
  // it again at the hurried pace, and later rows read the same flag.
  if (!m_isAnimating || std::exchange(m_isForcingAnimation, true)) return;
  m_sliderTweener.Kill();
  m_scrollRectTweener.Kill();
}

}  // namespace qf::game
