/*
 * Fills a screen with two collections of card rows, one for generators and one for collectors.
 * OnInit gathers the static records and passes them to each collection's Setup, which keeps those
 * that take part in the current content, creates their rows and reports whether there are any; an
 * empty collection is switched off. Each later showing calls Refresh on both, which updates the
 * existing rows and the obtained ratio without building anything. TakesPart is the shared test,
 * and passing it guarantees that the record has a card.
 */
#include "game/cards/ui_generator_list_screen.h"

#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/scene/template.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/upgradeable_list_items.h"
#include "game/hud/notification_manager.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/services/entity_lookups.h"

namespace qf::game {
namespace {

using Records = std::vector<std::shared_ptr<cranwork::BaseCollectorData>>;

// Null when the record names no card; otherwise the answer is whatever the currency manager
// returns for the id.
std::shared_ptr<cranwork::UpgradeableCurrency> CardOf(const cranwork::BaseCollectorData& record,
                                                      const cranwork::CurrencyManager& currencies) {
  const std::string id = GetUpgradeableCurrencyId(record);
  return id.empty() ? nullptr : currencies.GetUpgradeableCurrency(id);
}

int CountObtained(const std::vector<Handle<UpgradeableBaseCollectorItem>>& items) {
  return static_cast<int>(std::ranges::count_if(items, [](const auto& item) {
    const auto& card = item->upgradeableCurrency();
    return card && card->obtained();
  }));
}

}  // namespace

// Requires a card whose data is an OrvikUpgradeableCurrencyData, and which is either free of any
// content or specific to this one. Callers rely on true meaning that CardOf is not null, and
// dereference the card without another check.
bool TakesPart(const cranwork::BaseCollectorData& record, const cranwork::CurrencyManager& currencies,
               const cranwork::Content& content) {
  const auto card = CardOf(record, currencies);
  const auto* data = card ? dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData()) : nullptr;
  return data && (!data->isContentSpecific() || data->_contentId == content.contentData().id());
}

void UIGeneratorCollection::Describe(Fields& f) {
  UIBaseCollection::Describe(f);
  f("m_futureStageContainer", m_futureStageContainer);
  f("m_futureEpisodesText", m_futureEpisodesText);
  f("m_futureEpisodesLine", m_futureEpisodesLine);
  f("m_itemTemplate", m_itemTemplate);
}

// Takes the records by value because it reorders them. Rows are appended to m_items without
// clearing, so a second call would list the cards twice.
bool UIGeneratorCollection::Setup(Records records, std::function<void()> onClose) {
  const auto& stage = m_content->currentStage();
  if (stage) {
    // The stage's own come first, in its order.
    const auto& generators = stage->generatorEntities();
    // Swaps the record of generator i into position i and searches from i onwards, so those
    // already placed stay put. With records a, b, c and generators c, a, the first step gives c,
    // b, a and the second c, a, b. A generator without a record leaves its position as it was.
    for (std::size_t i = 0; i < generators.size() && i < records.size(); ++i) {
      const auto found =
          std::ranges::find_if(records.begin() + static_cast<std::ptrdiff_t>(i), records.end(),
                               [&](const auto& record) { return record->id() == generators[i]->staticDataId(); });
      if (found != records.end()) std::iter_swap(records.begin() + i, found);
    }
  }
  for (const auto& record : records) {
    if (!TakesPart(*record, *m_currencyManager, *m_content)) continue;
    const auto card = CardOf(*record, *m_currencyManager);
    // The entity is null when there is no stage or the stage has no generator for this card, and
    // the row then goes to the future section. The container is chosen before the entity is moved
    // into the item.
    auto entity = stage ? FindEntityByUpgradeableCurrency(*stage, *card) : nullptr;
    auto& item = m_itemTemplate->Instantiate<UpgradeableBaseCollectorItem>(entity ? *m_defaultContainer
                                                                                  : *m_futureStageContainer);
    item.node().SetName(card->staticDataId());
    item.Setup(card, std::move(entity));
    m_items.emplace_back(&item);
  }
  // The obtained count goes into m_ratioAmount before ShowRatio, which is handed just the total.
  m_ratioAmount = CountObtained(m_items);
  ShowRatio(static_cast<int>(m_items.size()));
  m_closeCallback = std::move(onClose);
  // The caller uses this result to switch the whole collection on or off.
  return !m_items.empty();
}

void UIGeneratorCollection::Refresh() {
  m_ratioAmount = CountObtained(m_items);
  for (const auto& item : m_items) item->OnUpdate();
  // The heading and line for future episodes appear in the main game alone, and only while that
  // section has rows.
  const bool future = IsMainGame(m_content.get()) && !m_futureStageContainer->children().empty();
  m_futureEpisodesText->SetActive(future);
  m_futureEpisodesLine->SetActive(future);
  ShowRatio(static_cast<int>(m_items.size()));
}

void UICollectorCollection::Describe(Fields& f) {
  UIBaseCollection::Describe(f);
  f("m_itemTemplate", m_itemTemplate);
}

// TakesPart has to come first, because the next line dereferences the card. Collectors of the VIP
// rarity are not listed.
bool UICollectorCollection::Lists(const cranwork::BaseCollectorData& record) const {
  if (!TakesPart(record, *m_currencyManager, *m_content)) return false;
  return CardOf(record, *m_currencyManager)->currencyData()._rarityId != kVipRarityId;
}

// Unlike the generators, collectors keep the order of their records and share one container,
// whether or not an entity is found for them.
bool UICollectorCollection::Setup(Records records, std::function<void()> onClose) {
  for (const auto& record : records) {
    if (!Lists(*record)) continue;
    const auto card = CardOf(*record, *m_currencyManager);
    auto& item = m_itemTemplate->Instantiate<UpgradeableBaseCollectorItem>(*m_defaultContainer);
    item.node().SetName(card->staticDataId());
    item.Setup(card, FindCollectorEntityById(*m_content, record->id()));
    m_items.emplace_back(&item);
  }
  m_ratioAmount = CountObtained(m_items);
  ShowRatio(static_cast<int>(m_items.size()));
  m_closeCallback = std::move(onClose);
  return !m_items.empty();
}

void UICollectorCollection::Refresh() {
  m_ratioAmount = CountObtained(m_items);
  for (const auto& item : m_items) item->OnUpdate();
  ShowRatio(static_cast<int>(m_items.size()));
}

void UIGeneratorListScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_scrollRect", m_scrollRect);
  f("m_collectorCollection", m_collectorCollection);
  f("m_generatorCollection", m_generatorCollection);
}

const std::vector<Handle<UpgradeableBaseCollectorItem>>& UIGeneratorListScreen::GeneratorItems() const {
  return m_generatorCollection->Items();
}

const std::vector<Handle<UpgradeableBaseCollectorItem>>& UIGeneratorListScreen::CollectorItems() const {
  return m_collectorCollection->Items();
}

void UIGeneratorListScreen::OnInit() {
  // The type_identity argument lets the lambda deduce T. Both record types end up as pointers to
  // their common base, which is what the two Setup methods accept.
  const auto all = [this]<class T>(std::type_identity<T>) {
    Records records;
    for (auto& record : m_staticDataManager->GetAllData<T>()) records.push_back(std::move(record));
    return records;
  };
  const auto close = [this] { Hide(); };
  // Setup runs inside the argument, so the rows are created first and the node's state follows
  // from whether there are any.
  m_collectorCollection->node().SetActive(
      m_collectorCollection->Setup(all(std::type_identity<cranwork::CollectorData>{}), close));
  m_generatorCollection->node().SetActive(
      m_generatorCollection->Setup(all(std::type_identity<cranwork::GeneratorData>{}), close));
}

// Cards may have been obtained or levelled while the screen was hidden, so rows and ratios are
// brought up to date before it appears.
void UIGeneratorListScreen::OnBeforeShow() {
  m_collectorCollection->Refresh();
  m_generatorCollection->Refresh();
}

// The generator cards' "new" notifications are cleared once the screen is up, not while it is
// being prepared. Without a notification manager this step is skipped.
void UIGeneratorListScreen::OnAfterShow() {
  if (m_notificationManager) m_notificationManager->RemoveNewNotificationsWithTag(kGeneratorCardTag);
}

}  // namespace qf::game
