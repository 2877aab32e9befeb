/*
 * Draws, saves and times the cards that a stage's store sells, and lists the fields of the records
 * behind it. `Store::RefreshCards` takes the authored cards that can still be levelled, orders
 * them at random and writes them to `StoreSavedData` as slots with a bought count of 0. The timer
 * is just the stamp of the last timed draw: the time left is worked out from it and a setting when
 * asked. Nothing here draws by itself once the time is up, so the caller has to ask for it.
 */
#include "game/store/store_data.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/random.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/shared_from.h"
#include "cranwork/runtime/timer_service.h"
#include "game/model/orvik_stage_data.h"
#include "game/services/collections.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

/// What `Shuffle` draws with.
struct Draw {
  Random& random;
  int Next(int min, int max) { return random.Range(min, max); }
};

}  // namespace

void StoreCard::Describe(Fields& f) {
  f("_currencyId", _currencyId);
  f("_isFixed", _isFixed);
}

void StoreTrunks::Describe(Fields& f) {
  f("_firstTrunkId", _firstTrunkId);
  f("_firstTrunkPrice", _firstTrunkPrice);
  f("_secondTrunkId", _secondTrunkId);
  f("_secondTrunkPrice", _secondTrunkPrice);
  f("_timedTrunkId", _timedTrunkId);
}

void StoreTimeSkip::Describe(Fields& f) {
  f("_idTimeSkip", _idTimeSkip);
  f("_price", _price);
}

void StoreSoftCurrencyBundle::Describe(Fields& f) {
  f("_amount", _amount);
  f("_price", _price);
  f("_resource", _resource);
}

void StoreHardCurrencyBundle::Describe(Fields& f) {
  f("_amount", _amount);
  f("_resource", _resource);
  f("_iapProductId", _iapProductId);
}

void StoreData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_cards", _cards);
  f("_cardsRefreshInterval", _cardsRefreshInterval);
  f("_trunk", _trunk);
  f("_timeSkips", _timeSkips);
  f("_softCurrencyBundles", _softCurrencyBundles);
  f("_hardCurrencyBundles", _hardCurrencyBundles);
}

std::shared_ptr<cranwork::IEntityController> StoreData::Create(cranwork::DependencyContainer& container) const {
  return std::make_shared<Store>(cranwork::SharedFrom(this), container);
}

std::shared_ptr<cranwork::ISavedData> StoreData::CreateSavedData(const std::string& savedId,
                                                                 cranwork::DependencyContainer& container) const {
  return std::make_shared<StoreSavedData>(savedId, container);
}

void CardEntry::Describe(Fields& f) {
  f("CardId", CardId);
  f("BoughtCount", BoughtCount);
}

void StoreSavedData::SetLastTimeSinceRefresh(Millis time) { SetAndSave(m_lastTimeSinceRefresh, time); }

void StoreSavedData::SetRefreshUnitAmount(int amount) {
  if (amount >= 0) SetAndSave(m_refreshUnitAmount, amount);
}

double StoreSavedData::GetCardBoughtCount(int slotIndex) const { return m_cards.at(slotIndex).BoughtCount; }

double StoreSavedData::GetCardBoughtCount(std::string_view cardId) const {
  const auto found = std::ranges::find(m_cards, cardId, &CardEntry::CardId);
  return found == m_cards.end() ? 0 : found->BoughtCount;
}

void StoreSavedData::IncreaseCardBoughtCount(int slotIndex, double amount) {
  m_cards.at(slotIndex).BoughtCount += amount;
  Save();
}

// A draw fills its slots through this too: an amount of 0 for a card without an entry appends one
// with a count of 0. Each call saves.
void StoreSavedData::IncreaseCardBoughtCount(std::string_view cardId, double amount) {
  if (const auto found = std::ranges::find(m_cards, cardId, &CardEntry::CardId); found != m_cards.end()) {
    found->BoughtCount += amount;
  } else {
    m_cards.push_back({std::string(cardId), amount});
  }
  Save();
}

std::string StoreSavedData::GetCardIdByIndex(int slotIndex) const {
  if (slotIndex < 0 || slotIndex >= static_cast<int>(m_cards.size())) return {};
  return m_cards[slotIndex].CardId;
}

void StoreSavedData::ResetCards() { m_cards.clear(); }

void StoreSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f.Stamp("m_lastTimeSinceRefresh", m_lastTimeSinceRefresh);
  f("m_refreshUnitAmount", m_refreshUnitAmount);
  f("m_cards", m_cards);
}

// Leaves the count of extra draws as it was. The stamp ends at 0, so a caller that wants the timer
// running must set a new one afterwards.
void StoreSavedData::Reset() {
  m_lastTimeSinceRefresh = 0;
  ResetCards();
  Save();
}

// The base takes the id before `data` is moved into the member, and the saved record is looked up
// through `m_storeData`, so that field has to stay declared ahead of `m_storeSavedData`.
Store::Store(std::shared_ptr<const StoreData> data, cranwork::DependencyContainer& container)
    : EntityController(data->id()),
      m_container(container),
      m_storeData(std::move(data)),
      m_storeSavedData(cranwork::RequireSavedData<StoreSavedData>(*m_storeData, container)),
      m_timerService(container.Resolve<cranwork::ITimerService>()),
      m_loaderService(container.Resolve<cranwork::ILoaderService>()) {}

int Store::Setting(std::string_view key, int fallback) const {
  const auto* settings = m_container.TryResolve<SettingsManager>();
  if (!settings) {
    LogError("[Store].[TryResolveInject] Couldn't find m_settingsReader.");
    return fallback;
  }
  return settings->Get<int>(key, fallback);
}

// The setting is in seconds and the clock in milliseconds. With a stamp of 1,000,000, an interval
// of 3600 and a clock at 4,000,000 the answer is 4,600,000 - 4,000,000 = 600,000, ten minutes. A
// forced reset gives -3,000,000, due at once, but for one call only, since reading the flag clears
// it.
Millis Store::RemainingTimeToRefreshCards() {
  const Millis interval = std::exchange(m_resetRemainingTime, false) ? 0 : Setting(CARD_REFRESH_INTERVAL_KEY, 3600);
  return SaturatingSubtract(SaturatingAdd(m_storeSavedData->LastTimeSinceRefresh(), interval * 1000),
                            m_timerService.timestamp());
}

void Store::RefreshCards(bool refreshTime) {
  // The application's own source, so that a seed plays out to the same cards.
  Random& random = m_container.Resolve<Random>();
  std::vector<std::string> fixed;
  std::vector<std::string> others;
  for (const StoreCard& card : m_storeData->_cards) {
    const auto currency = m_loaderService.LoadEntity<cranwork::Currency, cranwork::CurrencyData>(card._currencyId);
    const auto* upgradeable = dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get());
    // A card that is not obtained yet or is at its highest level takes no slot, and neither does
    // an id that is not an upgradeable currency, so a draw can hold fewer than three cards or
    // none.
    if (!upgradeable || !upgradeable->obtained() || upgradeable->isMaxLevel()) continue;
    (card._isFixed ? fixed : others).push_back(card._currencyId);
  }
  // Fixed cards are sure of a slot that is sold; the others are drawn for the slots left. The sold slots are then
  // shuffled once more, so that a fixed card does not always stand first.
  constexpr std::size_t kSoldSlots = 3;
  Draw draw{random};
  Shuffle(fixed, draw);
  Shuffle(others, draw);
  // With one fixed card F and others A to D, the list may become F, C, A, D, B. The first three
  // are shuffled, say to C, F, A, and copied back over the same places: C, F, A, D, B. With four
  // fixed cards, the shuffle above decides which one misses a sold slot.
  std::vector<std::string> cards = std::move(fixed);
  cards.insert(cards.end(), others.begin(), others.end());
  const auto sold = static_cast<std::ptrdiff_t>(std::min(kSoldSlots, cards.size()));
  std::vector<std::string> soldCards(cards.begin(), cards.begin() + sold);
  Shuffle(soldCards, draw);
  std::ranges::copy(soldCards, cards.begin());

  if (refreshTime) {
    // `Reset` puts the stamp back to 0, so the new one has to be written after it.
    m_storeSavedData->Reset();
    m_storeSavedData->SetLastTimeSinceRefresh(m_timerService.timestamp());
    ResetRefreshAmount();
  } else {
    m_storeSavedData->ResetCards();
  }
  // The whole list is kept, not just the sold slots. A card authored twice still gets one entry,
  // because the second call finds the first.
  for (const std::string& card : cards) m_storeSavedData->IncreaseCardBoughtCount(card, 0);
  // A draw without cards would otherwise leave the record unsaved.
  if (cards.empty()) m_storeSavedData->Save();
}

// A negative setting is ignored by the saved record, which then keeps its old count.
void Store::ResetRefreshAmount() { m_storeSavedData->SetRefreshUnitAmount(Setting(CARD_REFRESH_BUTTON_KEY, 1)); }

void Store::DecreaseRefreshAmount() {
  m_storeSavedData->SetRefreshUnitAmount(std::max(0, m_storeSavedData->RefreshUnitAmount() - 1));
}

bool Store::HasRefreshAmountLeft() const { return m_storeSavedData->RefreshUnitAmount() > 0; }

// Goes from the current stage to its record, and from there to the store that it names. A stage
// without a record gives null too.
std::shared_ptr<const StoreData> FindActiveStoreData(const cranwork::Content& content,
                                                     const cranwork::IStaticDataManager& staticData) {
  const std::string stageId = content.currentStageId();
  if (stageId.empty()) return nullptr;
  const auto stage = staticData.GetData<OrvikStageData>(stageId);
  return stage ? staticData.GetData<StoreData>(stage->_storeId) : nullptr;
}

// Looked up afresh at each call, so the answer follows a change of stage.
std::string StoreTimedTrunkSource::timedTrunkId() const {
  const auto* content = m_container.TryResolve<cranwork::Content>();
  if (!content) return {};
  const auto store = FindActiveStoreData(*content, m_container.Resolve<cranwork::IStaticDataManager>());
  return store ? store->_trunk._timedTrunkId : std::string();
}

}  // namespace qf::game
