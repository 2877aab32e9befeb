/*
 * Shows the reward and passes the player's answer to the opener's callbacks; the cancel and close
 * buttons both count as a refusal.
 */
#include "game/account/facebook_login_screen.h"

#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/formats.h"

namespace qf::game {

void FacebookLoginScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_currencyImage", m_currencyImage);
  f("m_amountText", m_amountText);
  f("m_confirmButton", m_confirmButton);
  f("m_cancelButton", m_cancelButton);
  f("m_closeButton", m_closeButton);
}

void FacebookLoginScreen::OnInit() {
  OnClick(m_confirmButton, [this] { Answer(data().onConfirm); });
  for (const auto& button : {m_cancelButton, m_closeButton}) OnClick(button, [this] { Answer(data().onCancel); });
}

void FacebookLoginScreen::Populate() {
  m_currencyImage->SetSprite(data().currencyIcon);
  m_amountText->SetText("x" + ToDisplayableStringFloor(data().currencyAmount));
}

// Hides before calling back, so a screen that the callback opens comes after this one has been
// told to go. An unset callback just closes the screen.
void FacebookLoginScreen::Answer(const Action& callback) {
  Hide();
  CallIfSet(callback);
}

}  // namespace qf::game
