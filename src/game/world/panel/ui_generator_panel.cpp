/*
 * Runs the controls of one building, from the locked state to the bought one. OnCreated takes the
 * generator from the enclosing panel, registers this panel under the generator's data id and
 * subscribes to events; OnStart then picks the container to show and hands the generator to the
 * other parts. A null generator marks a building that the stage does not have, and such a panel
 * never subscribes. After a purchase the display is not changed by the tap itself but by the
 * state, payout and currency events.
 */
#include "game/world/panel/ui_generator_panel.h"

#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "game/model/game_signals.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/panel/add_units_button.h"
#include "game/world/panel/generator_icon.h"
#include "game/world/panel/multiplier_animation.h"
#include "game/world/panel/units_slider.h"

namespace qf::game {

void UIGeneratorPanel::Describe(Fields& f) {
  f("m_buyUnitsIcon", m_buyUnitsIcon);
  f("m_currencyAnimationIcon", m_currencyAnimationIcon);
  f("m_currencyBuyGeneratorIcon", m_currencyBuyGeneratorIcon);
  f("m_currencyGeneratorIcon", m_currencyGeneratorIcon);
  f("m_generatorIcon", m_generatorIcon);
  f("m_buyMultiColorButton", m_buyMultiColorButton);
  f("m_multiColorImage", m_multiColorImage);
  f("m_unlockContainerTransform", m_unlockContainerTransform);
  f("m_unlockCanvasGroup", m_unlockCanvasGroup);
  f("m_unlockActivityTransform", m_unlockActivityTransform);
  f("m_buyCostText", m_buyCostText);
  f("m_availableContainer", m_availableContainer);
  f("m_notInStageContainer", m_notInStageContainer);
  f("m_bottomContainerCanvasGroup", m_bottomContainerCanvasGroup);
  f("m_uiGeneratorPanelAddUnitsButton", m_uiGeneratorPanelAddUnitsButton);
  f("m_uiGeneratorPanelUnitsSlider", m_uiGeneratorPanelUnitsSlider);
  f("m_uiGeneratorPanelIcon", m_uiGeneratorPanelIcon);
  f("m_uiGeneratorPanelMultiplierAnimation", m_uiGeneratorPanelMultiplierAnimation);
  f("m_payoutSound", m_payoutSound);
  f("m_buySound", m_buySound);
}

MultiColorButton& UIGeneratorPanel::BuyMultiColorButton() const { return *m_buyMultiColorButton; }

Button& UIGeneratorPanel::CollectButton() const { return m_uiGeneratorPanelIcon->CollectButton(); }

Button& UIGeneratorPanel::AddUnitsButton() const { return m_uiGeneratorPanelAddUnitsButton->button().button(); }

// The buy button is asked first, so it wins if both strips are active.
const Node* UIGeneratorPanel::ShownStrip() const {
  if (m_buyMultiColorButton->node().isActive()) return &m_buyMultiColorButton->node();
  if (m_bottomContainerCanvasGroup->node().isActive()) return &m_bottomContainerCanvasGroup->node();
  return nullptr;
}

void UIGeneratorPanel::OnCreated() {
  // Both containers start hidden, and OnStart turns on the one that fits.
  m_notInStageContainer->SetActive(false);
  m_availableContainer->SetActive(false);
  CollectButton().node().SetActive(false);
  m_uiGeneratorPanelMultiplierAnimation->node().SetActive(false);

  const auto* panel = node().FindInParents<IGeneratorPanel>();
  // Leaving before Subscribe is what lets the event callbacks and UpdateBuyButton use the
  // generator without a null check.
  if (!panel || !panel->GeneratorEntity()) return;
  m_generator = panel->GeneratorEntity();
  m_upgradeableCurrency = panel->UpgradeableCurrency();
  m_generatorPanelManager->UIGeneratorPanels.TryAdd(m_generator->generatorEntityData()._generatorDataId, this);
  ShowIcons();
  m_buyMultiColorButton->SetListener([this] { Unlock(); });
  Subscribe();
}

void UIGeneratorPanel::ShowIcons() {
  // An unknown currency gives a null sprite.
  const auto spriteOf = [this](const std::string& currencyId) {
    const auto currency = m_currencyManager->GetCurrency(currencyId);
    return currency ? m_assetService->GetCurrencySprite(currency->currencyData()) : nullptr;
  };
  const auto& balance = m_generator->generatorBalanceData();
  m_buyUnitsIcon->SetSprite(spriteOf(balance._payoutCurrencyId));
  m_currencyAnimationIcon->SetSprite(m_buyUnitsIcon->sprite());
  m_currencyBuyGeneratorIcon->SetSprite(spriteOf(balance._buyCurrencyId));
  m_currencyGeneratorIcon->SetSprite(m_currencyBuyGeneratorIcon->sprite());
  m_generatorIcon->SetSprite(m_uiGeneratorPanelIcon->PictureOf(m_upgradeableCurrency));
}

void UIGeneratorPanel::Subscribe() {
  using namespace cranwork;
  // Adding nothing is what makes the card count as obtained.
  const auto obtainCard = [this] {
    // A generator may come without a card.
    if (m_upgradeableCurrency) m_upgradeableCurrency->Add(0);
  };
  const auto onStateChanged = [this](const GeneratorStateChangedEvent& event) {
    ShowUnlockArea(event.currentState == GeneratorStateType::WaitToBuy);
    // The add-units button has to be refreshed when the generator stops waiting to be bought, as
    // what it last showed dates from before the purchase.
    if (event.previousState == GeneratorStateType::WaitToBuy) m_uiGeneratorPanelAddUnitsButton->UpdateInformations();
  };
  const auto onPayoutChanged = [this] {
    // A payout can change before the purchase too; then there are no units to redraw and the sound
    // would be out of place.
    if (!m_generator->IsBought()) return;
    m_uiGeneratorPanelAddUnitsButton->UpdateInformations();
    m_uiGeneratorPanelUnitsSlider->UpdateSlider();
    m_audioManager->PostEvent(m_payoutSound);
  };
  lifetime() += m_eventManager->Subscribe<BuyGeneratorPlayerEvent>(obtainCard, m_generator);
  lifetime() += m_eventManager->Subscribe<GeneratorStateChangedEvent>(onStateChanged, m_generator);
  lifetime() += m_eventManager->Subscribe<GeneratorPayoutChangedEvent>(onPayoutChanged, m_generator);
  // Unlike the three above, this one is not tied to the generator: a change in any currency may
  // decide whether the price can be paid.
  lifetime() += m_eventManager->Subscribe<CurrencyChangedEvent>([this] { UpdateBuyButton(); });
  lifetime() += app().signalBus().Subscribe<OnBossFightEndSignal>([this] {
    for (const auto& group : {m_unlockCanvasGroup, m_bottomContainerCanvasGroup}) {
      group->SetAlpha(0);
      // The stage is over, so the unseen buttons must not answer.
      group->SetBlocksRaycasts(false);
    }
  });
}

// Without a generator the parts are never initialised, which the icon's frame update allows for.
// With one, the unlock area is settled first and the parts start after it.
void UIGeneratorPanel::OnStart() {
  if (!m_generator) return m_notInStageContainer->SetActive(true);
  m_availableContainer->SetActive(true);
  UpdateBuyButton();
  m_uiGeneratorPanelAddUnitsButton->Init(m_generator);
  m_uiGeneratorPanelUnitsSlider->Init(m_generator);
  m_uiGeneratorPanelIcon->Init(m_generator, m_upgradeableCurrency);
  m_uiGeneratorPanelMultiplierAnimation->Init(m_generator);
}

// A panel switched off in the middle of an announcement forgets the queue, so no old bonus plays
// or blocks new ones when it returns.
void UIGeneratorPanel::OnDisabled() { m_uiGeneratorPanelMultiplierAnimation->ClearAnimationQueue(); }

// The button and its container are separate nodes and have to be switched together.
void UIGeneratorPanel::ShowUnlockArea(bool show) {
  m_buyMultiColorButton->node().SetActive(show);
  m_unlockContainerTransform->SetActive(show);
}

// Runs at start and after every currency change, so both the price and the reason for a refusal
// stay current.
void UIGeneratorPanel::UpdateBuyButton() {
  // With no state left there is nothing to ask about, and the controls stay as they are.
  if (!m_generator->generatorState()) return;
  const bool bought = m_generator->IsBought();
  ShowUnlockArea(!bought);
  m_uiGeneratorPanelUnitsSlider->node().SetActive(bought);
  // Price and refusal matter only until the purchase.
  if (bought) return;

  m_buyCostText->SetText(ToDisplayableStringCeil(m_generator->costToBuy()));
  // Asks whether the purchase would be refused, without making it. An empty result means that it
  // would go through.
  if (const cranwork::Refused refused = m_eventManager->Check<cranwork::BuyGeneratorPlayerEvent>(m_generator)) {
    // The refusal is captured by value because the local result is gone by the time of the tap.
    // The listener for a real purchase is the one set in OnCreated.
    m_buyMultiColorButton->SetDisabled([this, refusal = *refused] { ExplainLocked(refusal); });
    m_multiColorImage->SetDisabled();
  } else {
    m_buyMultiColorButton->SetBase();
    m_multiColorImage->SetBase();
  }
}

// The sound answers the tap whether or not the purchase succeeds, while the analytics event is
// sent only for one that did.
void UIGeneratorPanel::Unlock() {
  m_audioManager->PostEvent(m_buySound);
  // The button is shown only until the generator is bought.
  if (!m_generator->Buy()) return;
  m_analytics->SendGeneratorEvent(*m_content, "unlock", *m_generator);
}

void UIGeneratorPanel::ExplainLocked(cranwork::Refusal refusal) {
  // Only a price short of glow is said; a refusal for missing cards has the locked sound alone, as adding units does.
  if (refusal == cranwork::Refusal::CannotAfford) {
    // The reason was stored at the last update of the button, but the cost is read at the tap.
    m_floatingTexts->Create({.text = m_i18n->Get(NOT_ENOUGH_IDLE_CURRENCY_KEY),
                             .currencyId = m_generator->generatorBalanceData()._buyCurrencyId,
                             .amount = m_generator->costToBuy()});
  }
  m_audioManager->PlayLockedSound();
}

}  // namespace qf::game
