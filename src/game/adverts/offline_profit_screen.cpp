/*
 * Reports what the idle buildings earned during an absence, or what a time skip produced, and lets
 * an advert pay a multiple of an absence's earnings on top. OfflineProfitScreenCheck watches for
 * both events and holds one controller, whose data grows while a report is pending and which the
 * screen reads. The quantity is credited before the report opens, so confirming only animates it.
 * The advert's reward takes another path: it is written to the device, shown on a reward screen
 * and credited by Collect, on confirming or at the next start.
 */
#include "game/adverts/offline_profit_screen.h"

#include "base/numeric.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/offline_progress_info.h"
#include "game/model/time_skip.h"
#include "game/services/adverts.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/device_prefs.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/i18n_text.h"
#include "game/services/settings_manager.h"
#include "game/store/store_item.h"
#include "game/store/store_items.h"
#include "game/store/store_rewards.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/world/vip_collector.h"

namespace qf::game {
namespace {

/// What is on the screen's centre flies to the counter.
void ExplodeIdleCurrency(Application& app, UIExplosionService& explosions, const CurrencyService& currencies,
                         double amount) {
  explosions.DoCurrencyExplosion(currencies.IdleCurrency()->currencyData().id(), app.renderer().screenSize() * 0.5f,
                                 amount);
}

/// What the advert's reward is called: the multiple of the absence's earnings that the player ends with, in the
/// content's own currency.
std::string AdvertRewardTitle(const I18N& i18n, const std::string& key, const cranwork::CurrencyData& currency,
                              int placementAmount) {
  const std::string name = i18n.GetCurrencyName(currency);
  // The advert pays on top of earnings that are already credited, hence the plus one. An amount of
  // 1 uses the plain key with just the currency's name; an amount of 2 uses the "_times" key with
  // 3.
  if (placementAmount == 1) return i18n.Get(key, name);
  return i18n.Get(key + "_times", placementAmount + 1, name);
}

}  // namespace

// Stores the reward under the running content's id and saves at once, so that it is on the device
// before the reward screen opens.
void UncollectedAdvertReward::Keep(double reward) {
  m_devicePrefs->SetLostOfflineProfit(reward, m_content->contentData().id());
  app().preferences().Save();
}

double UncollectedAdvertReward::Collect() {
  const std::string contentId = m_content->contentData().id();
  const double kept = m_devicePrefs->GetLostOfflineProfit(contentId);
  // Makes a repeated call harmless: after a payment the kept value is 0, so the next call leaves
  // here without writing or crediting.
  if (kept <= 0) return 0;
  m_devicePrefs->SetLostOfflineProfit(0, contentId);
  app().preferences().Save();
  m_currencyService->IdleCurrency()->Add(kept);
  return kept;
}

RewardScreenData UncollectedAdvertReward::Screen(double reward, const AdvertRewardTexts& texts) const {
  const cranwork::CurrencyData& idle = m_currencyService->IdleCurrency()->currencyData();
  const int placementAmount = m_advertiseManager ? m_advertiseManager->GetAmountByPlacement(
                                                       *m_content, OfflineProfitScreenController::kPlacement)
                                                 : 1;
  // The texts are translated here, so the fields named as keys hold finished text and localizeText
  // is off; otherwise the reward screen would look them up again. Without an advert service the
  // amount counts as 1, which gives the plain title.
  return {.titleKey = AdvertRewardTitle(*m_i18n, texts.titleKey, idle, placementAmount),
          .descriptionKey = m_i18n->Get(texts.descriptionKey),
          .currencyData = &idle,
          .currencyAmount = reward,
          .confirmTextKey = m_i18n->Get(texts.confirmTextKey),
          .localizeText = false};
}

// Needs the advert service, so callers reach it only once the advert is offered. With a quantity
// of 1,000 and an amount of 2 it gives 2,000, and the player ends with 3,000. It is worked out
// from the current data, so a report merged in meanwhile raises it.
double OfflineProfitScreenController::AdvertReward() const {
  return m_data.quantity * m_advertiseManager->GetAmountByPlacement(*m_content, kPlacement);
}

// The handles named here are dereferenced without a check from OnInit onwards, so each has to be
// set before then.
void OfflineProfitScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_currencyIcon", m_currencyIcon);
  f("m_timeText", m_timeText);
  f("m_quantityText", m_quantityText);
  f("m_adQuantityText", m_adQuantityText);
  f("m_confirmButton", m_confirmButton);
  f("m_watchButton", m_watchButton);
  f("m_adIcon", m_adIcon);
  f("m_confirmSoundEvent", m_confirmSoundEvent);
  f("m_adAmountTextKey", m_adAmountTextKey);
  f("m_titleText", m_titleText);
  f("m_timeLabel", m_timeLabel);
  f("m_awayTitleKey", m_awayTitleKey);
  f("m_awayTimeKey", m_awayTimeKey);
  f("m_timeSkipTitleKey", m_timeSkipTitleKey);
  f("m_timeSkipTimeKey", m_timeSkipTimeKey);
  f("m_titleRewardScreenKey", m_titleRewardScreenKey);
  f("m_descriptionRewardScreenKey", m_descriptionRewardScreenKey);
  f("m_confirmTextRewardScreenKey", m_confirmTextRewardScreenKey);
}

void OfflineProfitScreen::OnInit() {
  m_uncollected = container().Make<UncollectedAdvertReward>();
  OnClick(m_confirmButton, [this] { Confirm(); });
  OnClick(m_watchButton->button(), [this] { Watch(); });
}

void OfflineProfitScreen::Populate() {
  // Only an absence offers the advert; a time skip's report tells of the time skipped.
  const bool away = data().isToAppearAdButton;
  // The title widget takes a key and the label takes finished text, so only the label's key is
  // translated here.
  m_titleText->SetKey(away ? m_awayTitleKey : m_timeSkipTitleKey);
  m_timeLabel->SetText(m_i18n->Get(away ? m_awayTimeKey : m_timeSkipTimeKey));
  m_quantityText->SetText(ToDisplayableString(data().quantity));
  m_timeText->SetText(ToDisplayableDateTime(data().offlineTimestamp, 2, false, false));
}

void OfflineProfitScreen::OnBeforeShow() {
  m_currencyIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->IdleCurrency()->currencyData()));
  m_watchButton->ResetTweenerRoutiner();
  // Until the subscriptions are known, confirming is the way out; an earlier report may have hidden it.
  m_confirmButton->node().SetActive(true);
  // The advert stays hidden until SetUpAdButton has decided on it. The icon is switched back on
  // because a report with skippable adverts turns it off.
  m_watchButton->node().SetActive(false);
  m_adIcon->SetActive(true);
}

void OfflineProfitScreen::OnAfterShow() {
  // Stopping first keeps a single wait running, however often the screen is shown.
  m_setUp.Stop();
  m_setUp = StartRoutine(WaitForSubscriptions());
}

Routine OfflineProfitScreen::WaitForSubscriptions() {
  co_await NextFrame();
  // A catalogue that failed, or a purchase service that never started, must not keep the player waiting.
  const double deadline = app().time().gameTime() + kSubscriptionsWaitSeconds;
  // The first of three conditions ends the wait: no subscription service, a catalogue that is no
  // longer loading, or the deadline. A wait that starts at game time 100 ends at 110 at the
  // latest, give or take a frame.
  co_await Until([this, deadline] {
    return !m_subscription || !m_subscription->IsCatalogueLoading() || app().time().gameTime() >= deadline;
  });
  SetUpAdButton();
}

void OfflineProfitScreen::SetUpAdButton() {
  // The wait can end when the screen is already closing; its buttons are then left as they are.
  if (!IsShown() || isHiding()) return;
  const bool offered = data().isToAppearAdButton && m_advertiseManager;
  m_watchButton->node().SetActive(offered);
  // Three outcomes follow. Without an offer only the confirm button shows. With an ordinary advert
  // both buttons show. Where adverts can be skipped the watch button stands alone without its
  // icon, since pressing it pays without a video and confirming would only forgo the reward.
  const bool skips = offered && m_advertiseManager->CanSkipAds();
  m_confirmButton->node().SetActive(!skips);
  m_adIcon->SetActive(!skips);
  if (offered) {
    m_adQuantityText->SetText(m_i18n->Get(m_adAmountTextKey, ToDisplayableStringFloor(controller().AdvertReward())));
  }
}

void OfflineProfitScreen::Watch() {
  // A second press during the wait would start another one.
  if (m_watchButton->isWaiting()) return;
  // The advert ends after this screen has gone.
  const double reward = controller().AdvertReward();
  // Bound to the screen's lifetime and not to its being shown, because the screen hides before the
  // advert is over. The reward is captured by value, as the controller is dropped after hiding;
  // the amount passed by the service is not used.
  const auto success = lifetime().Guard([this, reward](int /*amount*/) { GrantAdvertReward(reward); });
  if (m_advertiseManager->CanSkipAds()) {
    m_advertiseManager->SubscriptionSkipVideoReward(*m_content, OfflineProfitScreenController::kPlacement, success);
    return Hide();
  }
  const auto failure = lifetime().Guard([this, reward](int errorCode) {
    // A missing connection is the one error that ends without a reward. For the others the
    // dialog's confirm button grants the same reward as a watched advert.
    if (errorCode == IAdvertiseManager::kNoInternetError) {
      m_screens->Open<GenericScreen>(
          {.title = kNoInternetConnectionTitleKey, .description = kNoInternetConnectionDescKey});
      return;
    }
    // Any other failure is not the player's.
    m_screens->Open<GenericScreen>({.title = kUnableToWatchTitleKey,
                                    .description = kFailedToWatchDescKey,
                                    .onConfirm = lifetime().Guard([this, reward] { GrantAdvertReward(reward); })});
  });
  // Polls for a loaded advert, with the service's own timeout. The last callback starts the advert
  // and closes the report, so from there on the reward lives only in the captured callbacks.
  m_watchButton->TryWaitingAnimation(
      [this] { return m_advertiseManager->IsAdReady(); }, m_advertiseManager->GetLoadAdsTimeout(),
      [this, success, failure] {
        m_advertiseManager->ShowAd(*m_content, OfflineProfitScreenController::kPlacement, success, failure);
        Hide();
      });
}

void OfflineProfitScreen::GrantAdvertReward(double reward) {
  // Has to come before the reward screen opens: if the game quits while that screen is up, OnStart
  // of the check finds the reward and pays it.
  m_uncollected->Keep(reward);
  RewardScreenData screen = m_uncollected->Screen(reward, RewardTexts());
  screen.onConfirm = lifetime().Guard([this] {
    // The animation uses what Collect paid and not the reward passed in, so a confirm that finds
    // nothing kept shows nothing flying.
    const double paid = m_uncollected->Collect();
    if (paid > 0) ExplodeIdleCurrency(app(), *m_explosions, *m_currencyService, paid);
  });
  m_screens->Open<RewardScreen>(std::move(screen));
}

AdvertRewardTexts OfflineProfitScreen::RewardTexts() const {
  return {.titleKey = m_titleRewardScreenKey,
          .descriptionKey = m_descriptionRewardScreenKey,
          .confirmTextKey = m_confirmTextRewardScreenKey};
}

void OfflineProfitScreen::Confirm() {
  // The catch-up has credited it already: this only shows it arriving.
  ExplodeIdleCurrency(app(), *m_explosions, *m_currencyService, data().quantity);
  Hide();
}

// Called when a pending report has grown. One that still waits for its turn has nothing on the
// screen to redraw.
void OfflineProfitScreen::RefreshIfShown() {
  if (IsShown()) Refresh();
}

void OfflineProfitScreen::OnBeforeHide() {
  // Ends a wait for the subscriptions that is still running. The sound belongs to closing, so it
  // plays after Confirm and Watch alike.
  m_setUp.Stop();
  if (!m_confirmSoundEvent.empty()) m_audioManager->PostEvent(m_confirmSoundEvent);
  m_watchButton->ResetTweenerRoutiner();
}

void OfflineProfitScreenCheck::Describe(Fields& f) {
  f("m_offlineProfitScreenThresholdSeconds", m_offlineProfitScreenThresholdSeconds);
  f("m_titleRewardScreenKey", m_titleRewardScreenKey);
  f("m_descriptionRewardScreenKey", m_descriptionRewardScreenKey);
  f("m_confirmTextRewardScreenKey", m_confirmTextRewardScreenKey);
}

void OfflineProfitScreenCheck::OnStart() {
  // Overrides the value that Describe gave the field; 120 seconds is the fallback when the setting
  // is absent.
  m_offlineProfitScreenThresholdSeconds = m_settingsReader->Get(kThresholdKey, 120);

  // The reward of an advert that a quit kept from being collected.
  const auto uncollected = container().Make<UncollectedAdvertReward>();
  // The reward is credited here, before its screen opens, so that screen gets no onConfirm and
  // only tells of the payment. In GrantAdvertReward the order is the reverse.
  const double paid = uncollected->Collect();
  if (paid <= 0) return;
  m_screens->Open<RewardScreen>(uncollected->Screen(paid, {.titleKey = m_titleRewardScreenKey,
                                                           .descriptionKey = m_descriptionRewardScreenKey,
                                                           .confirmTextKey = m_confirmTextRewardScreenKey}));
}

void OfflineProfitScreenCheck::OnEnabled() {
  // The subscription is held by m_whileEnabled, which OnDisabled ends, so a disabled component
  // hears of no time skips.
  m_whileEnabled += m_signalBus->Subscribe<OnOrvikTimeSkipRemoveSignal>(
      [this](const OnOrvikTimeSkipRemoveSignal& spent) { OnTimeSkipSpent(spent); });
}

void OfflineProfitScreenCheck::OnTimeSkipSpent(const OnOrvikTimeSkipRemoveSignal& spent) {
  // The produced amount is worked out by the reward behind the store's time skip item. Without the
  // store screen, or without that category in it, no report is made.
  const auto* store = m_screens->TryGetScreen<UIStoreScreen>();
  if (!store) return;
  const auto items = store->StoreItens().find(StoreItemCategory::TIME_SKIP);
  if (items == store->StoreItens().end()) return;
  for (const Handle<UIStoreItem>& item : items->second) {
    if (!dynamic_cast<const UIStoreTimeSkipItem*>(item.get())) continue;
    const auto* reward = dynamic_cast<const StoreItemTimeSkipReward*>(item->storeItem().Reward());
    if (!reward || reward->TimeSkipCurrency()->staticDataId() != spent.currency.staticDataId()) continue;
    // Told even when nothing is automated yet: the player learns that the skip made nothing.
    const double produced = reward->GetIdleCurrencyForTimeSkip(spent.amount);
    // Seconds times count times 1,000 gives milliseconds: two skips of 3,600 seconds make
    // 7,200,000. The multiplication saturates, so a huge count stops at the limit and does not
    // wrap around.
    const Millis skipped =
        SaturatingMultiply(SaturatingMultiply(spent.currency.timeSkipData()._timeToSkip, spent.amount), 1000);
    // Leaves at the first matching item, so a currency sold by several items is reported once. A
    // time skip offers no advert, hence false.
    return OfflineProfit(produced, skipped, false);
  }
}

void OfflineProfitScreenCheck::OnFrame() {
  OfflineProgressInfo& info = *m_offlineProgressInfo;
  if (!info.showProfitScreen) return;
  // The flag stays set while another screen or the story is in the way, so the report is tried
  // again on the next frame.
  if (m_screens->AnyScreenShown() || (m_story && m_story->IsPlaying())) return;
  // Cleared before the threshold is checked, so an absence that is too short is dropped and not
  // tested again each frame. The division cuts to whole seconds: with a threshold of 120, 119,999
  // ms count as 119 and show nothing, while 120,000 ms do.
  info.showProfitScreen = false;
  if (info.offlineTimestamp() / 1000 >= m_offlineProfitScreenThresholdSeconds) {
    OfflineProfit(info.quantity(), info.offlineTimestamp(), true);
  }
}

void OfflineProfitScreenCheck::OfflineProfit(double quantity, Millis offlineTimestamp, bool isToAppearAdButton) {
  // A controller exists from the moment a report is queued until its screen has hidden. A report
  // that arrives in between is added to it: 100 over one hour and 50 over two become 150 over
  // three. The advert flag stays that of the first.
  if (m_offlineProfiScreenController) {
    auto& pending = m_offlineProfiScreenController->OfflineProfitData();
    pending.quantity += quantity;
    pending.offlineTimestamp += offlineTimestamp;
    m_screens->GetScreen<OfflineProfitScreen>().RefreshIfShown();
    return;
  }
  // Made before the feedback is requested, so that reports arriving while this one waits for its
  // turn find it and merge.
  m_offlineProfiScreenController = container().Make<OfflineProfitScreenController>(
      OfflineProfitScreenData{quantity, offlineTimestamp, isToAppearAdButton});
  m_feedback->DoFeedback(lifetime().Guard([this] {
    m_screens->GetScreen<OfflineProfitScreen>().Show(m_offlineProfiScreenController,
                                                     {.onAfterHide = lifetime().Guard([this] {
                                                       // The controller goes first and the turn is given
                                                       // back second, so a report raised from
                                                       // FinishedFeedback onwards starts afresh and is not
                                                       // added to one that has closed.
                                                       m_offlineProfiScreenController.reset();
                                                       m_feedback->FinishedFeedback();
                                                     })});
  }));
}

}  // namespace qf::game
