/*
 * Lists the character cards that improve one generator, next to what that generator earns.
 * Populate writes the header, then ShowRows walks the card records and makes one
 * CharacterBonusView for each bonus that counts, and ShowEarnings reads the generator on the
 * current stage. A row for an obtained card can lead on to the upgrade screen. Any card upgrade
 * while this screen is shown closes the screens and returns to the home tab, so the rows need not
 * follow changes themselves.
 */
#include "game/cards/generator_character_bonus_screen.h"

#include "base/text.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_data.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "game/cards/character_upgrades.h"
#include "game/cards/upgrading_currency_screen.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/characters.h"
#include "game/model/currencies.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/ui/cards/costume_view.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

using cranwork::UpgradeableCurrency;

// Finds the first character that lists the card among its costumes; null when none does.
std::shared_ptr<cranwork::Character> OwnerOf(std::span<const std::shared_ptr<cranwork::Character>> characters,
                                             const UpgradeableCurrency& card) {
  for (const auto& character : characters) {
    const auto& ids = character->characterData()._associatedCurrencyIds;
    if (std::ranges::find(ids, card.staticDataId()) != ids.end()) return character;
  }
  return nullptr;
}

}  // namespace

void CharacterBonusView::Describe(Fields& f) {
  f("m_characterName", m_characterName);
  f("m_cardView", m_cardView);
  f("m_generatorBonusItem", m_generatorBonusItem);
  f("m_button", m_button);
  f("m_availableContainer", m_availableContainer);
  f("m_unavailableContainer", m_unavailableContainer);
  f("m_costumeView", m_costumeView);
  f("m_clickSound", m_clickSound);
}

void CharacterBonusView::OnCreated() {
  lifetime() += m_button->onClick().Subscribe([this] { Click(); });
}

void CharacterBonusView::SetData(CardViewData data, const cranwork::ModifierData& modifier, int level, bool isCostume) {
  auto card = std::dynamic_pointer_cast<UpgradeableCurrency>(data.currency);
  // A currency that is not an upgradeable card leaves the row exactly as it was.
  if (!card) return;
  const bool obtained = card->obtained();
  m_availableContainer->SetActive(obtained);
  m_unavailableContainer->SetActive(!obtained);
  // The upgrade screen is someone else's; without it the row only shows.
  m_button->node().SetActive(obtained && m_upgrades);
  if (obtained) {
    m_cardView->SetData(std::move(data));
    m_generatorBonusItem->SetGeneratorInfo(modifier, level, isCostume);
    m_characterName->SetText(m_i18n->GetCurrencyName(card->currencyData()));
    // Only an obtained card is remembered, so Click has nothing to open for a row that shows a
    // costume.
    m_upgradeableCurrency = std::move(card);
    return;
  }
  // Here the row shows the card as a costume, which needs its character too. The bonus, name and
  // card view are not filled, as their container is off.
  const auto characters = m_loaderService->LoadAllEntitiesOfType<cranwork::Character, cranwork::CharacterData>();
  m_costumeView->SetData({.character = OwnerOf(characters, *card), .costume = card});
}

void CharacterBonusView::Click() {
  if (!m_upgradeableCurrency || !m_upgrades) return;
  m_audioManager->PostEvent(m_clickSound);
  m_upgrades->OpenUpgradeScreen(m_upgradeableCurrency);
}

void GeneratorCharacterBonusScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_titleText", m_titleText);
  f("m_actorsContainer", m_actorsContainer);
  f("m_characterBonusView", m_characterBonusView);
  f("m_cardView", m_cardView);
  f("m_currencyIcon", m_currencyIcon);
  f("m_currentPopularity", m_currentPopularity);
  f("m_currentTime", m_currentTime);
  f("m_popPerSecondText", m_popPerSecondText);
}

void GeneratorCharacterBonusScreen::OnBeforeShow() {
  // Whatever card goes up a level, the rows and figures are out of date, and the town shows the change.
  whileShown() += m_eventManager->Subscribe<cranwork::UpgradeCurrencyPlayerEvent>([this](const auto&) {
    m_screens->HideAllScreens();
    m_menuButtons->SetSelectedButton(MenuTab::HOME);
  });
}

void GeneratorCharacterBonusScreen::Populate() {
  const auto& card = *data().generatorCard;
  m_currencyIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->IdleCurrency()->currencyData()));
  m_titleText->SetText(ToUpper(m_i18n->GetCurrencyName(card.currencyData())));
  m_cardView->SetData({.currency = data().generatorCard});
  ShowRows();
  ShowEarnings();
}

void GeneratorCharacterBonusScreen::ShowRows() {
  // Old rows go first, so filling the screen again replaces the list instead of adding to it.
  CleanUp();
  const std::string generatorId = GetModifierGeneratorId(*data().generatorCard);
  const std::string& contentId = m_content->contentData().id();
  std::vector<std::shared_ptr<cranwork::Character>> characters;
  for (const auto& record : m_staticDataManager->GetAllData<cranwork::UpgradeableCurrencyData>()) {
    const auto* game = dynamic_cast<const OrvikUpgradeableCurrencyData*>(record.get());
    // Keeps to cards of the content being played; records of another type carry no content id and
    // are skipped as well.
    if (!game || game->_contentId != contentId) continue;
    const auto card = m_currencyManager->GetUpgradeableCurrency(record->id());
    if (!card || !IsCharacter(*card)) continue;
    // Rows are made for each bonus, not for each card: a card with two listed bonuses appears
    // twice.
    for (const cranwork::ModifierData& modifier : card->modifierDatas()) {
      // A bonus aimed at this generator is listed once its card is obtained, or even before that
      // if it affects all. A bonus aimed elsewhere is listed only if it affects all and is not
      // ascension power. So an unobtained card that helps this generator alone stays out, while
      // one that speeds up all generators is shown.
      const bool listed = modifier._modifiableId == generatorId
                              ? card->obtained() || modifier._affectAll
                              : modifier._affectAll && !modifier.IsOfKind(cranwork::ModifierKind::AscensionPower);
      if (!listed) continue;
      // The characters are loaded when the first row needs them and then reused for the others.
      if (characters.empty()) {
        characters = m_loaderService->LoadAllEntitiesOfType<cranwork::Character, cranwork::CharacterData>();
      }
      const auto owner = OwnerOf(characters, *card);
      const auto* ownerRecord = owner ? dynamic_cast<const OrvikCharacterData*>(&owner->characterData()) : nullptr;
      // A card counts as a costume when it is not its character's default one. Without an owner of
      // the expected type it is treated as an ordinary card.
      const bool isCostume = ownerRecord && ownerRecord->defaultCostume() != card->staticDataId();
      auto& row = m_characterBonusView->Instantiate<CharacterBonusView>(*m_actorsContainer);
      row.SetData({.currency = card}, modifier, card->level(), isCostume);
      // Kept so that CleanUp can destroy the row's node later.
      m_rows.emplace_back(&row);
    }
  }
}

void GeneratorCharacterBonusScreen::ShowEarnings() {
  const std::string none = m_i18n->Get("upgradeablecurrency.not_available");
  const auto& stage = m_content->currentStage();
  // There may be no current stage, or none of its generators may belong to this card; all three
  // figures then read as not available.
  const auto generator = stage ? FindEntityByUpgradeableCurrency(*stage, *data().generatorCard) : nullptr;
  if (!generator) {
    m_currentPopularity->SetText(none);
    m_currentTime->SetText(none);
    m_popPerSecondText->SetText(none);
    return;
  }
  m_currentPopularity->SetText(ToDisplayableString(generator->payout()));
  m_currentTime->SetText(ToDisplayableDateTime(generator->duration(), 2, false));
  // A rate per second is given only for a generator that collects by itself; for others the text
  // says not available.
  const bool automated = generator->generatorStateType() == cranwork::GeneratorStateType::AutoCollect;
  // The rate is held per millisecond, so 0.002 becomes 2 per second.
  m_popPerSecondText->SetText(automated ? ToDisplayableString(generator->payoutCurrencyPerMillisecond() * 1000) : none);
}

void GeneratorCharacterBonusScreen::CleanUp() {
  for (const auto& row : m_rows) {
    // Handles whose row no longer exists test false and are passed over.
    if (row) row->node().Destroy();
  }
  m_rows.clear();
}

void CharacterBonuses::Show(std::shared_ptr<cranwork::UpgradeableCurrency> generatorCard, Action onHidden) {
  // The caller's action travels as the screen's after-hide callback, so it runs when the screen
  // has gone and not when Show returns.
  m_screens->Open<GeneratorCharacterBonusScreen>({std::move(generatorCard)}, {.onAfterHide = std::move(onHidden)});
}

}  // namespace qf::game
