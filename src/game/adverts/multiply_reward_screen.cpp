/*
 * Shows one reward and pays it plain or multiplied, the latter for hard currency, for an advert,
 * or at once when adverts can be skipped. Each route sets m_amountToReceive where it differs from
 * the plain amount and ends in Collect(), the only place that adds the reward. Adverts and dialogs
 * answer later, so their callbacks carry the number of the showing that started them and do
 * nothing in another one.
 */
#include "game/adverts/multiply_reward_screen.h"

#include "base/format.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/adverts.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

// The item reported for every collect, whether plain, paid or after an advert.
constexpr const char* kItemId = "hoverboard_video_ad";

/// 2 for 2, 1.5 for 1.5.
std::string PlainNumber(float value) { return Format("{0}", static_cast<double>(value)); }

}  // namespace

std::string MultiplyRewardScreenController::TitleText() const { return m_i18n->Get(data().titleKey); }

void MultiplyRewardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_titleText", m_titleText);
  f("m_cardView", m_cardView);
  f("m_collectButton", m_collectButton);
  f("m_multipliedButton", m_multipliedButton);
  f("m_multipliedText", m_multipliedText);
  f("m_priceText", m_priceText);
  f("m_multipliedImage", m_multipliedImage);
}

void MultiplyRewardScreen::OnInit() {
  OnClick(m_collectButton, [this] { Collect(); });
  OnClick(m_multipliedButton->button(), [this] { MultipliedCollect(); });
}

void MultiplyRewardScreen::OnBeforeShow() {
  // The new number shuts out callbacks of earlier showings. It has to change together with
  // m_collected: with the flag cleared alone, a late answer could collect in this showing.
  ++m_showing;
  m_collected = false;
  const MultiplyRewardScreenController& shown = controller();
  const float m = shown.Multiplier();
  // Sent for each showing, also when the offer has a price or no multiplier above 1.
  m_signalBus->Fire(FloatingRewardProgressSignal{FloatingRewardProgressSignal::HOVERBOARD_AD_TRIGGERED, m_content.get(),
                                                 shown.CurrencyId(), shown.CurrencyAmount(), m});
  m_titleText->SetText(shown.TitleText());
  m_currency = m_currencyService->GetCurrentContentCurrency(shown.CurrencyId());
  // The plain amount is the default; the multiplied routes overwrite it just before they collect.
  m_amountToReceive = shown.CurrencyAmount();
  m_multipliedButton->ResetTweenerRoutiner();
  m_multipliedText->SetText(m_i18n->Get("button.collect_x", PlainNumber(m)));
  // Without a real multiplier both buttons would pay the same, so only the plain one stays.
  m_multipliedButton->node().SetActive(m > 1);
  m_cardView->SetData({.currency = m_currency,
                       .amountWon = "x" + ToDisplayableStringFloor(shown.CurrencyAmount()),
                       .color = CardViewColor::FORCE_COLOR});
  m_cardView->SetBadge("");
  if (shown.ExtraRewardCost() <= 0) {
    m_priceText->node().SetActive(false);
    const bool skips = m_advertiseManager && m_advertiseManager->CanSkipAds();
    // Who skips adverts gets the multiplied reward for free, so the plain button and the advert
    // icon go. At a multiplier of 1 the multiplied button is hidden already, and the plain one
    // must stay or the screen would have no collect button: skipping with 2 leaves only the
    // multiplied button, skipping with 1 only the plain one.
    const bool plainToo = !skips || m <= 1;
    m_collectButton->node().SetActive(plainToo);
    m_multipliedImage->node().SetActive(plainToo);
    m_multipliedImage->SetSprite(m_assetService->GetBonusVideoAdIcon());
  } else {
    m_collectButton->node().SetActive(true);
    m_multipliedImage->node().SetActive(true);
    m_multipliedImage->SetSprite(m_assetService->GetRewardIcon(kHardCurrencyId));
    m_priceText->node().SetActive(true);
    m_priceText->SetText(ToDisplayableString(shown.ExtraRewardCost()));
  }
}

// Resets the button's waiting animation, which may still run when the screen closes.
void MultiplyRewardScreen::OnBeforeHide() { m_multipliedButton->ResetTweenerRoutiner(); }

void MultiplyRewardScreen::Collect() {
  // The flag is set before anything is paid, so a second tap or a callback arriving meanwhile
  // returns here. Without a currency nothing is paid, and the showing still counts as collected.
  if (std::exchange(m_collected, true) || !m_currency) return;
  const double amount = m_amountToReceive;
  const std::string id = m_currency->currencyData().id();
  m_currencyManager->AddCurrencyAmount(id, amount);
  controller().OnCollectRewards();
  m_signalBus->Fire(
      OnAnalyticsSourceSignal{{id, static_cast<float>(amount), AnalyticsItemType::HoverboardReward, kItemId}});
  // After a failed advert the screen was hidden before the player confirmed, so it may be closed
  // or closing by now.
  if (IsShown() && !isHiding()) Hide();
  m_floatingTexts->Create({.currencyId = id, .amount = amount, .isToExplode = true});
}

// Number and amount are captured when this is called, not when the answer comes: 100 with a
// multiplier of 2 is held as 200. A repeated answer in the same showing is stopped by m_collected
// in Collect().
std::function<void()> MultiplyRewardScreen::MultipliedOnce() {
  return lifetime().Guard([this, showing = m_showing, amount = MultipliedAmount()] {
    if (showing != m_showing) return;
    m_amountToReceive = amount;
    Collect();
  });
}

void MultiplyRewardScreen::MultipliedCollect() {
  if (m_collected) return;
  const MultiplyRewardScreenController& shown = controller();
  if (shown.ExtraRewardCost() > 0) {
    const int price = shown.ExtraRewardCost();
    m_screens->Open<GenericRewardScreen>({.title = m_i18n->Get("screen.confirm_purchase.title"),
                                          .description = m_i18n->Get(kBuyRewardDescriptionKey, price),
                                          .currencyAmounts = {{shown.CurrencyId(), MultipliedAmount()}},
                                          .iconCurrencyId = kHardCurrencyId,
                                          .costText = ToDisplayableString(price),
                                          .onConfirm = lifetime().Guard([this, showing = m_showing] {
                                            // The dialog can outlast the showing that opened it; a
                                            // confirmation then must not charge for another
                                            // reward.
                                            if (showing == m_showing) PaidCollect();
                                          }),
                                          .onCancel = [] {}});
    return;
  }
  if (!m_advertiseManager) return;
  // Made before any waiting, so amount and showing are those of the tap. The skipped and the
  // watched advert share it, and both ignore the amount that the manager reports.
  const auto success = MultipliedOnce();
  if (m_advertiseManager->CanSkipAds()) {
    m_advertiseManager->SubscriptionSkipVideoReward(*m_content, shown.PlacementId(),
                                                    [success](int /*amount*/) { success(); });
    return;
  }
  m_multipliedButton->TryWaitingAnimation(
      [this] { return m_advertiseManager->IsAdReady(); }, m_advertiseManager->GetLoadAdsTimeout(),
      [this, success, showing = m_showing] {
        const MultiplyRewardScreenController& asked = controller();
        m_advertiseManager->ShowAd(
            *m_content, asked.PlacementId(), [success](int /*amount*/) { success(); },
            lifetime().Guard([this, showing](int errorCode) {
              if (showing == m_showing) OnAdvertFailed(errorCode);
            }));
        // Follows the request for the advert, whatever its outcome; it doesn't tell that the
        // advert was watched or the reward paid.
        m_signalBus->Fire(FloatingRewardProgressSignal{FloatingRewardProgressSignal::HOVERBOARD_AD_ACCEPTED,
                                                       m_content.get(), asked.CurrencyId(), asked.CurrencyAmount(),
                                                       asked.Multiplier()});
      });
}

void MultiplyRewardScreen::PaidCollect() {
  // Tested before the price is taken, because Collect() returns without paying in these same cases
  // and the price would be gone for nothing.
  if (m_collected || !m_currency) return;
  const int price = controller().ExtraRewardCost();
  // A balance equal to the price is enough: with a price of 20, 20 passes and 19 shows the text.
  // Nothing is marked as collected then, so the player can still take the plain reward.
  if (m_currencyManager->GetCurrencyAmount(kHardCurrencyId) < price) {
    m_floatingTexts->Create({m_i18n->Get("screen.generic.not_enough_diamonds")});
    return;
  }
  m_amountToReceive = MultipliedAmount();
  // The multiplied reward and its price land in one write: the collect writes the save, so the price goes first.
  cranwork::AllOrNothing(*m_currencyManager, {}, [this, price] {
    m_currencyManager->RemoveCurrencyAmount(kHardCurrencyId, price);
    Collect();
  });
  // The price is reported as spent on the reward's currency, beside the source signal that
  // Collect() sends for the reward itself.
  m_signalBus->Fire(OnAnalyticsSinkSignal{
      {kHardCurrencyId, static_cast<float>(price), AnalyticsItemType::HoverboardReward, controller().CurrencyId()}});
}

// Closes the screen first, then depends on the error: without internet nothing is collected, while
// after other failures the player still gets the multiplied reward by confirming the dialog.
void MultiplyRewardScreen::OnAdvertFailed(int errorCode) {
  if (IsShown() && !isHiding()) Hide();
  if (errorCode == IAdvertiseManager::kNoInternetError) {
    m_screens->Open<GenericScreen>(
        {.title = kNoInternetConnectionTitleKey, .description = kNoInternetConnectionDescKey});
    return;
  }
  m_amountToReceive = MultipliedAmount();
  m_screens->Open<GenericScreen>({.title = kUnableToWatchTitleKey,
                                  .description = kFailedToWatchDescKey,
                                  .onConfirm = lifetime().Guard([this, showing = m_showing] {
                                    // Hiding doesn't change m_showing, so the confirmation stays
                                    // valid until the screen is shown again, and from then on it
                                    // pays nothing.
                                    if (showing == m_showing) Collect();
                                  })});
}

}  // namespace qf::game
