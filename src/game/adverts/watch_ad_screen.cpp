/*
 * Runs the screen where time on the profit boost is earned with an advert or bought with hard
 * currency. OnBeforeShow takes both boosts from the screen's data, and the other methods work on
 * them. OnFrame swaps the watch layout for the timer layout as boosts start and run out, while
 * UpdateButtonStates sets the labels and the flag for a full boost, so it has to follow each
 * change to a boost. An active VIP boost shuts out adverts, and buying one switches the default
 * boost off.
 */
#include "game/adverts/watch_ad_screen.h"

#include "base/text.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/services/adverts.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

// Beside the handles, one plain number is set here: m_textMinutesLimiter, which decides when the
// boost counts as full.
void WatchAdScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_watchContainer", m_watchContainer);
  f("m_watchCurrencyIcon", m_watchCurrencyIcon);
  f("m_timerContainer", m_timerContainer);
  f("m_timerCurrencyIcon", m_timerCurrencyIcon);
  f("m_watchButton", m_watchButton);
  f("m_addButton", m_addButton);
  f("m_buyButton", m_buyButton);
  f("m_buyButtonText", m_buyButtonText);
  f("m_buyPriceText", m_buyPriceText);
  f("m_slider", m_slider);
  f("m_sliderText", m_sliderText);
  f("m_beforeAdText", m_beforeAdText);
  f("m_afterAdText", m_afterAdText);
  f("m_watchText", m_watchText);
  f("m_addTimeText", m_addTimeText);
  f("m_boostDurationText", m_boostDurationText);
  f("m_textMinutesLimiter", m_textMinutesLimiter);
}

void WatchAdScreen::OnInit() {
  // A cost of 0, the fallback, turns the sale of the VIP boost off, because the offer is made only
  // for a cost above 0.
  m_extraRewardCost = m_settingsReader->Get(kExtraRewardCostKey, 0);
  // Counted in hours: CheckBuyButtonAvailable multiplies it by kHour.
  m_minTimeToBuyAgainMultiplier = m_settingsReader->Get(kMinTimeToBuyKey, 12);
  // Both buttons do the same thing and OnFrame shows one of them at a time. Passing the button
  // along puts the waiting animation on the one that was pressed.
  OnClick(m_watchButton->button(), [this] { ActionButton(*m_watchButton); });
  OnClick(m_addButton->button(), [this] { ActionButton(*m_addButton); });
  OnClick(m_buyButton, [this] { OnBuyButtonClick(); });
}

// True implies that the VIP boost exists, so callers may dereference it after this check.
bool WatchAdScreen::VipActive() const { return m_vipTimedBoost && m_vipTimedBoost->isActive(); }

void WatchAdScreen::OnBeforeShow() {
  m_isTimeBoostReachedMax = false;
  m_defaultTimedBoost = data().defaultTimedBoost;
  m_vipTimedBoost = data().vipTimedBoost;
  const bool sellsVip = m_extraRewardCost > 0 && m_vipTimedBoost;
  if (sellsVip) {
    const Millis hours = m_vipTimedBoost->timedBoostData()._maxDuration / kHour;
    m_buyButtonText->SetText(m_i18n->Get("screen.watch_ad_extra_reward.buy_button",
                                         m_i18n->Get("screen.watch_ad_extra_reward.hours", hours)));
    m_buyPriceText->SetText(ToText(m_extraRewardCost));
  }
  // Hides the button when nothing is sold, a case that UpdateButtonStates leaves alone. When the
  // boost is sold, UpdateButtonStates decides again by the time left, so it has to run after this
  // line.
  m_buyButton->node().SetActive(sellsVip);
  m_watchButton->ResetTweenerRoutiner();
  UpdateButtonStates();

  const auto& boost = m_defaultTimedBoost->timedBoostData();
  m_boostDurationText->SetText(ToUpper(ToDisplayableDateTime(boost._duration, 1, true)));
  const Millis wholeHours = boost._maxDuration / kHour;
  // The slider counts in hours and its end is cut to whole ones: a maximum of 4 hours gives a
  // range of 0 to 4.
  m_slider->SetRange(0, static_cast<float>(wholeHours));
  const SpriteRef icon = m_assetService->GetCurrencySprite(m_currencyService->IdleCurrency()->currencyData());
  m_watchCurrencyIcon->SetSprite(icon);
  m_timerCurrencyIcon->SetSprite(icon);
  m_watchText->SetText(m_i18n->Get(m_advertiseManager->CanSkipAds() ? "button.skip_ad" : "button.watch"));
}

void WatchAdScreen::OnBeforeHide() {
  // Resets both buttons, since the wait for an advert may be running on either.
  m_watchButton->ResetTweenerRoutiner();
  m_addButton->ResetTweenerRoutiner();
}

void WatchAdScreen::UpdateButtonStates() {
  const auto& boost = m_defaultTimedBoost->timedBoostData();
  // Room left on the default boost: with a maximum of 24 hours and 22 remaining, 2 hours can be
  // added. While the VIP boost is active the next line gives the variable another meaning, the
  // time remaining on that boost, which the buy button's check needs.
  Millis timeLeft = boost._maxDuration - m_defaultTimedBoost->timeRemaining();
  if (VipActive()) timeLeft = m_vipTimedBoost->timeRemaining();
  const bool roomLeft = timeLeft >= m_textMinutesLimiter * kMinute && !VipActive();

  // ActionButton reads this flag: once the boost is full, pressing the button closes the screen
  // and starts no advert. With a limiter of 1, 30 seconds of room already count as full.
  m_isTimeBoostReachedMax = !roomLeft;
  if (!roomLeft) {
    m_addTimeText->SetText(m_i18n->Get("button.cool"));
  } else if (m_advertiseManager->CanSkipAds()) {
    m_addTimeText->SetText(m_i18n->Get("button.skip_ad"));
  } else {
    // The label promises no more than fits: with a duration of 4 hours and 2 hours of room it says
    // 2 hours.
    const std::string added = ToUpper(ToLongDateTime(std::min(timeLeft, boost._duration), 1, true));
    m_addTimeText->SetText(m_i18n->Get("button.add_time", added));
  }
  // Without a VIP boost there is nothing to buy.
  if (m_extraRewardCost > 0 && m_vipTimedBoost) m_buyButton->node().SetActive(CheckBuyButtonAvailable(timeLeft));
}

bool WatchAdScreen::CheckBuyButtonAvailable(Millis timeLeft) const {
  const bool below = timeLeft < m_minTimeToBuyAgainMultiplier * kHour;
  // An inactive VIP boost can be bought at any time, an active one only when it is running low.
  // With a multiplier of 12, 13 hours left hide the button and 11 hours show it.
  if (m_vipTimedBoost && m_extraRewardCost > 0) return below || !m_vipTimedBoost->isActive();
  return below && m_extraRewardCost > 0;
}

void WatchAdScreen::OnFrame() {
  // The default boost is null until the first OnBeforeShow has set it, hence the check.
  const bool defaultActive = m_defaultTimedBoost && m_defaultTimedBoost->isActive();
  const bool active = defaultActive || VipActive();
  // The two groups are exact opposites, so a widget that belongs to one layout must be listed in
  // one loop only.
  for (Node* each : {m_timerContainer.get(), &m_afterAdText->node(), &m_addTimeText->node(), &m_addButton->node()}) {
    each->SetActive(active);
  }
  for (Node* each : {&m_watchButton->node(), m_watchContainer.get(), &m_beforeAdText->node(), &m_watchText->node()}) {
    each->SetActive(!active);
  }
  if (!active) return;
  // The default boost's time takes precedence. If it is not active, the VIP boost must be, or the
  // method would have returned above, so the pointer is set.
  const Millis left = defaultActive ? m_defaultTimedBoost->timeRemaining() : m_vipTimedBoost->timeRemaining();
  // Converted before the division to keep the fraction: 5,400,000 ms become 1.5 hours, where a
  // whole-number division would move the slider an hour at a time.
  m_slider->SetValueWithoutNotify(static_cast<float>(static_cast<double>(left) / kHour));
  m_sliderText->SetText(ToDisplayableDateTime(left, 2, true));
}

void WatchAdScreen::ActionButton(LoadingButton& button) {
  // With a full boost or an active VIP boost there is nothing to add, and the button merely closes
  // the screen.
  if (m_isTimeBoostReachedMax || VipActive()) return Hide();
  // Bound to the time the screen is shown, because the callbacks refresh its buttons and open
  // dialogs from it. The amount passed by the service is not used; the boost is activated once per
  // advert.
  const auto success = whileShown().Guard([this](int /*amount*/) { OnAdSuccessful(); });
  if (m_advertiseManager->CanSkipAds()) {
    // Skipping goes through the same button routine as a real advert, but its readiness test is
    // true from the start, so no loading is waited for.
    return button.TryWaitingAnimation(
        [] { return true; }, m_advertiseManager->GetLoadAdsTimeout(),
        [this, success] { m_advertiseManager->SubscriptionSkipVideoReward(*m_content, kPlacement, success); });
  }
  const auto failure = whileShown().Guard([this](int errorCode) { OnAdFailure(errorCode); });
  button.TryWaitingAnimation(
      [this] { return m_advertiseManager->IsAdReady(); }, m_advertiseManager->GetLoadAdsTimeout(),
      [this, success, failure] { m_advertiseManager->ShowAd(*m_content, kPlacement, success, failure); });
}

void WatchAdScreen::OnAdSuccessful() {
  // Activated before the refresh, as the labels and the full flag are worked out from the time
  // remaining.
  m_defaultTimedBoost->Activate();
  UpdateButtonStates();
}

void WatchAdScreen::OnAdFailure(int errorCode) {
  // Without a connection the player only gets a message. After other errors, confirming the dialog
  // counts as a watched advert and runs OnAdSuccessful.
  if (errorCode == IAdvertiseManager::kNoInternetError) {
    m_screens->Open<GenericScreen>({.title = "screen.generic.no_internet_connection_title",
                                    .description = "screen.generic.no_internet_connection_description"});
    return;
  }
  // Any other failure is not the player's.
  m_screens->Open<GenericScreen>({.title = "screen.generic.failed_to_watch_ad_title",
                                  .description = "screen.generic.failed_to_watch_ad_description",
                                  .onConfirm = whileShown().Guard([this] { OnAdSuccessful(); })});
}

void WatchAdScreen::OnBuyButtonClick() {
  // Relies on the VIP boost being there: the buy button is shown only when there is one. Nothing
  // is paid yet; this opens the confirmation, and OnConfirmPurchase takes the price.
  const Millis hours = m_vipTimedBoost->timedBoostData()._maxDuration / kHour;
  m_screens
      ->Open<GenericRewardScreen>({.title = m_i18n->Get("screen.confirm_purchase.title"),
                                   .description = m_i18n->Get("screen.watch_ad_extra_reward.description", hours),
                                   .iconCurrencyId = std::string(CurrencyService::kHardCurrencyId),
                                   .costText = ToText(m_extraRewardCost),
                                   .onConfirm = whileShown().Guard([this] { OnConfirmPurchase(); }),
                                   .onCancel = [] {}})
      .KeepAlwaysOnTop();
}

void WatchAdScreen::OnConfirmPurchase() {
  const std::string hardCurrency(CurrencyService::kHardCurrencyId);
  // Checked at the moment of confirming, since the balance may have changed while the dialog was
  // open. A player who cannot pay is sent to the store.
  if (m_currencyManager->HasCurrencyAmount(hardCurrency, m_extraRewardCost)) {
    // The pearls and both boosts change together, or a throw puts all three back; the buttons show what landed.
    try {
      // The saved data of both boosts is handed over so that it can be put back with the currency;
      // a change made outside the callback would not be undone.
      cranwork::AllOrNothing(*m_currencyManager,
                             {&m_defaultTimedBoost->timedBoostSavedData(), &m_vipTimedBoost->timedBoostSavedData()},
                             [&] {
                               m_currencyManager->RemoveCurrencyAmount(hardCurrency, m_extraRewardCost);
                               // The default boost ends as the VIP boost begins, so the two do not
                               // run side by side.
                               if (m_defaultTimedBoost->isActive()) m_defaultTimedBoost->Deactivate();
                               m_vipTimedBoost->Activate();
                             });
    } catch (...) {
      // The boosts are set up again after their saved data has been put back and before the
      // buttons read them. The exception then goes on to the caller, which also skips the
      // analytics below.
      m_defaultTimedBoost->Initialize();
      m_vipTimedBoost->Initialize();
      UpdateButtonStates();
      throw;
    }
    UpdateButtonStates();
    // Sent only after the purchase has gone through, so a purchase that was rolled back is not
    // counted.
    app().signalBus().Fire(OnAnalyticsSinkSignal{{hardCurrency, static_cast<float>(m_extraRewardCost),
                                                  AnalyticsItemType::Store, m_vipTimedBoost->boostData().id()}});
    return;
  }
  // To the pearls in the store; one that is locked, or that nobody has built, only gets a word.
  if (!OpenStoreAt(container(), StoreItemCategory::HARD_CURRENCY_BUNDLE, kStoreScrollSeconds)) {
    m_floatingTexts->Create({.text = m_i18n->Get("screen.generic.not_enough_diamonds")});
  }
}

}  // namespace qf::game
