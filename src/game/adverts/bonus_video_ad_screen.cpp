/*
 * Shows the amount on offer and passes the player's choice on through the callbacks in its data. A
 * press on the watch button first waits on the advert manager; either choice hides the screen
 * before it is reported, so that a dialog opened by the callback comes after the hide.
 */
#include "game/adverts/bonus_video_ad_screen.h"

#include "base/format.h"
#include "cranwork/economy/currency.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/adverts.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/i18n.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

std::string BonusVideoAdScreenController::AmountText() const { return Format("x{0}", data().amount); }

void BonusVideoAdScreenController::DontWatch() const {
  if (data().dontWatchCallback) data().dontWatchCallback();
}

void BonusVideoAdScreenController::Watch() const {
  if (data().watchCallback) data().watchCallback();
}

void BonusVideoAdScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_dontWatchButton", m_dontWatchButton);
  f("m_watchButton", m_watchButton);
  f("m_amountText", m_amountText);
  f("m_currencyImage", m_currencyImage);
  f("m_watchText", m_watchText);
}

void BonusVideoAdScreen::OnInit() {
  OnClick(m_dontWatchButton, [this] {
    Hide();
    controller().DontWatch();
  });
  OnClick(m_watchButton->button(), [this] {
    // Further taps during the wait are dropped, so that they do not start it again.
    if (m_watchButton->isWaiting()) return;
    const auto ready = [this] { return m_advertiseManager && m_advertiseManager->IsAdReady(); };
    // Without an advert manager nothing becomes ready, and the wait gets a time-out of zero.
    const float timeOut = m_advertiseManager ? m_advertiseManager->GetLoadAdsTimeout() : 0;
    m_watchButton->TryWaitingAnimation(ready, timeOut, [this] {
      Hide();
      controller().Watch();
    });
  });
}

void BonusVideoAdScreen::OnBeforeShow() {
  // Reset here and before hiding, so that a wait cut short does not carry over into the next show.
  m_watchButton->ResetTweenerRoutiner();
  m_currencyImage->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->SoftCurrency()->currencyData()));
  m_amountText->SetText(controller().AmountText());
  const bool skips = m_advertiseManager && m_advertiseManager->CanSkipAds();
  m_watchText->SetText(m_i18n->Get(skips ? kSkipKey : kWatchKey));
}

void BonusVideoAdScreen::OnBeforeHide() { m_watchButton->ResetTweenerRoutiner(); }

}  // namespace qf::game
