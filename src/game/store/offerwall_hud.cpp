/*
 * Runs two HUD pieces of the offer wall: the button that opens it, with its sale display, and the
 * widget that hands over the currency earned there. The button asks the offerwall manager for the
 * sale on each frame. The widget has the manager check for earnings periodically, shows the
 * pending amount when a signal brings one, and grants it after the player confirms a dialog. Both
 * switch themselves off when there is no manager.
 */
#include "game/store/offerwall_hud.h"

#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/analytics/signals.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/offerwall_manager.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

void OfferwallButton::Describe(Fields& f) {
  f("m_soundEvent", m_soundEvent);
  f("m_title", m_title);
  f("m_saleContainer", m_saleContainer);
  f("m_saleRoom", m_saleRoom);
  f("m_saleRemainingTime", m_saleRemainingTime);
  f("m_saleMultiplier", m_saleMultiplier);
  f("m_button", m_button);
}

void OfferwallButton::OnStart() {
  // OnFrame and OnClick use the manager without a check, so without one the node is switched off
  // before anything is subscribed.
  if (!m_offerwallManager) return node().SetActive(false);
  lifetime() += m_button->onClick().Subscribe([this] { OnClick(); });
  lifetime() += app().signalBus().Subscribe<OfferwallDismissedSignal>([this](const auto& /*signal*/) {
    m_screens->Open<GenericScreen>(
        {.title = "screen.generic.closed_offerwall_title", .description = "screen.generic.closed_offerwall_message"});
  });
  m_offerwallStage = m_settingsReader->Get(m_offerwallStageSettings, 1);
  // The stage index counts from 0 and the setting from 1: a setting of 3 is reached at index 2.
  // Outside the main game the stage does not matter. This is worked out once at start, so a stage
  // reached later does not by itself reveal the button here.
  const bool reached = m_content->currentStageIndex() + 1 >= m_offerwallStage || !IsMainGame(m_content.get());
  node().SetActive(m_settingsReader->Get(m_offerwallEnabledSetting, true) && reached);
}

void OfferwallButton::OnFrame() {
  const bool onSale = m_offerwallManager->IsOnSale();
  m_saleContainer->SetActive(onSale);
  m_saleRoom->SetActive(onSale);
  m_title->SetActive(!onSale);
  if (!onSale) return;
  m_currentSaleTimeRemaining = ClampCast<Millis>(m_offerwallManager->SaleRemainingTime());
  // The exchange stores the new time and returns the old one, so the text is formatted and set
  // only when the remaining time has changed.
  if (std::exchange(m_previousSaleTimeRemaining, m_currentSaleTimeRemaining) != m_currentSaleTimeRemaining) {
    m_saleRemainingTime->SetText(ToDisplayableDateTime(m_currentSaleTimeRemaining, 2, true));
  }
  m_saleMultiplier->SetText(m_i18n->Get(SALE_BONUS_KEY, ToText(m_offerwallManager->SaleBonusMultiplier())));
}

void OfferwallButton::OnClick() {
  // The manager decides whether the wall can open. A refusal gets the locked sound and a floating
  // text at the button, so that the click is never without a response.
  if (m_offerwallManager->TryShowOfferwall()) {
    if (!m_soundEvent.empty()) m_audioManager->PostEvent(m_soundEvent);
    return;
  }
  m_audioManager->PlayLockedSound();
  m_floatingText->Create(
      {.text = m_i18n->Get("floating_text.offerwall_not_loaded"), .screenPosition = m_button->node().worldPosition()});
}

void OfferwallCurrencyReward::Describe(Fields& f) {
  f("m_title", m_title);
  f("m_amount", m_amount);
  f("m_widget", m_widget);
  f("m_clickSound", m_clickSound);
}

void OfferwallCurrencyReward::OnCreated() {
  if (!m_offerwallManager) return m_widget->SetActive(false);
  // Without a hard currency the id stays empty, and Accept then leaves the pending amount
  // untouched rather than clearing it ungranted.
  if (const auto hardCurrency = m_currencyService->HardCurrency()) m_currencyId = hardCurrency->currencyData().id();
  if (Button* button = m_widget->FindInChildren<Button>(Search::All)) {
    lifetime() += button->onClick().Subscribe([this] { OnClick(); });
  } else {
    LogError("[OfferwallCurrencyReward] There is no button to claim with.");
  }
  m_title->SetText(m_i18n->Get("button.reward"));
  // The period is at least one second, whatever the setting says: 0 or a negative number becomes
  // 1, which keeps CheckPeriodically from asking in a tight loop.
  m_checkCurrencyDelay =
      std::max(m_settingsReader->Get(m_offerwallRequestTime, m_checkRewardsDefaultDelaySeconds), 1.0f);
  // An amount left pending from before shows at once, without waiting for the first check to
  // answer.
  ShowAmount(m_offerwallManager->GetPendingCurrency());
  lifetime() += app().signalBus().Subscribe<OfferwallRewardSignal>(
      [this](const OfferwallRewardSignal& signal) { ShowAmount(signal.amount); });
  // Asks at once, and then once a period for as long as the widget lives, shown or not.
  app().routines().Start(lifetime(), CheckPeriodically());
}

Routine OfferwallCurrencyReward::CheckPeriodically() {
  // The loop has no exit of its own; it ends with the lifetime that the routine was started on.
  while (true) {
    m_offerwallManager->CheckEarnedCurrency();
    co_await Seconds(m_checkCurrencyDelay);
  }
}

void OfferwallCurrencyReward::ShowAmount(int amount) {
  // The widget is visible only while there is something to claim, so an amount of 0 hides it.
  m_widget->SetActive(amount > 0);
  m_amount->SetText(Format("x{0}", amount));
}

void OfferwallCurrencyReward::OnClick() {
  const int pending = m_offerwallManager->GetPendingCurrency();
  const auto hardCurrency = m_currencyService->HardCurrency();
  if (pending > 0 && hardCurrency) {
    m_screens->Open<RewardScreen>({.titleKey = "screen.generic.offerwall_reward_title",
                                   .descriptionKey = "screen.generic.offerwall_reward_description",
                                   .currencyData = &hardCurrency->currencyData(),
                                   .currencyAmount = static_cast<double>(pending),
                                   .confirmTextKey = "button.awesome",
                                   .onConfirm = lifetime().Guard([this] { Accept(); })});
  }
  if (!m_clickSound.empty()) m_audioManager->PostEvent(m_clickSound);
}

// The grant and the end of the pending amount go in one forced write, so that a kill keeps both or neither.
void OfferwallCurrencyReward::Accept() {
  // The amount is read again, not taken from the dialog: if 50 was shown and 80 is pending at the
  // confirmation, 80 is granted and nothing is lost when the amount is cleared. A second
  // confirmation finds 0 and grants nothing.
  const int pending = m_offerwallManager->GetPendingCurrency();
  if (pending <= 0 || m_currencyId.empty()) return;
  m_currencyManager->AddCurrencyAmount(m_currencyId, pending);
  m_offerwallManager->SetPendingCurrency(0);
  // The flight starts from the middle of the screen, half its size each way.
  m_explosions->DoCurrencyExplosion(m_currencyId, app().renderer().screenSize() * 0.5f, pending);
  app().signalBus().Fire(OnAnalyticsSourceSignal{
      {m_currencyId, static_cast<float>(pending), AnalyticsItemType::Advertise, OfferwallManager::PLACEMENT_NAME}});
  ShowAmount(0);
}

}  // namespace qf::game
