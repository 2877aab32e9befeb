/*
 * Shows an amount of one currency with its picture and a confirm button. The button only plays the
 * sound and hides the dialog; the data's onConfirm runs from OnBeforeHide, so calling it in the
 * click handler as well would run it twice.
 */
#include "game/ui/dialogs/reward_screen.h"

#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"

namespace qf::game {

void RewardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_description", m_description);
  f("m_amount", m_amount);
  f("m_picture", m_picture);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmText", m_confirmText);
  f("m_soundEvent", m_soundEvent);
}

void RewardScreen::OnInit() {
  OnClick(m_confirmButton, [this] {
    m_audioManager->PostEvent(m_soundEvent);
    Hide();
  });
}

void RewardScreen::Populate() {
  const auto text = [this](const std::string& key) { return data().localizeText ? m_i18n->Get(key) : key; };
  m_title->SetText(text(data().titleKey));
  m_description->SetText(text(data().descriptionKey));
  // The default is a key and is looked up even when localizeText is false; passing it through the
  // helper would then show the raw key.
  m_confirmText->SetText(data().confirmTextKey.empty() ? m_i18n->Get("button.confirm") : text(data().confirmTextKey));
  m_amount->SetText(ToDisplayableStringFloor(data().currencyAmount));
  m_picture->SetSprite(m_assetService->GetCurrencySprite(data().currencyData));
}

}  // namespace qf::game
