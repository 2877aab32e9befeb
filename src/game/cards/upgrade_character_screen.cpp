#include "game/cards/upgrade_character_screen.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/character_list_screen.h"
#include "game/cards/character_upgrade_feedback_screen.h"
#include "game/hud/notification_manager.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/characters.h"
#include "game/model/collectors.h"
#include "game/model/game_signals.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/skelda.h"
#include "game/ui/cards/costume_view.h"
#include "game/ui/cards/instantiate_view.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/easy_tween.h"
#include "game/ui/widgets/goal_progress_bar.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

constexpr float kFigureScale = 0.75f;

bool AffectsAllGenerators(const cranwork::UpgradeableCurrency& card) {
  return std::ranges::any_of(card.modifierDatas(), &cranwork::ModifierData::_affectAll);
}

}  // namespace

CharacterInfoContainerItem& CharacterInfoContainerItem::Create(Node& parent,
                                                               std::span<const cranwork::ModifierData> modifiers,
                                                               int level, bool showInPercent) {
  const TemplateRef source = AssetsOf(parent).GetInfoContainer();
  if (!source) throw Error("There is no template for CharacterInfoContainerItem");
  auto& item = source->Instantiate<CharacterInfoContainerItem>(parent);
  item.SetCharacterInfo(modifiers, level, showInPercent);
  return item;
}

void CharacterInfoContainerItem::Describe(Fields& f) {
  f("m_specialCardIcon", m_specialCardIcon);
  f("m_cardView", m_cardView);
  f("m_label", m_label);
  f("m_firstBonus", m_firstBonus);
  f("m_secondBonus", m_secondBonus);
}

void CharacterInfoContainerItem::SetCharacterInfo(std::span<const cranwork::ModifierData> modifiers, int level,
                                                  bool showInPercent) {
  if (modifiers.empty()) return;
  const cranwork::ModifierData& first = modifiers.front();
  m_cardView->node().SetActive(!first._affectAll);
  m_specialCardIcon->node().SetActive(first._affectAll);
  if (first._affectAll) {
    std::string category = first._modifierCategoryId;
    for (const char* family : {"generator_payout", "generator_speed"}) {
      if (Contains(category, family)) category = family;
    }
    m_specialCardIcon->SetSprite(m_assetService->GetModifierCategoryIcon(category));
    m_label->SetText(ToUpper(m_i18n->Get("modifier." + category + ".name")));
  } else if (const auto generator = m_staticDataManager->HasData<cranwork::GeneratorData>(first._modifiableId)
                                        ? m_staticDataManager->GetData<cranwork::GeneratorData>(first._modifiableId)
                                        : nullptr) {
    const auto card = m_currencyManager->GetCurrency(GetUpgradeableCurrencyId(*generator));
    if (card) {
      m_cardView->SetData({.currency = card, .shouldShowInfo = true, .color = CardViewColor::FORCE_COLOR});
      m_label->SetText(ToUpper(m_i18n->GetCurrencyName(card->currencyData())));
    }
  }
  m_firstBonus->SetGeneratorInfo(first, level, showInPercent);
  m_secondBonus->node().SetActive(modifiers.size() > 1);
  if (modifiers.size() > 1) m_secondBonus->SetGeneratorInfo(modifiers[1], level, showInPercent);
}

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
  f("m_purpleCardLevelText", m_purpleCardLevelText);
  f("m_greenCardLevelText", m_greenCardLevelText);
  f("m_progressBar", m_progressBar);
  f("m_upgradeButton", m_upgradeButton);
  f("m_titleUpgradeTranform", m_titleUpgradeTranform);
  f("m_lockedButton", m_lockedButton);
  f("m_infoContainer", m_infoContainer);
  f("m_priceText", m_priceText);
  f("m_priceIcon", m_priceIcon);
  f("m_purpleBubbleContainer", m_purpleBubbleContainer);
  f("m_levelUpArrowContainer", m_levelUpArrowContainer);
  f("m_leftCostumeButton", m_leftCostumeButton);
  f("m_rightCostumeButton", m_rightCostumeButton);
  f("m_costumeList", m_costumeList);
  f("m_costumeListContainer", m_costumeListContainer);
  f("m_wearParticles", m_wearParticles);
  f("m_characterFade", m_characterFade);
  f("m_upgradeSound", m_upgradeSound);
  f("m_exitSound", m_exitSound);
  f("m_changeCostumeSound", m_changeCostumeSound);
  f("m_wearCostumeSound", m_wearCostumeSound);
}

MultiColorButton& UpgradeCharacterScreen::UpgradeButton() const { return *m_upgradeButton; }

Button& UpgradeCharacterScreen::ExitButton() const { return *m_exitButton; }

Button& UpgradeCharacterScreen::RightCostumeButton() const { return *m_rightCostumeButton; }

bool UpgradeCharacterScreen::CanUpdate() const { return m_costumeSelected && m_costumeSelected->CanUpgrade(); }

void UpgradeCharacterScreen::PlaySound(std::string_view sound) { m_audioManager->PostEvent(sound); }

void UpgradeCharacterScreen::OnInit() {
  if (m_exitButton) {
    OnClick(m_exitButton, [this] {
      PlaySound(m_exitSound);
      Hide();
    });
  }
  OnClick(m_leftCostumeButton, [this] {
    PlaySound(m_changeCostumeSound);
    GetNextCostume(-1);
  });
  OnClick(m_rightCostumeButton, [this] {
    PlaySound(m_changeCostumeSound);
    GetNextCostume(m_costumeSelected && m_costumeSelected->obtained() ? 1 : 0);
  });
  OnClick(m_lockedButton, [this] { CallLockedFeedback(); });
}

const std::vector<std::string>& UpgradeCharacterScreen::costumeIds() const {
  return character().characterData()._associatedCurrencyIds;
}

void UpgradeCharacterScreen::Populate() {
  if (!controller().Character()) throw Error("No character has the card");
  const auto* record = dynamic_cast<const OrvikCharacterData*>(&character().characterData());
  std::string worn = WornCostumeId(character());
  // A character that has never changed wears its first card.
  if (worn.empty() && record) worn = record->defaultCostume();
  m_costumeSelected = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(worn);
  if (!m_costumeSelected) throw Error("The character wears no card");

  m_costumesAvailable.clear();
  UpdateCostumesList();
  SetArrowButtons();
  RefreshData();
}

void UpgradeCharacterScreen::OnBeforeShow() {
  m_costumeChanges.End();
  m_costumeChanges += m_eventManager->Subscribe<CharacterCostumeChangedEvent>(
      [this](const CharacterCostumeChangedEvent& event) { OnCostumeChanged(event); });
  // The list beneath shows the card that each character wears.
  if (m_screens->IsShown<UICharacterListScreen>()) m_screens->GetScreen<UICharacterListScreen>().Refresh();
}

void UpgradeCharacterScreen::UpdateCostumesList() {
  const auto& ids = costumeIds();
  m_costumeListContainer->SetActive(ids.size() > 1);
  std::vector<CostumeView*> views = m_costumeList->FindAllInChildren<CostumeView>(Search::All);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto costume = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(ids[i]);
    if (!costume) continue;
    CostumeViewData viewData{controller().Character(), costume};
    CostumeView* view = i < views.size() ? views[i] : nullptr;
    if (view) {
      view->node().SetActive(true);
      view->SetData(std::move(viewData));
    } else {
      view = &CostumeView::Create(*m_costumeList, std::move(viewData));
    }
    if (costume->available()) {
      m_costumesAvailable.push_back(ids[i]);
      view->node().SetSiblingIndex(static_cast<int>(m_costumesAvailable.size()) - 1);
    }
  }
  for (std::size_t i = ids.size(); i < views.size(); ++i) views[i]->node().SetActive(false);
}

void UpgradeCharacterScreen::SetArrowButtons() {
  if (!m_costumeSelected->obtained()) {
    m_leftCostumeButton->node().SetActive(false);
    m_rightCostumeButton->node().SetActive(!m_costumesAvailable.empty());
    return;
  }
  m_leftCostumeButton->node().SetActive(true);
  m_rightCostumeButton->node().SetActive(true);
  const auto found = std::ranges::find(m_costumesAvailable, m_costumeSelected->staticDataId());
  if (found == m_costumesAvailable.end()) return;
  if (found == m_costumesAvailable.begin()) m_leftCostumeButton->node().SetActive(false);
  if (found + 1 == m_costumesAvailable.end()) m_rightCostumeButton->node().SetActive(false);
}

void UpgradeCharacterScreen::GetNextCostume(int relative) {
  if (m_costumesAvailable.empty()) return;
  std::string target;
  if (relative == 0) {
    target = m_costumesAvailable.front();
  } else {
    const auto found = std::ranges::find(m_costumesAvailable, m_costumeSelected->staticDataId());
    if (found == m_costumesAvailable.end()) return;
    const auto index = (found - m_costumesAvailable.begin()) + relative;
    if (index < 0 || index >= std::ssize(m_costumesAvailable)) return;
    target = m_costumesAvailable[index];
  }
  m_eventManager->Send<CharacterCostumeChangedEvent>(controller().Character(), std::move(target));
}

void UpgradeCharacterScreen::OnCostumeChanged(const CharacterCostumeChangedEvent& event) {
  if (event.character != controller().Character()) return;
  auto costume = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(event.newCostume);
  if (!costume) return;
  m_costumeSelected = std::move(costume);
  SetArrowButtons();
  RefreshData();
  if (m_characterFade) m_characterFade->Animate();
  if (m_wearParticles) m_wearParticles->Play();
  PlaySound(m_wearCostumeSound);
}

void UpgradeCharacterScreen::RefreshData() {
  const cranwork::UpgradeableCurrency& card = *m_costumeSelected;
  m_rarityText->SetText(m_i18n->Get("rarity." + card.currencyData()._rarityId + ".name"));
  m_nameText->SetText(m_i18n->GetCurrencyName(card.currencyData()));
  m_priceIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->SoftCurrency()->currencyData()));
  m_purpleCardLevelText->SetText(ToDisplayableLevel(card));
  m_greenCardLevelText->SetText(ToDisplayableLevel(card));
  UpdateCardProgressBar();
  UpdateInfoContainer();
  if (m_notificationManager) m_notificationManager->RemoveNewNotification(m_costumeSelected);
  ShowCharacterFigure(*m_assetService, card, *m_cardImage, kFigureScale);
  ShowUpgradeArea();
}

void UpgradeCharacterScreen::UpdateCardProgressBar() {
  const cranwork::UpgradeableCurrency& card = *m_costumeSelected;
  if (card.isMaxLevel()) {
    m_progressBar->SetText("MAX");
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
  m_levelUpArrowContainer->SetActive(card.CanUpgrade());
  m_purpleBubbleContainer->SetActive(!card.CanUpgrade());
}

void UpgradeCharacterScreen::UpdateInfoContainer() {
  if (m_characterInfoItem) m_characterInfoItem->node().Destroy();
  m_characterInfoItem = {};
  const auto& modifiers = m_costumeSelected->modifierDatas();
  if (modifiers.empty()) return;
  const auto* record = dynamic_cast<const OrvikCharacterData*>(&character().characterData());
  const bool isDefault = record && record->defaultCostume() == m_costumeSelected->staticDataId();
  m_characterInfoItem =
      &CharacterInfoContainerItem::Create(*m_infoContainer, modifiers, m_costumeSelected->level(), !isDefault);
}

void UpgradeCharacterScreen::ShowUpgradeArea() {
  const cranwork::UpgradeableCurrency& card = *m_costumeSelected;
  const bool maxLevel = card.isMaxLevel();
  const bool mayHaveIt = card.obtained() || m_isFree;
  // A free upgrade still needs the copies.
  const bool canUpgrade =
      card.CanUpgrade() ||
      (m_isFree && LacksOnlySoftCurrency(card, *m_currencyService->SoftCurrency(), *m_currencyManager));
  const bool shown = !maxLevel && mayHaveIt;
  m_upgradeButton->node().SetActive(shown);
  m_titleUpgradeTranform->SetActive(shown);
  m_lockedButton->node().SetActive(!shown);
  if (!shown) return;

  const double price = std::max(0.0, GetCurrencyRequirementForUpgrade(card, *m_currencyService->SoftCurrency()));
  m_priceText->SetText(m_isFree ? m_i18n->Get("store.cost_free") : ToDisplayableStringCeil(price, true));
  if (canUpgrade) {
    m_upgradeButton->SetListener([this] { UpgradeCard(); });
    m_upgradeButton->SetBase();
    m_levelUpArrowContainer->SetActive(true);
    m_purpleBubbleContainer->SetActive(false);
  } else {
    m_upgradeButton->SetDisabled([this] { ShowBuyMissingItems(); });
  }
}

void UpgradeCharacterScreen::CallLockedFeedback() {
  const bool obtained = m_costumeSelected && m_costumeSelected->obtained();
  m_floatingTexts->Create(
      {m_i18n->Get(obtained ? "floating_text.max_level" : "screen.automate.character_not_obtained")});
  m_audioManager->PlayLockedSound();
}

void UpgradeCharacterScreen::ShowBuyMissingItems() {
  if (!m_missingItems) {
    m_floatingTexts->Create({m_i18n->Get("screen.upgrade_collector.not_enough_currency")});
    return;
  }
  m_missingItems->Show(*m_costumeSelected, lifetime().Guard([this] {
    if (IsShown() && !isHiding()) UpgradeCard();
  }));
}

void UpgradeCharacterScreen::UpgradeCard() {
  // Nothing is celebrated, and the gift is kept, unless the card has gone up a level.
  if (!TryUpgradeCard(*m_costumeSelected, m_isFree, *m_currencyService->SoftCurrency(), *m_currencyManager)) {
    return RefreshData();
  }
  m_isFree = false;
  RefreshData();
  app().signalBus().Fire(UpgradeElementEvent{});
  PlaySound(m_upgradeSound);
  Hide();
  m_menuButtons->HomeButton()->Click();
  ShowWhatTheUpgradeDid();
}

void UpgradeCharacterScreen::ShowWhatTheUpgradeDid() {
  const auto& card = m_costumeSelected;
  if (AffectsAllGenerators(*card)) {
    m_screens->Open<CharacterUpgradeFeedbackScreen>({card});
    return;
  }
  if (card->modifierDatas().empty()) return;
  const std::string& generatorId = card->modifierDatas().front()._modifiableId;
  // One that stands in the town celebrates there.
  const auto& stage = m_content->currentStage();
  if (stage && FindEntityByModifierId(*stage, generatorId)) return;
  if (!m_staticDataManager->HasData<cranwork::GeneratorData>(generatorId)) return;
  const auto generator = m_staticDataManager->GetData<cranwork::GeneratorData>(generatorId);
  auto generatorCard =
      m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(GetUpgradeableCurrencyId(*generator));
  if (!generatorCard) return;
  m_screens->Open<UpgradingCurrencyScreen>(
      {.generatorCurrency = std::move(generatorCard), .cardViewData = CardViewData{.currency = card}});
}

void CharacterUpgrades::OpenUpgradeScreen(std::shared_ptr<cranwork::UpgradeableCurrency> card) {
  auto controller = container().Make<UpgradeCharacterScreenController>(UpgradeCharacterScreenData{.card = card});
  if (!controller->Character()) {
    LogWarning("No character has the card {0}", card ? card->staticDataId() : "");
    return;
  }
  m_screens->GetScreen<UpgradeCharacterScreen>().Show(std::move(controller));
}

}  // namespace qf::game
