/*
 * Offers an exchange of one currency amount for another, with an optional premium version paid in
 * hard currency. Populate fills a UITradeObject for each side, then asks the controller whether
 * the event manager would refuse the exchange, and sets the buttons and the reason from that one
 * result. The screen does not carry out the trade itself: the buttons run the actions in the data.
 */
#include "game/ui/dialogs/trade_screen.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"

namespace qf::game {

void UITradeObject::Describe(Fields& f) {
  f("m_cardSlot", m_cardSlot);
  f("m_cardProgress", m_cardProgress);
  f("m_cardProgressText", m_cardProgressText);
  f("m_regularContainer", m_regularContainer);
  f("m_currencyIcon", m_currencyIcon);
  f("m_ownedText", m_ownedText);
}

void UITradeObject::SetData(const cranwork::CurrencyAmount& offered) {
  const auto currency = m_currencies->GetCurrency(offered.currencyId);
  // Clears the card of the previous showing, so that cards do not pile up in the slot.
  m_cardSlot->DestroyChildren();
  CardView::Create(*m_cardSlot, CardViewType::Medium,
                   {currency, false, "x" + ToDisplayableStringFloor(offered.currencyAmount)});

  // An upgradeable currency gets the progress bar, any other the icon with the owned amount.
  // Without a currency, both are hidden.
  const auto* card = dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get());
  m_cardProgress->node().SetActive(card != nullptr);
  m_regularContainer->SetActive(currency && !card);
  if (card) {
    ShowProgress(*card);
  } else if (currency) {
    m_currencyIcon->SetSprite(m_assetService->GetCurrencySprite(currency->currencyData()));
    m_ownedText->SetText(ToDisplayableString(currency->Get()));
  }
}

void UITradeObject::ShowProgress(const cranwork::UpgradeableCurrency& card) {
  const auto required = CardsForNextLevel(card, *m_currencies);
  // No required number means the highest level, shown as a full bar with the matching text.
  // Otherwise 3 copies of 10 fill 0.3 of the bar and read "3/10".
  m_cardProgress->SetValue(required ? static_cast<float>(card.Get() / *required) : 1);
  // Copies are whole, and shown as the card list shows them.
  m_cardProgressText->SetText(required ? ToDisplayableStringFloor(card.Get()) + "/" + ToDisplayableString(*required)
                                       : m_i18n->Get(kCardMaxLevelKey));
}

cranwork::Refused TradeScreenController::TradeRefusal() const {
  return m_eventManager->Check<cranwork::MakeExchangePlayerEvent>(data().input, data().output);
}

// The data's default cost and multiplier of 0 mean no offer. Nor is there one when the output is
// hard currency, which is also what the offer is paid in.
bool TradeScreenController::HasPremiumOffer() const {
  return data().hardCurrencyCost > 0 && data().multiplier > 0 &&
         data().output.currencyId != CurrencyService::kHardCurrencyId;
}

void TradeScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_input", m_input);
  f("m_output", m_output);
  f("m_tradeButton", m_tradeButton);
  f("m_premiumButton", m_premiumButton);
  f("m_cancelButton", m_cancelButton);
  f("m_costText", m_costText);
  f("m_multiplierText", m_multiplierText);
  f("m_reasonText", m_reasonText);
  f("m_soundEvent", m_soundEvent);
}

void TradeScreen::OnInit() {
  OnClick(m_cancelButton, [this] {
    CallIfSet(data().onCancel);
    Hide();
  });
  OnClick(m_tradeButton, [this] {
    CallIfSet(data().onTrade);
    m_audioManager->PostEvent(m_soundEvent);
    Hide();
  });
  OnClick(m_premiumButton, [this] {
    CallIfSet(data().onPremium);
    m_audioManager->PostEvent(m_soundEvent);
  });
}

void TradeScreen::Populate() {
  m_costText->SetText(ToText(data().hardCurrencyCost));
  m_multiplierText->SetText(m_i18n->Get("button.multiple_rewards", data().multiplier));
  m_input->SetData(data().input);
  m_output->SetData(data().output);
  const cranwork::Refused refused = controller().TradeRefusal();
  m_tradeButton->SetInteractable(!refused);
  // The check covers the input and output only, so the premium price plays no part in greying this
  // button.
  m_premiumButton->SetInteractable(!refused);
  m_premiumButton->node().SetActive(controller().HasPremiumOffer());
  // Other refusals grey the buttons too, but show no reason.
  m_reasonText->node().SetActive(refused == cranwork::Refusal::CannotAfford);
  if (refused == cranwork::Refusal::CannotAfford) {
    const auto& input = data().input;
    const auto currency = m_currencies->GetCurrency(input.currencyId);
    // The order is owned, needed, name, and the localized text relies on it: owning 40 of 100
    // passes 40 first. A missing currency counts as 0 with an empty name.
    m_reasonText->SetText(m_i18n->Get(kTooFewKey, ToDisplayableStringFloor(currency ? currency->Get() : 0),
                                      ToDisplayableStringFloor(input.currencyAmount),
                                      currency ? m_i18n->GetCurrencyName(currency->currencyData()) : std::string()));
  }
}

}  // namespace qf::game
