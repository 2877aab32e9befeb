#include "game/cards/character_upgrade_feedback_screen.h"

#include "base/text.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/skelda.h"

namespace qf::game {

void CharacterUpgradeFeedbackScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_overlayButton", m_overlayButton);
  f("m_tutorialButton", m_tutorialButton);
  f("m_modifierTypeText", m_modifierTypeText);
  f("m_characterImage", m_characterImage);
  f("m_modifierIcon", m_modifierIcon);
  f("m_payoutUpgradeContainer", m_payoutUpgradeContainer);
  f("m_payoutUpgradeAmountText", m_payoutUpgradeAmountText);
  f("m_soundEvent", m_soundEvent);
}

Button& CharacterUpgradeFeedbackScreen::OverlayButton() const { return *m_overlayButton; }

Button& CharacterUpgradeFeedbackScreen::TutorialButton() const { return *m_tutorialButton; }

void CharacterUpgradeFeedbackScreen::Populate() {
  const cranwork::UpgradeableCurrency& card = *data().card;
  ShowCharacterFigure(*m_assetService, card, *m_characterImage, 1);

  const auto& modifiers = card.modifierDatas();
  if (modifiers.empty()) return;
  std::string label = modifiers.front()._modifierCategoryId;
  for (const char* family : {"generator_payout", "generator_speed"}) {
    if (Contains(label, family)) label = family;
  }
  const std::string name = ToUpper(m_i18n->Get("modifier." + label + ".name"));
  for (const cranwork::ModifierData& modifier : modifiers) {
    using enum cranwork::ModifierKind;
    m_modifierIcon->SetSprite(m_assetService->GetModifierCategoryIcon(modifier._modifierCategoryId));
    m_payoutUpgradeAmountText->SetText("x" + ToDisplayableString(modifier.GetAmount(card.level()), false, true));
    if (modifier.IsOfKind(GeneratorPayout) || modifier.IsOfKind(GeneratorSpeed)) {
      m_modifierTypeText->SetText(name + " " + m_i18n->Get("screen.upgrade_character_feedback.all_hangouts"));
      m_payoutUpgradeContainer->SetActive(true);
    } else if (modifier.IsOfKind(AscensionPower)) {
      m_modifierTypeText->SetText(name);
      m_payoutUpgradeContainer->SetActive(true);
    }
  }
}

void CharacterUpgradeFeedbackScreen::OnBeforeShow() { m_audioManager->PostEvent(m_soundEvent); }

}  // namespace qf::game
