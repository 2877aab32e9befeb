/*
 * Lets the player automate a generator once a certain card has reached a certain level and the
 * price can be met. The controller answers questions about the generator, its requirement and the
 * card, and leads to the tab where the card can be upgraded or found. The screen draws those
 * answers in Populate and draws them again as money is collected. Its main button either automates
 * the generator or explains what is lacking, and SetFree waives the price but not the requirement.
 */
#include "game/cards/ui_automate_generator_screen.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/routiner.h"
#include "game/store/store_item.h"
#include "game/store/store_items.h"
#include "game/store/store_rewards.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

constexpr float kTrunksScrollSeconds = 0.33f;

}  // namespace

const cranwork::UpgradeableCurrencyRequirement& AutomateGeneratorScreenController::requirement() const {
  // Only the first requirement in the list is considered, so the generator's data must hold at
  // least one.
  return generator().generatorBalanceData()._upgradeableCurrencyAutomationRequirements.at(0);
}

std::string AutomateGeneratorScreenController::GeneratorName() const {
  const auto card = m_currencyManager->GetCurrency(GetUpgradeableCurrencyId(generator()));
  // Empty when the generator's card is not known.
  return card ? m_i18n->GetCurrencyName(card->currencyData()) : std::string();
}

SpriteRef AutomateGeneratorScreenController::ActionCostCurrencyIcon() const {
  const auto currency = m_currencyManager->GetCurrency(generator().generatorBalanceData()._buyCurrencyId);
  // With an unknown currency the asset service is asked with null instead of a record.
  return m_assetService->GetCurrencySprite(currency ? &currency->currencyData() : nullptr);
}

// Looked up anew on each call. Its callers here use the result without a test, so the requirement
// must name a card that exists.
std::shared_ptr<cranwork::UpgradeableCurrency> AutomateGeneratorScreenController::UpgradeableCurrency() const {
  return m_currencyManager->GetUpgradeableCurrency(requirement()._upgradeableCurrencyId);
}

std::string AutomateGeneratorScreenController::RequirementDisplayableName() const {
  return m_i18n->Get("screen.automate.currency_requirement",
                     m_i18n->GetCurrencyName(UpgradeableCurrency()->currencyData()), ToDisplayableLevel(requirement()));
}

bool AutomateGeneratorScreenController::IsRequirementCompleted() const {
  const auto card = UpgradeableCurrency();
  // Both parts are needed: with level 5 required, an obtained card at 5 passes, while one at 4, or
  // one not obtained, does not.
  return card->obtained() && card->level() >= requirement()._upgradeableCurrencyLevel;
}

// Asks about the same tab that OnClickShowUpgradeableScreen would go to, so the button is not
// offered when that tab has no screen.
bool AutomateGeneratorScreenController::CanShowUpgradeableScreen() const {
  const UIMenuButton* tab =
      m_menuButtons->GetUiMenuButton(UpgradeableCurrency()->obtained() ? MenuTab::CHARACTERS : MenuTab::STORE);
  return tab && tab->tabScreen();
}

void AutomateGeneratorScreenController::OnClickShowUpgradeableScreen() {
  if (UpgradeableCurrency()->obtained()) {
    GoToCharacter();
  } else {
    GoToTrunks();
  }
}

void AutomateGeneratorScreenController::GoToCharacter() {
  const auto card = UpgradeableCurrency();
  const auto* price = card->GetNextUpgradeRequirement();
  // No next upgrade means there is no price to point at, so the tab does not change.
  if (!price) return;
  // Looks for the part of the price that is paid in cards, by checking whether its id resolves to
  // an upgradeable card. The pointer from the temporary is only compared with null and never kept.
  const auto copies = std::ranges::find_if(*price, [this](const cranwork::UpgradeRequirement& part) {
    return dynamic_cast<cranwork::UpgradeableCurrency*>(m_currencyManager->GetCurrency(part._requirementId).get()) !=
           nullptr;
  });
  if (copies == price->end()) return;
  m_menuButtons->CharactersButton()->Click();
  // The signal waits for the end of the frame, so the click on the tab comes first. The card and
  // the row's id are captured by value because the callback runs after this method has returned.
  m_routiner->DoRoutine(After(EndOfFrame(), [&bus = *m_signalBus, card, row = copies->_requirementId] {
    bus.Fire(ShowCharacterUpgradeSignal{card, row});
  }));
}

void AutomateGeneratorScreenController::GoToTrunks() {
  // A locked tab explains itself when it is pressed.
  if (IsMainGame(&*m_content) && m_menuButtons->IsButtonLocked(MenuTab::STORE)) {
    return m_menuButtons->ShopButton()->Click();
  }
  m_menuButtons->SetSelectedButton(MenuTab::STORE);
  // Once the tab has been laid out, the list glides from its top to the first trunk.
  m_routiner->DoRoutine([](Handle<UIStoreScreen> store) -> Routine {
    co_await EndOfFrame();
    // The screen may not have been found, or may have gone during the wait.
    if (!store) co_return;
    const auto& shelves = store->StoreItens();
    const auto trunks = shelves.find(StoreItemCategory::GACHA);
    // A store without this shelf, or below without a widget for such a reward, stays where it is.
    if (trunks == shelves.end()) co_return;
    const auto trunk = std::ranges::find_if(trunks->second, [](const Handle<UIStoreItem>& widget) {
      return widget && dynamic_cast<const StoreItemGachaReward*>(widget->storeItem().Reward());
    });
    if (trunk == trunks->second.end()) co_return;
    (*trunk)->RefreshInfo();
    ScrollView* list = &store->ScrollRect();
    // Position 1 is the top and 0 the bottom. Centring an item near either end can ask for more
    // than the list can scroll, so 1.1 becomes 1 and -0.2 becomes 0.
    const float target = std::clamp(list->PositionCentering((*trunk)->node()).y, 0.0f, 1.0f);
    store->app()
        .tweens()
        .Between(list->whileEnabled(), 1.0f, target, kTrunksScrollSeconds,
                 [list](float position) { list->SetVerticalNormalizedPosition(position); })
        .SetEase(Ease::InOutSine);
  }(Handle<UIStoreScreen>(m_screens->TryGetScreen<UIStoreScreen>())));
}

void UIAutomateGeneratorScreenRequirement::Describe(Fields& f) {
  f("m_requirementNameText", m_requirementNameText);
  f("m_requirementCompleteImage", m_requirementCompleteImage);
  f("m_doneSprite", m_doneSprite);
  f("m_notDoneSprite", m_notDoneSprite);
}

void UIAutomateGeneratorScreenRequirement::SetData(std::string name, bool isComplete) {
  m_requirementNameText->SetText(std::move(name));
  m_requirementCompleteImage->SetSprite(isComplete ? m_doneSprite : m_notDoneSprite);
}

void UIAutomateGeneratorScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_titleText", m_titleText);
  f("m_cardView", m_cardView);
  f("m_requirementContainer", m_requirementContainer);
  f("m_upgradeRequirementButton", m_upgradeRequirementButton);
  f("m_upgradeRequirementText", m_upgradeRequirementText);
  f("m_requirementButtonIcon", m_requirementButtonIcon);
  f("m_multiButtonColor", m_multiButtonColor);
  f("m_actionCostCurrencyIconImage", m_actionCostCurrencyIconImage);
  f("m_actionCostPriceText", m_actionCostPriceText);
  f("m_actionSound", m_actionSound);
  f("m_upgradeButtonSound", m_upgradeButtonSound);
  f("m_lockedSound", m_lockedSound);
}

// Waives the price until an automation succeeds. A screen already shown is redrawn at once, as its
// price and button would otherwise stay as they were.
void UIAutomateGeneratorScreen::SetFree() {
  m_isFree = true;
  if (IsShown()) Refresh();
}

Button& UIAutomateGeneratorScreen::AutomateButton() const { return m_multiButtonColor->button(); }

Button& UIAutomateGeneratorScreen::UpgradeRequirementButton() const { return *m_upgradeRequirementButton; }

void UIAutomateGeneratorScreen::OnInit() {
  m_multiButtonColor->SetListener([this] { OnActionButtonClick(); });
  OnClick(m_upgradeRequirementButton, [this] {
    Hide();
    controller().OnClickShowUpgradeableScreen();
    m_audioManager->PostEvent(m_upgradeButtonSound);
  });
}

void UIAutomateGeneratorScreen::OnBeforeShow() {
  // Once automated it is on its way out: the collection that comes with automating does not grey its button.
  whileShown() += m_eventManager->Subscribe<cranwork::CollectFromGeneratorPlayerEvent>([this] {
    // Any collection can bring in the money that was lacking, so price and button are worked out
    // again.
    if (!controller().generator().IsAutomated()) Refresh();
  });
}

void UIAutomateGeneratorScreen::Populate() {
  const auto card = controller().UpgradeableCurrency();
  const bool isComplete = controller().IsRequirementCompleted();
  const bool canAutomate = controller().generator().CanAutomate();

  m_titleText->SetText(m_i18n->Get("screen.automate.title", controller().GeneratorName()));
  m_cardView->SetData({.currency = card, .shouldShowInfo = true, .color = CardViewColor::FORCE_COLOR});
  m_requirementContainer->SetData(controller().RequirementDisplayableName(), isComplete);

  // Offered only while the requirement is unmet and there is a tab to go to.
  m_upgradeRequirementButton->node().SetActive(!isComplete && controller().CanShowUpgradeableScreen());
  // Follows the same test as the click: an obtained card is upgraded, any other has to come from
  // packs.
  m_upgradeRequirementText->SetText(m_i18n->Get(card->obtained() ? "button.upgrade" : "button.buy_packs"));
  m_requirementButtonIcon->SetColor(canAutomate ? Color{1, 1, 1, 1} : Color{1, 0, 1, 1});

  // Being free stands in for the money alone; the card must still be obtained and at its level.
  if (isComplete && (canAutomate || m_isFree)) {
    m_multiButtonColor->SetBase();
  } else {
    // A press on the disabled button gives the reason, which is worked out at that moment.
    m_multiButtonColor->SetDisabled([this] { ExplainLock(); });
  }
  m_actionCostCurrencyIconImage->SetSprite(controller().ActionCostCurrencyIcon());
  m_actionCostPriceText->SetText(m_isFree ? m_i18n->Get("store.cost_free")
                                          : ToDisplayableStringCeil(controller().generator().costToAutomate()));
}

void UIAutomateGeneratorScreen::OnActionButtonClick() {
  cranwork::GeneratorEntity& generator = controller().generator();
  // A free automation gives its price in the same change: a refusal gives nothing, and it stays free.
  if (!generator.Automate(m_isFree ? generator.costToAutomate() : 0)) {
    m_isFree = false;
    Hide();
    m_floatingTexts->Create({m_i18n->Get("screen.upgrade_generator.automated")});
  }
  // Played after a refusal too, in which case the screen stays open.
  m_audioManager->PostEvent(m_actionSound);
}

void UIAutomateGeneratorScreen::ExplainLock() {
  // The default fits a card that is obtained but below its level. A card not obtained is named
  // first, since levelling up is no help there; money is named only when the requirement is met.
  const char* key = "screen.automate.level_up_character";
  if (!controller().UpgradeableCurrency()->obtained()) {
    key = "screen.automate.character_not_obtained";
  } else if (controller().IsRequirementCompleted()) {
    key = "screen.automate.more_currency_required";
  }
  m_floatingTexts->Create({m_i18n->Get(key)});
  m_audioManager->PostEvent(m_lockedSound);
}

}  // namespace qf::game
