/*
 * Presents currency amounts as medium cards, with a confirm button that may carry a price and an
 * optional cancel button. OnInit wires the buttons, and Populate fills the texts and cards from
 * data(). Either button runs its callback first and hides the screen last.
 */
#include "game/ui/dialogs/generic_reward_screen.h"

#include "cranwork/economy/currency_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/effects/ui_explosion_service.h"

namespace qf::game {

void GenericRewardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_description", m_description);
  f("m_viewport", m_viewport);
  f("m_list", m_list);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmText", m_confirmText);
  f("m_costIcon", m_costIcon);
  f("m_cancelButton", m_cancelButton);
}

void GenericRewardScreen::OnInit() {
  OnClick(m_confirmButton, [this] { Confirm(); });
  OnClick(m_cancelButton, [this] {
    CallIfSet(data().onCancel);
    Hide();
  });
}

void GenericRewardScreen::Populate() {
  m_title->SetText(data().title);
  m_description->SetText(data().description);
  m_cancelButton->node().SetActive(data().onCancel != nullptr);

  // An empty id is not looked up. With no price found, the button falls back to the general
  // confirm text and the icon is hidden.
  const auto price = data().iconCurrencyId.empty() ? nullptr : m_currencies->GetCurrency(data().iconCurrencyId);
  m_confirmText->SetText(price ? data().costText : m_i18n->Get("button.confirm"));
  m_costIcon->node().SetActive(price != nullptr);
  if (price) m_costIcon->SetSprite(m_assetService->GetCurrencyIcon(price->currencyData()));
  ShowCards();
}

void GenericRewardScreen::ShowCards() {
  const auto& amounts = data().currencyAmounts;
  m_viewport->SetActive(!amounts.empty());
  // Cards from an earlier filling go first, or the new ones would be added after them.
  m_list->content().DestroyChildren();
  for (const auto& [id, amount] : amounts) {
    // The forced colour shows cards the player does not own yet in full colour with their real
    // rarity frame.
    CardView::Create(
        m_list->content(), CardViewType::Medium,
        {m_currencies->GetCurrency(id), false, "x" + ToDisplayableString(amount), CardViewColor::FORCE_COLOR})
        .Shine();
  }
  m_list->SetHorizontalNormalizedPosition(0);
  // A single card leaves nothing to scroll to.
  m_list->SetEnabled(amounts.size() > 1);
}

void GenericRewardScreen::Confirm() {
  const GenericRewardScreenData& confirmed = data();
  CallIfSet(confirmed.onConfirm);
  if (confirmed.explodeOnHide) {
    for (const auto& [id, amount] : confirmed.currencyAmounts) {
      // The flight starts at the confirm button, so it is launched before the screen hides.
      m_explosions->DoCurrencyExplosion(id, m_confirmButton->node(), amount);
    }
  }
  Hide();
}

}  // namespace qf::game
