/*
 * Shows one card's character together with a bonus that the card gives. Populate takes the card
 * from the screen's data, draws the figure, then looks for one bonus to tell of and writes its
 * icon, amount and name, or hides the bonus container when there is none. The widgets and the
 * sound's name come in through Describe, so they must be bound before the other methods use them.
 */
#include "game/cards/character_upgrade_feedback_screen.h"

#include <algorithm>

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

  // The first bonus of a kind that this screen tells of, so that name, icon and amount belong together.
  using enum cranwork::ModifierKind;
  const auto& modifiers = card.modifierDatas();
  const auto shown = std::ranges::find_if(modifiers, [](const cranwork::ModifierData& modifier) {
    return modifier.IsOfKind(GeneratorPayout) || modifier.IsOfKind(GeneratorSpeed) || modifier.IsOfKind(AscensionPower);
  });
  m_payoutUpgradeContainer->SetActive(shown != modifiers.end());
  // Without a match the iterator is the end and must not be dereferenced below; icon, amount and
  // name keep what they last held.
  if (shown == modifiers.end()) return;
  // The label picks the translation only. An id that contains "generator_payout" is cut down to
  // just that, so its variants share one name, while any other id is looked up whole. The icon
  // below still uses the full id.
  std::string label = shown->_modifierCategoryId;
  for (const char* family : {"generator_payout", "generator_speed"}) {
    if (Contains(label, family)) label = family;
  }
  m_modifierIcon->SetSprite(m_assetService->GetModifierCategoryIcon(shown->_modifierCategoryId));
  m_payoutUpgradeAmountText->SetText("x" + ToDisplayableString(shown->GetAmount(card.level()), false, true));
  const std::string name = ToUpper(m_i18n->Get("modifier." + label + ".name"));
  // Ascension power is named alone; the payout and speed kinds get the "all hangouts" wording
  // after the name.
  m_modifierTypeText->SetText(shown->IsOfKind(AscensionPower)
                                  ? name
                                  : name + " " + m_i18n->Get("screen.upgrade_character_feedback.all_hangouts"));
}

void CharacterUpgradeFeedbackScreen::OnBeforeShow() { m_audioManager->PostEvent(m_soundEvent); }

}  // namespace qf::game
