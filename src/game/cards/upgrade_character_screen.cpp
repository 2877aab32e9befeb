/*
 * Shows one character with the costume selected, upgrades that costume's card and then shows what
 * the upgrade changed. The controller settles on the character before the screen is shown, and
 * CharacterUpgrades turns away a card that leads to none. The carousel holds the selection;
 * RefreshData reads it again on a costume change and after an upgrade attempt, so the texts,
 * figure, bonus and upgrade area follow the same card. An attempt that succeeds uses up the gift,
 * hides the screen, goes to the home tab and opens the follow-up, in that order.
 */
#include "game/cards/upgrade_character_screen.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/cards/card_upgrade_area.h"
#include "game/cards/character_info_container_item.h"
#include "game/cards/character_upgrade_feedback_screen.h"
#include "game/cards/costume_carousel.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/hud/notification_manager.h"
#include "game/hud/tabs.h"
#include "game/model/characters.h"
#include "game/model/collectors.h"
#include "game/model/game_signals.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/skelda.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

constexpr float kFigureScale = 0.75f;

// False for a card without modifiers, so ShowWhatTheUpgradeDid still has to check for an empty
// list before it reads the first one.
bool AffectsAllGenerators(const cranwork::UpgradeableCurrency& card) {
  return std::ranges::any_of(card.modifierDatas(), &cranwork::ModifierData::_affectAll);
}

}  // namespace

// The base takes the data by move before m_character is set, so the initialiser reads this->data()
// and not the moved-from parameter. A character given in the data is kept; the card is searched
// for only without one, and with neither, m_character stays null.
UpgradeCharacterScreenController::UpgradeCharacterScreenController(Container& container, Data data)
    : ScreenController(container, std::move(data)), m_character(this->data().character) {
  if (m_character || !this->data().card) return;
  // Every character is looked at, so the last one that lists the card wins.
  const std::string& cardId = this->data().card->staticDataId();
  for (auto& character : m_loaderService->LoadAllEntitiesOfType<cranwork::Character, cranwork::CharacterData>()) {
    if (std::ranges::find(character->characterData()._associatedCurrencyIds, cardId) !=
        character->characterData()._associatedCurrencyIds.end())
      m_character = character;
  }
}

void UpgradeCharacterScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_exitButton", m_exitButton);
  f("m_rarityText", m_rarityText);
  f("m_nameText", m_nameText);
  f("m_cardImage", m_cardImage);
  f("m_infoContainer", m_infoContainer);
  f("m_costumes", m_costumes);
  f("m_upgradeArea", m_upgradeArea);
  f("m_upgradeSound", m_upgradeSound);
  f("m_exitSound", m_exitSound);
}

MultiColorButton& UpgradeCharacterScreen::UpgradeButton() const { return m_upgradeArea->UpgradeButton(); }

Button& UpgradeCharacterScreen::ExitButton() const { return *m_exitButton; }

Button& UpgradeCharacterScreen::RightCostumeButton() const { return m_costumes->RightCostumeButton(); }

const std::shared_ptr<cranwork::UpgradeableCurrency>& UpgradeCharacterScreen::costumeSelected() const {
  return m_costumes->costumeSelected();
}

bool UpgradeCharacterScreen::CanUpdate() const { return costumeSelected() && costumeSelected()->CanUpgrade(); }

void UpgradeCharacterScreen::CallLockedFeedback() { m_upgradeArea->CallLockedFeedback(); }

void UpgradeCharacterScreen::PlaySound(std::string_view sound) { m_audioManager->PostEvent(sound); }

void UpgradeCharacterScreen::OnInit() {
  if (m_exitButton) {
    OnClick(m_exitButton, [this] {
      PlaySound(m_exitSound);
      Hide();
    });
  }
  lifetime() += m_costumes->costumeWorn().Subscribe([this] { RefreshData(); });
  lifetime() += m_upgradeArea->upgradeChosen().Subscribe([this] {
    // A choice reported while the screen is hidden or closing would otherwise start another
    // upgrade after UpgradeCard has called Hide.
    if (IsShown() && !isHiding()) UpgradeCard();
  });
}

void UpgradeCharacterScreen::Populate() {
  // OpenUpgradeScreen has checked this for its own controllers; the throw covers one made
  // elsewhere, as character() dereferences the pointer unchecked.
  if (!controller().Character()) throw Error("No character has the card");
  // The carousel needs the character first, as RefreshData dereferences the costume selected
  // there.
  m_costumes->Show(controller().Character());
  RefreshData();
}

void UpgradeCharacterScreen::OnBeforeShow() {
  m_costumes->Follow();
  app().signalBus().Fire(OnUpgradeCharacterScreenShownSignal{});
}

void UpgradeCharacterScreen::OnAfterHide() { m_costumes->Stop(); }

void UpgradeCharacterScreen::RefreshData() {
  const auto& selected = costumeSelected();
  const cranwork::UpgradeableCurrency& card = *selected;
  m_rarityText->SetText(m_i18n->Get("rarity." + card.currencyData()._rarityId + ".name"));
  m_nameText->SetText(m_i18n->GetCurrencyName(card.currencyData()));
  UpdateInfoContainer();
  // Drawing a card counts as having seen it, so its new mark goes here. The manager may be absent.
  if (m_notificationManager) m_notificationManager->RemoveNewNotification(selected);
  ShowCharacterFigure(*m_assetService, card, *m_cardImage, kFigureScale);
  m_upgradeArea->Show(selected, m_isFree);
}

void UpgradeCharacterScreen::UpdateInfoContainer() {
  if (m_characterInfoItem) m_characterInfoItem->node().Destroy();
  // Cleared before the return below, so that a costume without modifiers leaves no handle to the
  // destroyed item.
  m_characterInfoItem = {};
  const auto& card = *costumeSelected();
  const auto& modifiers = card.modifierDatas();
  if (modifiers.empty()) return;
  // A record of another type gives null and counts as having no default costume, so the item then
  // gets true as its last argument.
  const auto* record = dynamic_cast<const OrvikCharacterData*>(&character().characterData());
  const bool isDefault = record && record->defaultCostume() == card.staticDataId();
  m_characterInfoItem = &CharacterInfoContainerItem::Create(*m_infoContainer, modifiers, card.level(), !isDefault);
}

void UpgradeCharacterScreen::UpgradeCard() {
  // Nothing is celebrated, and the gift is kept, unless the card has gone up a level.
  if (!TryUpgradeCard(*costumeSelected(), m_isFree, *m_currencyService->SoftCurrency(), *m_currencyManager)) {
    return RefreshData();
  }
  // Cleared before the redraw, which hands the flag to the upgrade area; the other way round, the
  // level after this one would be shown as free.
  m_isFree = false;
  RefreshData();
  app().signalBus().Fire(UpgradeElementEvent{});
  PlaySound(m_upgradeSound);
  // ShowWhatTheUpgradeDid still reads the selected costume after this, so hiding must not clear
  // the selection in the carousel.
  Hide();
  app().signalBus().Fire(PressMenuTabSignal{MenuTab::HOME});
  ShowWhatTheUpgradeDid();
}

// Opens at most one screen. A modifier that affects all generators wins, even if the first one
// names a single generator. Otherwise the first modifier alone decides, and whichever check rules
// its generator out ends the method with nothing opened.
void UpgradeCharacterScreen::ShowWhatTheUpgradeDid() {
  const auto& card = costumeSelected();
  if (AffectsAllGenerators(*card)) {
    m_screens->Open<CharacterUpgradeFeedbackScreen>({card});
    return;
  }
  if (card->modifierDatas().empty()) return;
  const std::string& generatorId = card->modifierDatas().front()._modifiableId;
  // One that stands in the town celebrates there.
  const auto& stage = m_content->currentStage();
  if (stage && FindEntityByModifierId(*stage, generatorId)) return;
  // The modifier's id need not be that of a generator, so this is asked before GetData.
  if (!m_staticDataManager->HasData<cranwork::GeneratorData>(generatorId)) return;
  const auto generator = m_staticDataManager->GetData<cranwork::GeneratorData>(generatorId);
  auto generatorCard =
      m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(GetUpgradeableCurrencyId(*generator));
  if (!generatorCard) return;
  m_screens->Open<UpgradingCurrencyScreen>(
      {.generatorCurrency = std::move(generatorCard), .cardViewData = CardViewData{.currency = card}});
}

void CharacterUpgrades::OpenUpgradeScreen(std::shared_ptr<cranwork::UpgradeableCurrency> card) {
  // A null card makes a controller without a character, so the check below covers it too, and the
  // log then gets an empty id.
  auto controller = container().Make<UpgradeCharacterScreenController>(UpgradeCharacterScreenData{.card = card});
  if (!controller->Character()) {
    LogError("No character has the card {0}", card ? card->staticDataId() : "");
    return;
  }
  m_screens->GetScreen<UpgradeCharacterScreen>().Show(std::move(controller));
}

}  // namespace qf::game
