/*
 * Shows one card's level, its copies towards the next level and an upgrade button in the state
 * that fits. Show must come first: it stores the card that the other methods read, then draws the
 * progress bar and after it the button, which may overrule the bar's arrow and bubble. The area
 * upgrades nothing itself. A tap on the enabled button and a finished purchase of missing items
 * both end in the same m_upgradeChosen signal.
 */
#include "game/cards/card_upgrade_area.h"

#include <algorithm>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/widgets/goal_progress_bar.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

void CardUpgradeArea::Describe(Fields& f) {
  f("m_purpleCardLevelText", m_purpleCardLevelText);
  f("m_greenCardLevelText", m_greenCardLevelText);
  f("m_progressBar", m_progressBar);
  f("m_upgradeButton", m_upgradeButton);
  f("m_titleUpgradeTranform", m_titleUpgradeTranform);
  f("m_lockedButton", m_lockedButton);
  f("m_priceText", m_priceText);
  f("m_priceIcon", m_priceIcon);
  f("m_purpleBubbleContainer", m_purpleBubbleContainer);
  f("m_levelUpArrowContainer", m_levelUpArrowContainer);
}

MultiColorButton& CardUpgradeArea::UpgradeButton() const { return *m_upgradeButton; }

void CardUpgradeArea::OnCreated() {
  lifetime() += m_lockedButton->onClick().Subscribe([this] { CallLockedFeedback(); });
}

void CardUpgradeArea::Show(std::shared_ptr<cranwork::UpgradeableCurrency> card, bool free) {
  m_card = std::move(card);
  m_priceIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->SoftCurrency()->currencyData()));
  m_purpleCardLevelText->SetText(ToDisplayableLevel(*m_card));
  m_greenCardLevelText->SetText(ToDisplayableLevel(*m_card));
  UpdateCardProgressBar();
  ShowUpgradeButton(free);
}

// The top level has to return before the loop, which dereferences the next level's requirements.
// Only the requirement that is a card drives the bar: 7 copies of 20 fill it to 0.35, and 30 of 20
// are capped at 1.
void CardUpgradeArea::UpdateCardProgressBar() {
  const cranwork::UpgradeableCurrency& card = *m_card;
  if (card.isMaxLevel()) {
    m_progressBar->SetText(m_i18n->Get(kCardMaxLevelKey));
    m_progressBar->SetProgress(1);
    m_purpleBubbleContainer->SetActive(true);
    m_levelUpArrowContainer->SetActive(false);
    return;
  }
  for (const cranwork::UpgradeRequirement& requirement : *card.GetNextUpgradeRequirement()) {
    const auto copies = std::dynamic_pointer_cast<cranwork::UpgradeableCurrency>(
        m_currencyManager->GetCurrency(requirement._requirementId));
    if (!copies) continue;
    const double owned = copies->Get();
    m_progressBar->SetProgress(static_cast<float>(std::min(owned / requirement._requiredAmount, 1.0)));
    m_progressBar->SetText(ToDisplayableStringFloor(owned) + "/" + ToDisplayableString(requirement._requiredAmount));
  }
  // Judged without regard to a free upgrade; ShowUpgradeButton corrects it afterwards.
  m_levelUpArrowContainer->SetActive(card.CanUpgrade());
  m_purpleBubbleContainer->SetActive(!card.CanUpgrade());
}

void CardUpgradeArea::ShowUpgradeButton(bool free) {
  const cranwork::UpgradeableCurrency& card = *m_card;
  const bool maxLevel = card.isMaxLevel();
  // A free upgrade is offered even for a card that is not yet obtained.
  const bool mayHaveIt = card.obtained() || free;
  // A free upgrade still needs the copies.
  const bool canUpgrade = card.CanUpgrade() ||
                          (free && LacksOnlySoftCurrency(card, *m_currencyService->SoftCurrency(), *m_currencyManager));
  const bool shown = !maxLevel && mayHaveIt;
  m_upgradeButton->node().SetActive(shown);
  m_titleUpgradeTranform->SetActive(shown);
  m_lockedButton->node().SetActive(!shown);
  if (!shown) return;

  // Never below 0, so no negative price is displayed.
  const double price = std::max(0.0, GetCurrencyRequirementForUpgrade(card, *m_currencyService->SoftCurrency()));
  m_priceText->SetText(free ? m_i18n->Get("store.cost_free") : ToDisplayableStringCeil(price, true));
  if (canUpgrade) {
    m_upgradeButton->SetListener([this] { m_upgradeChosen.Emit(); });
    m_upgradeButton->SetBase();
    // Needed for a free upgrade that lacks only soft currency: CanUpgrade() is false there, so the
    // progress bar step has just chosen the bubble.
    m_levelUpArrowContainer->SetActive(true);
    m_purpleBubbleContainer->SetActive(false);
  } else {
    m_upgradeButton->SetDisabled([this] { ShowBuyMissingItems(); });
  }
}

// The locked button appears at the top level or for a card not obtained, so an obtained card here
// must be at its top level. Before Show there is no card, and the tap is answered as for one not
// obtained.
void CardUpgradeArea::CallLockedFeedback() {
  const bool obtained = m_card && m_card->obtained();
  m_floatingTexts->Create(
      {m_i18n->Get(obtained ? "floating_text.max_level" : "screen.automate.character_not_obtained")});
  m_audioManager->PlayLockedSound();
}

void CardUpgradeArea::ShowBuyMissingItems() {
  // The offer is optional; without it the player just gets a message.
  if (!m_missingItems) {
    m_floatingTexts->Create({m_i18n->Get("screen.upgrade_collector.not_enough_currency")});
    return;
  }
  // The purchase screen holds this callback and could outlast the area, hence the guard tied to
  // its lifetime.
  m_missingItems->Show(*m_card, lifetime().Guard([this] { m_upgradeChosen.Emit(); }));
}

}  // namespace qf::game
