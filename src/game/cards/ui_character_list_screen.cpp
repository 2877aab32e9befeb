/*
 * Creates rows for the current content's characters that have a card, groups them in three
 * containers by what is obtained, available or neither, and lets two dropdowns sort and filter
 * them. The rows are built once in OnInit; later showings refresh, regroup and re-sort those same
 * rows. Display order comes from m_items: a sort reorders that vector, and
 * UpdateUpgradeableItemSiblingOrder then copies the order to the scene. Filtering leaves the
 * vector alone and switches row nodes on or off. Signals from other screens can refresh the list,
 * or scroll it to a row and open an upgrade screen.
 */
#include "game/cards/ui_character_list_screen.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_data.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/character_upgrades.h"
#include "game/cards/ui_automate_generator_screen.h"
#include "game/cards/upgradeable_list_items.h"
#include "game/model/characters.h"
#include "game/model/currencies.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/asset_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"

namespace qf::game {
namespace {

// Gives null when the character's data is of another type, so callers test the result before they
// read its content id or costume.
const OrvikCharacterData* GameRecord(const cranwork::Character& character) {
  return dynamic_cast<const OrvikCharacterData*>(&character.characterData());
}

// A row without a card passes no test, so every filter built on modifiers hides it.
bool AnyModifier(const UpgradeableCharacterItem& item, const std::function<bool(const cranwork::ModifierData&)>& test) {
  const auto& card = item.upgradeableCurrency();
  return card && std::ranges::any_of(card->modifierDatas(), test);
}

}  // namespace

void UICharacterListScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_scrollRect", m_scrollRect);
  f("m_unlockedContainer", m_unlockedContainer);
  f("m_notFoundContainer", m_notFoundContainer);
  f("m_lockedContainer", m_lockedContainer);
  f("m_notFoundDivContainer", m_notFoundDivContainer);
  f("m_lockedDivContainer", m_lockedDivContainer);
  f("m_futureStageText", m_futureStageText);
  f("m_quantityAvailable", m_quantityAvailable);
  f("m_closeButton", m_closeButton);
  f("m_orderByDropdown", m_orderByDropdown);
  f("m_filterByDropdown", m_filterByDropdown);
  f("m_orderByDropdownBackgroundImage", m_orderByDropdownBackgroundImage);
  f("m_filterByDropdownBackgroundImage", m_filterByDropdownBackgroundImage);
  f("m_itemTemplate", m_itemTemplate);
}

// The characters must be loaded before SetupInitialData, which walks them to create the rows. Both
// dropdowns are filled before their change handlers are attached.
void UICharacterListScreen::OnInit() {
  SetupOrderByDropdown();
  SetupFilterByDropdown();
  lifetime() += m_orderByDropdown->onValueChanged().Subscribe([this](int index) { CallOrderOption(index); });
  lifetime() += m_filterByDropdown->onValueChanged().Subscribe([this](int index) { CallFilterOption(index); });
  m_characters = m_loaderService->LoadAllEntitiesOfType<cranwork::Character, cranwork::CharacterData>();
  if (m_closeButton) OnClick(m_closeButton, [this] { Hide(); });
  // The automation screen presses the tab and then asks for a card.
  lifetime() += app().signalBus().Subscribe<ShowCharacterUpgradeSignal>([this](const auto& signal) {
    // The request is dropped, not queued, while the list is hidden, so the sender has to bring up
    // this tab before it sends the signal.
    if (!IsShown()) return;
    ScrollToCard(signal.rowCardId);
    if (m_upgrades && signal.card) m_upgrades->OpenUpgradeScreen(signal.card);
  });
  // The list beneath shows the card that each character wears.
  lifetime() += app().signalBus().Subscribe<OnUpgradeCharacterScreenShownSignal>([this] {
    if (IsShown()) Refresh();
  });
  SetupInitialData();
}

// An option is a closure that re-sorts m_items by one number per row. It does not touch the scene,
// so whoever runs one must call UpdateUpgradeableItemSiblingOrder afterwards.
void UICharacterListScreen::SetupOrderByDropdown() {
  const auto byKey = [this](std::function<double(const UpgradeableCharacterItem&)> key) {
    return [this, key = std::move(key)] { SortBy(key); };
  };
  const auto cardOf = [](const UpgradeableCharacterItem& item) { return item.upgradeableCurrency().get(); };
  // The map keys are dropdown indices and have to follow the order of the labels below. Yes-or-no
  // keys become 1 or 0, which puts the matching rows first because SortBy is descending. A missing
  // card or rarity counts as 0.
  m_orderByOptions = {
      {0, byKey([](const auto& item) { return item.cardView() && item.cardView()->IsToShowNewBadgeIcon() ? 1 : 0; })},
      {1, byKey([cardOf](const auto& item) { return cardOf(item) ? cardOf(item)->level() : 0; })},
      {2, byKey([cardOf](const auto& item) {
         const auto* card = cardOf(item);
         return card && card->rarityData() ? GetPriorityId(*card->rarityData()) : 0;
       })},
      {3, byKey([cardOf](const auto& item) { return cardOf(item) && cardOf(item)->CanUpgrade() ? 1 : 0; })},
  };
  std::vector<std::string> labels;
  for (const std::string_view key : {"word.new", "word.level", "word.rarity", "word.upgrade_available"}) {
    labels.push_back(m_i18n->Get(key));
  }
  // The selected index is read before the options are replaced and put back without a
  // notification, so setup does not run a sort before there are rows.
  const int initial = m_orderByDropdown->value();
  m_orderByDropdown->SetOptions(std::move(labels));
  m_orderByDropdown->SetValueWithoutNotify(initial);
}

// Fills the labels and m_filterByOptions in step: two fixed choices, then modifier categories,
// then generators. Running an option merely installs the predicate; ApplyFilter is what hides
// rows.
void UICharacterListScreen::SetupFilterByDropdown() {
  const std::string prefix = IsMainGame(m_content.get()) ? "" : m_content->contentData().id() + "_";
  // The main game has an empty prefix and takes ids that do not start with "event". Other content
  // takes only ids that start with its own id and an underscore.
  const auto offered = [&prefix](const std::string& id) {
    return prefix.empty() ? !id.starts_with("event") : id.starts_with(prefix);
  };
  std::vector<std::string> labels{m_i18n->Get("word.all"), m_i18n->Get("word.this_episode")};
  m_filterByOptions = {
      {0, [this] { m_currentFilterMethod = [](const UpgradeableCharacterItem&) { return true; }; }},
      {1,
       [this] { m_currentFilterMethod = [this](const UpgradeableCharacterItem& item) { return ThisEpisode(item); }; }},
  };
  for (const auto& category : m_staticDataManager->GetAllData<cranwork::ModifierCategoryData>()) {
    const std::string& id = category->id();
    if (!offered(id) || Contains(id, COLLECTOR_KEY)) continue;
    // For content `abc`, the category `abc_speed` loses its prefix and gets the text key
    // `modifier.speed.name`. The main game skips the replacement, since its prefix is empty.
    labels.push_back(m_i18n->Get(Format(MODIFIER_BONUS_KEY_FORMAT, prefix.empty() ? id : ReplaceAll(id, prefix, ""))));
    // The key is the map's size before insertion, so the first category gets 2, matching its label
    // after the two fixed ones. A label pushed without its option, or the reverse, would shift all
    // later choices.
    m_filterByOptions.emplace(std::ssize(m_filterByOptions), [this, id] {
      m_bonusIdToFilter = id;
      m_currentFilterMethod = [this](const UpgradeableCharacterItem& item) {
        return AnyModifier(item,
                           [this](const auto& modifier) { return modifier._modifierCategoryId == m_bonusIdToFilter; });
      };
    });
  }
  for (const auto& generator : m_staticDataManager->GetAllData<cranwork::GeneratorData>()) {
    const auto* record = dynamic_cast<const OrvikGeneratorData*>(generator.get());
    if (!record || !offered(record->id())) continue;
    // A resource named `generator_x` gives the text key `currency.generator_card_x.name`, so the
    // filter shows the name of the card.
    labels.push_back(
        m_i18n->Get(Format(GENERATOR_KEY_FORMAT, ReplaceAll(record->_resource, "generator_", "generator_card_"))));
    m_filterByOptions.emplace(std::ssize(m_filterByOptions), [this, id = record->id()] {
      m_generatorIdToFilter = id;
      m_currentFilterMethod = [this](const UpgradeableCharacterItem& item) {
        return AnyModifier(item,
                           [this](const auto& modifier) { return modifier._modifiableId == m_generatorIdToFilter; });
      };
    });
  }
  m_filterByDropdown->SetOptions(std::move(labels));
  // Starts with nothing selected. m_currentFilterMethod stays empty until a choice is made, and
  // ApplyFilter then leaves the rows as they are.
  m_filterByDropdown->SetValueWithoutNotify(Dropdown::kNone);
}

// A modifier that affects everything qualifies the row even when there is no current stage.
// Otherwise one of the card's modifiers must target a generator of the current stage.
bool UICharacterListScreen::ThisEpisode(const UpgradeableCharacterItem& item) const {
  if (AnyModifier(item, [](const auto& modifier) { return modifier._affectAll; })) return true;
  const auto& stage = m_content->currentStage();
  if (!stage) return false;
  return std::ranges::any_of(stage->generatorEntities(), [&item](const auto& generator) {
    return AnyModifier(item, [&](const auto& modifier) { return modifier._modifiableId == generator->staticDataId(); });
  });
}

// Works in two passes: the first picks the characters and counts the total, the second creates
// their rows. It appends to m_items without clearing, so it must run once per screen.
void UICharacterListScreen::SetupInitialData() {
  const std::string& contentId = m_content->contentData().id();
  m_contentTotalCards = 0;
  std::vector<std::shared_ptr<cranwork::Character>> ordered;
  for (const auto& character : m_characters) {
    const auto* record = GameRecord(*character);
    if (!record || record->_contentId.empty() || record->_contentId != contentId) continue;
    const auto card = m_currencyManager->GetUpgradeableCurrency(record->defaultCostume());
    const auto* cardRecord = card ? dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData()) : nullptr;
    // A character whose default card is specific to other content is left out of both the rows and
    // this total.
    if (cardRecord && cardRecord->isContentSpecific() && cardRecord->_contentId != contentId) continue;
    if (cardRecord) ordered.push_back(character);
    // Characters that have no card record still count here, though they get no row.
    ++m_contentTotalCards;
  }

  m_countObtained = 0;
  for (const auto& character : ordered) {
    // The first placement goes by the costume being worn. RefreshCards later regroups through
    // ContainerFor, which looks at the default costume and at any costume obtained.
    const auto worn = m_currencyManager->GetUpgradeableCurrency(WornCostumeId(*character));
    Node* container = &*m_notFoundContainer;
    if (!worn || !worn->available()) {
      container = &*m_lockedContainer;
    } else if (worn->obtained()) {
      container = &*m_unlockedContainer;
      ++m_countObtained;
    }
    auto& item = m_itemTemplate->Instantiate<UpgradeableCharacterItem>(*container);
    // Plays and tutorials find a row by its character.
    item.node().SetName(character->staticDataId());
    item.SetCharacter(character, false);
    m_items.emplace_back(&item);
  }
  UpdateDivText();
  m_quantityAvailable->SetText(Format("{0}/{1}", m_countObtained, m_contentTotalCards));
}

// Runs before each showing, because levels, badges and costumes may have changed since the last
// one. The subscription lasts for this showing, and the sort comes after the refresh so that it
// reads updated rows.
void UICharacterListScreen::OnBeforeShow() {
  whileShown() += m_eventManager->Subscribe<CharacterCostumeChangedEvent>([this](const auto&) { RefreshCards(); });
  UpdateUnlockedText();
  RefreshCards();
  if (m_orderByDropdown->value() >= 0) {
    CallOrderOption(m_orderByDropdown->value());
  } else {
    // With no order selected, rows are sorted by rarity, option 2, while the dropdown keeps its
    // empty selection and its plain background.
    m_orderByOptions.at(2)();
    UpdateUpgradeableItemSiblingOrder();
  }
}

// Recounts both figures from the characters and the existing rows, without creating or moving a
// row.
void UICharacterListScreen::UpdateUnlockedText() {
  const std::string& contentId = m_content->contentData().id();
  m_contentTotalCards = static_cast<int>(std::ranges::count_if(m_characters, [&contentId](const auto& character) {
    const auto* record = GameRecord(*character);
    return record && !record->_contentId.empty() && record->_contentId == contentId;
  }));
  // Counts rows whose worn costume is obtained; with 12 such rows and 40 characters the text reads
  // `12/40`.
  m_countObtained = static_cast<int>(std::ranges::count_if(m_items, [this](const auto& item) {
    const auto worn = m_currencyManager->GetUpgradeableCurrency(WornCostumeId(*item->character()));
    return worn && worn->obtained();
  }));
  UpdateDivText();
  m_quantityAvailable->SetText(Format("{0}/{1}", m_countObtained, m_contentTotalCards));
}

// Any obtained costume puts the row in the unlocked section, even if the default one is missing.
// Failing that, the default card decides: available means not found yet, and unavailable or absent
// means locked.
Node& UICharacterListScreen::ContainerFor(const UpgradeableCharacterItem& item) const {
  const auto* record = GameRecord(*item.character());
  const auto card = record ? m_currencyManager->GetUpgradeableCurrency(record->defaultCostume()) : nullptr;
  if (item.anyCostumeObtained() || (card && card->obtained())) return *m_unlockedContainer;
  return card && card->available() ? *m_notFoundContainer : *m_lockedContainer;
}

// Updates the rows first, since that may change a costume and with it the section, then moves
// those whose container differs. The order of m_items and the current filter are left untouched.
void UICharacterListScreen::RefreshCards() {
  // A row that puts on another costume sends the event that brings us back here; the outer pass finishes the job.
  if (m_refreshing) return;
  m_refreshing = true;
  for (const auto& item : m_items) {
    item->UpdateInformations();
    Node& container = ContainerFor(*item);
    if (item->node().parent() != &container) item->node().SetParent(container);
  }
  m_refreshing = false;
  // Moved rows need new sibling indices, and the dividers depend on which containers now have
  // children, so both steps follow the loop.
  UpdateUpgradeableItemSiblingOrder();
  UpdateDivText();
}

// The locked section hides just its divider when it has no rows; the not-found section switches
// off its container as well.
void UICharacterListScreen::UpdateDivText() {
  m_lockedDivContainer->SetActive(!m_lockedContainer->children().empty());
  const bool notFound = !m_notFoundContainer->children().empty();
  m_notFoundDivContainer->SetActive(notFound);
  m_notFoundContainer->SetActive(notFound);
  m_futureStageText->SetText(m_i18n->Get("screen.character_list.locked"));
}

// Serves both the dropdown's handler and direct callers. An index without an option is logged and
// changes nothing.
void UICharacterListScreen::CallOrderOption(int index) {
  const auto option = m_orderByOptions.find(index);
  if (option == m_orderByOptions.end()) {
    LogError("{0}:{1}:{2} doesn't implemented yet!", "UICharacterListScreen", "CallOrderOption", index);
    return;
  }
  option->second();
  UpdateUpgradeableItemSiblingOrder();
  // Brings the dropdown in line when the call came from code. Notifying here would run this method
  // a second time through the handler.
  if (m_orderByDropdown->value() != index) m_orderByDropdown->SetValueWithoutNotify(index);
  MarkChosen(m_orderByDropdownBackgroundImage);
}

// The option installs the predicate, so it has to run before ApplyFilter. Like the order choice,
// it updates the dropdown silently.
void UICharacterListScreen::CallFilterOption(int index) {
  const auto option = m_filterByOptions.find(index);
  if (option == m_filterByOptions.end()) {
    LogError("{0}:{1}:{2} doesn't implemented yet!", "UICharacterListScreen", "CallFilterOption", index);
    return;
  }
  option->second();
  ApplyFilter();
  RefreshCards();
  if (m_filterByDropdown->value() != index) m_filterByDropdown->SetValueWithoutNotify(index);
  MarkChosen(m_filterByDropdownBackgroundImage);
}

void UICharacterListScreen::MarkChosen(const Handle<Image>& background) {
  if (background) background->SetSprite(m_assetService->GetDropdownSprite(DROPDOWN_SELECTED_SPRITE_RESOURCE));
}

void UICharacterListScreen::ApplyFilter() {
  if (!m_currentFilterMethod) return;
  for (const auto& item : m_items) item->node().SetActive(m_currentFilterMethod(*item));
}

// Sorts from the highest key to the lowest. Equal keys fall back to the card id, also descending,
// so the result does not depend on the previous order; a row without a card has an empty id and
// comes last among its equals.
void UICharacterListScreen::SortBy(const std::function<double(const UpgradeableCharacterItem&)>& key) {
  const auto idOf = [](const UpgradeableCharacterItem& item) {
    return item.upgradeableCurrency() ? item.upgradeableCurrency()->staticDataId() : std::string();
  };
  std::ranges::stable_sort(m_items, [&](const auto& a, const auto& b) {
    const double left = key(*a);
    const double right = key(*b);
    if (left != right) return left > right;
    return idOf(*a) > idOf(*b);
  });
}

void UICharacterListScreen::UpdateUpgradeableItemSiblingOrder() {
  // Each container lists its rows in the order of the list.
  std::map<const Node*, int> next;
  for (const auto& item : m_items) {
    Node& row = item->node();
    // Counters start at 0 for each parent. If the list holds A (unlocked), B (locked) and C
    // (unlocked), A gets 0, B gets 0 and C gets 1.
    row.SetSiblingIndex(next[row.parent()]++);
  }
}

// Searches the characters' associated card ids, not the rows, so it also answers for a character
// that has no row. One whose saved data is of another type is passed over and the search goes on.
std::string UICharacterListScreen::GetCharacterId(std::string_view cardId) const {
  for (const auto& character : m_characters) {
    const auto& ids = character->characterData()._associatedCurrencyIds;
    if (std::ranges::find(ids, cardId) == ids.end()) continue;
    const auto* saved = dynamic_cast<const OrvikCharacterSavedData*>(&character->characterSavedData());
    if (saved) return saved->costume();
  }
  return std::string(cardId);
}

Node* UICharacterListScreen::GetUpgradeableCharacterItemCard(std::string_view cardId) const {
  const std::string worn = GetCharacterId(cardId);
  for (const auto& item : m_items) {
    const auto& card = item->upgradeableCurrency();
    // A row holds a single card, so a request for a costume that is not being worn has to match
    // through the worn one. The requested id is accepted too.
    if (card && (card->staticDataId() == worn || card->staticDataId() == cardId)) return &item->node();
  }
  return nullptr;
}

void UICharacterListScreen::ScrollToCard(std::string_view cardId) {
  constexpr float kSeconds = 1;
  const Node* row = GetUpgradeableCharacterItemCard(cardId);
  if (!row) return;
  // Rows near either end can yield a position outside the scroll range: 1.2 becomes 1 and -0.1
  // becomes 0.
  const float target = std::clamp(m_scrollRect->PositionCentering(*row).y, 0.0f, 1.0f);
  // The motion starts from 1, the top, wherever the list stood before. It is tied to the current
  // showing, and the lambda keeps its own copy of the handle.
  app()
      .tweens()
      .Between(whileShown(), 1.0f, target, kSeconds,
               [list = m_scrollRect](float position) { list->SetVerticalNormalizedPosition(position); })
      .SetEase(Ease::InOutSine);
}

}  // namespace qf::game
