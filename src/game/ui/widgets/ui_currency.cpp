/*
 * Shows the amount of one currency as a number that glides to its target. Change events set
 * m_wantedAmount through Want, OnFrame adds the offsets and moves m_currentAmount closer, and Show
 * writes the text. Offsets shift only what is shown, never the currency itself, and each has a
 * timer that removes it if nobody else does.
 */
#include "game/ui/widgets/ui_currency.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/routiner.h"

namespace qf::game {

void UICurrency::Describe(Fields& f) {
  f("m_currencyIcon", m_currencyIcon);
  f("m_currencyId", m_currencyId);
  f("m_currencyAmountText", m_currencyAmountText);
  f("m_autoUpdate", m_autoUpdate);
  f("m_tutorialButton", m_tutorialButton);
  f("m_uiStoreButton", m_uiStoreButton);
}

Image& UICurrency::icon() const { return *m_currencyIcon; }

Button& UICurrency::TutorialButton() const { return *m_tutorialButton; }

void UICurrency::ActivateTutorialButton() { m_tutorialButton->node().SetActive(true); }

void UICurrency::DeactivateTutorialButton() { m_tutorialButton->node().SetActive(false); }

Button* UICurrency::UiStoreButton() const { return m_uiStoreButton.get(); }

void UICurrency::OnCreated() {
  m_currency = m_currencyService->GetCurrentContentCurrency(m_currencyId);
  if (!m_currency) {
    // OnStart reads m_currency without a check, so the counter is switched off when there is none.
    SetEnabled(false);
    return LogError("There is no currency {0} to count", m_currencyId);
  }
  // Has to be known before the subscription, since Want rounds by it.
  m_isIdleCurrency = m_currency == m_currencyService->IdleCurrency();
  if (m_autoUpdate) {
    lifetime() += m_eventManager->Subscribe<cranwork::CurrencyChangedEvent>(
        [this](const auto& event) { Want(event.newValue); }, m_currency);
  }
  if (m_tutorialButton) {
    lifetime() += m_tutorialButton->onClick().Subscribe([this] { DeactivateTutorialButton(); });
    DeactivateTutorialButton();
  }
}

void UICurrency::OnStart() {
  // Target and shown amount start out equal, so the counter does not run up from zero.
  Want(m_currency->Get());
  m_currencyIcon->SetSprite(m_assetService->GetCurrencySprite(m_currency->currencyData()));
  Show(m_currency->Get());
}

void UICurrency::OnFrame() {
  constexpr double kNearEnough = 0.01;
  double target = m_wantedAmount;
  for (const auto& [id, offset] : m_offsets) target += offset.amount;
  // An exact comparison works here, because the last step of a glide stores the target itself.
  if (m_currentAmount == target) return;

  // The step is a share of the distance left. At 0.02 seconds a frame it is 0.4, so 100 on the way
  // to 200 becomes 140; from 0.05 seconds on it is capped at 1 and lands on the target.
  const double next = std::lerp(m_currentAmount, target, std::min(app().time().deltaTime() * DAMP, 1.0f));
  // It must arrive exactly, since the text cuts decimals off. A huge amount stalls before it is ever that near.
  const bool stalled = next == m_currentAmount && app().time().deltaTime() > 0;
  // With no time passed, next equals m_currentAmount too. Stalled therefore asks for a positive
  // delta, or a paused frame would jump to the target.
  Show(stalled || std::abs(target - next) < kNearEnough ? target : next);
}

// Only the idle currency keeps its fraction: 12.9 of another one counts as 12.
void UICurrency::Want(double amount) { m_wantedAmount = m_isIdleCurrency ? amount : std::floor(amount); }

void UICurrency::Show(double amount) {
  m_currentAmount = amount;
  m_currencyAmountText->SetText(ToDisplayableString(amount, /*skipThousands=*/!m_isIdleCurrency));
}

void UICurrency::AddOffset(const std::string& id, double offset) {
  // Replacing an offset would leave the first timer running, and it would then remove the second
  // offset too early.
  if (m_offsets.contains(id)) throw Error(Format("The counter of {0} already has the offset {1}", m_currencyId, id));
  const auto expire = lifetime().Guard([this, id] { RemoveOffset(id); });
  m_offsets[id] = {offset, m_routiner->WaitForSeconds(expire, kOffsetSeconds)};
}

void UICurrency::RemoveOffset(const std::string& id) {
  // An unknown id does nothing. The timer is stopped along with the offset, so that it cannot
  // later take away a new one under the same id.
  if (const auto removed = m_offsets.extract(id)) removed.mapped().expiry.Stop();
}

}  // namespace qf::game
