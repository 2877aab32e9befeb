/*
 * Works out what a store item costs, shows that price and takes the payment, then tells the caller
 * through a callback whether the item may be granted. Payment in game currency settles within the
 * call, with the charge and the grant in one all-or-nothing step. An in-app purchase parks the
 * callback until the purchase service or the store manager reports a result. A timed trunk is paid
 * for by waiting, after a check of the player's attributes, or by spending hard currency to end
 * the wait.
 */
#include "game/store/store_requirements.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/inject/signal_bus.h"
#include "game/model/currencies.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/save/player_attribute_service.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/purchase_service.h"
#include "game/store/store_data.h"
#include "game/store/store_signals.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

CurrencyPriceRequirement::CurrencyPriceRequirement(Container& container, std::string currencyType)
    : Injectable(container), m_currencyType(std::move(currencyType)) {
  m_displayableIcon =
      m_assetService->GetCurrencySprite(m_staticDataManager->GetData<cranwork::CurrencyData>(m_currencyType).get());
}

void CurrencyPriceRequirement::Consume(std::function<void(bool paid)> onPaid) {
  // This comes before the price is read: a card slot whose records are missing prices at 0, which
  // would pass the balance test below.
  if (!IsForSale()) {
    LogError("[CurrencyPriceRequirement].[Consume] The item '{0}' is not for sale: its records are missing",
             AnalyticsItemId());
    if (onPaid) onPaid(false);
    return;
  }
  const double price = CurrentPrice();
  // A balance equal to the price is enough: 100 held pays for a price of 100.
  if (m_currencyManager->GetCurrencyAmount(m_currencyType) < price) {
    if (onPaid) onPaid(false);
    return;
  }
  // The price and what `onPaid` grants for it land together, or not at all; the spend is reported once it stands.
  double removed = 0;
  // The step runs before this call returns, which is why it can capture locals by reference and
  // why the amount removed can be read afterwards.
  cranwork::AllOrNothing(*m_currencyManager, GrantedRecords(), [&] {
    // The validated amount, not the price, is what gets removed, handed to `OnPaid` and reported
    // as spent.
    removed = m_currencyManager->ValidateRemoveCurrencyAmount(m_currencyType, price);
    m_currencyManager->RemoveCurrencyAmount(m_currencyType, removed);
    // The subclass hook runs after the charge and before the caller's grant, still inside the same
    // step.
    OnPaid(removed);
    if (onPaid) onPaid(true);
  });
  m_signalBus->Fire(OnAnalyticsSinkSignal{
      {m_currencyType, static_cast<float>(removed), AnalyticsItemType::Store, AnalyticsItemId()}});
  OnSettled();
}

std::string CurrencyPriceRequirement::GetDisplayablePrice() const {
  const double price = CurrentPrice();
  return price <= 0 ? m_i18n->Get("store.cost_free") : ToDisplayableString(price);
}

StoreItemCardRequirement::StoreItemCardRequirement(Container& container, std::string currencyType,
                                                   std::shared_ptr<IStore> store, int cardIndex)
    : CurrencyPriceRequirement(container, std::move(currencyType)), m_store(std::move(store)), m_cardIndex(cardIndex) {}

// Looks up the card that the slot holds now. The record is cached and fetched again only when the
// slot's card id changes, so the returned pointer should not be kept across calls. Null for an
// empty slot or an unknown card.
const cranwork::CurrencyData* StoreItemCardRequirement::SlotCard() const {
  const std::string cardId = m_store->storeSavedData().GetCardIdByIndex(m_cardIndex);
  if (cardId.empty()) return nullptr;
  if (!m_rewardCurrencyData || m_rewardCurrencyData->id() != cardId) {
    m_rewardCurrencyData = m_staticDataManager->GetData<cranwork::CurrencyData>(cardId);
  }
  return m_rewardCurrencyData.get();
}

// Follows the slot's card to its rarity, with the same caching by id. It depends on `SlotCard`
// having refreshed the card first, so a new card in the slot also brings its own rarity and
// prices.
const OrvikRarityData* StoreItemCardRequirement::SlotRarity() const {
  const auto* card = SlotCard();
  if (!card) return nullptr;
  if (!m_orvikRarityData || m_orvikRarityData->id() != card->_rarityId) {
    m_orvikRarityData = m_staticDataManager->GetData<OrvikRarityData>(card->_rarityId);
  }
  return m_orvikRarityData.get();
}

// The price climbs with each purchase from the slot. With a base cost of 100 and an increment of
// 50, the first costs 100 and, after three purchases, the next costs 3 * 50 + 100 = 250. A result
// of 0 can mean a free slot as well as a missing card or rarity.
double StoreItemCardRequirement::CurrentPrice() const {
  if (m_isFree) return 0;
  const auto* rarity = SlotRarity();
  if (!rarity) return 0;
  return m_store->storeSavedData().GetCardBoughtCount(m_cardIndex) * rarity->_incrementalCost + rarity->_baseCost;
}

// The slot's saved data holds the bought count that sets the price, so it has to stand or fall
// with the currency change.
std::vector<cranwork::ISavedData*> StoreItemCardRequirement::GrantedRecords() const {
  return {&m_store->storeSavedData()};
}

std::string StoreItemCardRequirement::GetRarityResource() const {
  const auto* card = SlotCard();
  // A rarity id of "rarity_epic" gives "epic_card"; an empty slot gives just "_card".
  return ReplaceAll(card ? card->_rarityId : std::string(), "rarity_", "") + "_card";
}

FixedPriceRequirement::FixedPriceRequirement(Container& container, std::string currencyType, double price)
    : CurrencyPriceRequirement(container, std::move(currencyType)), m_originalPrice(price), m_currentPrice(price) {}

StoreItemCurrencyPackRequirement::StoreItemCurrencyPackRequirement(Container& container, std::string currencyType,
                                                                   double price, std::string currencyPack)
    : FixedPriceRequirement(container, std::move(currencyType), price), m_currencyPack(std::move(currencyPack)) {}

void StoreItemCurrencyPackRequirement::OnPaid(double removed) {
  // Fired while the payment step is still open, so listeners hear of it before the caller's
  // `onPaid` runs.
  m_signalBus->Fire(OnStoreItemCurrencyBoughtSignal{m_content.get(), removed});
}

StoreItemGachaRequirement::StoreItemGachaRequirement(Container& container, std::string currencyType, double price,
                                                     std::string rewardId)
    : FixedPriceRequirement(container, std::move(currencyType), price), m_rewardId(std::move(rewardId)) {}

// Reports the trunk by its resource name rather than its reward id; empty when the reward id has
// no trunk record.
std::string StoreItemGachaRequirement::AnalyticsItemId() const {
  const auto trunk = m_staticDataManager->GetData<OrvikGachaRewardData>(m_rewardId);
  return trunk ? trunk->_resource : std::string();
}

StoreItemTimeSkipRequirement::StoreItemTimeSkipRequirement(Container& container, std::string currencyType, double price,
                                                           std::string timeSkipResource)
    : FixedPriceRequirement(container, std::move(currencyType), price),
      m_timeSkipResource(std::move(timeSkipResource)) {}

StoreItemIAPRequirement::StoreItemIAPRequirement(Container& container,
                                                 std::shared_ptr<const IIAPProductData> inAppProduct)
    : Injectable(container), m_inAppProduct(std::move(inAppProduct)) {}

void StoreItemIAPRequirement::Consume(std::function<void(bool paid)> onPaid) {
  // Stored before the purchase starts, because the service may answer within the call below.
  m_onConsumeCallback = onPaid;
  if (!m_inAppProduct) {
    OnConsume(false);
    return;
  }
  // The purchase service answers false at once for a product that cannot be bought; the shop's failures come back
  // through the store manager instead.
  m_purchaseService->InitiatePurchase(m_inAppProduct->Id(),
                                      m_lifetime.Guard([this](bool result) { OnConsume(result); }));
}

std::string StoreItemIAPRequirement::GetDisplayablePrice() const {
  return m_inAppProduct ? m_purchaseService->GetProductLocalizedPrice(m_inAppProduct->Id()) : "-";
}

// Settles the waiting purchase and returns whether there was one. A second result for the same
// purchase finds no callback and returns false, so the item is not granted twice.
bool StoreItemIAPRequirement::OnConsume(bool result) {
  if (!m_onConsumeCallback) return false;
  // The member is cleared before the callback runs, so a callback that starts another purchase
  // keeps the new one it stores.
  std::exchange(m_onConsumeCallback, nullptr)(result);
  return true;
}

StoreItemTimerTrunkRequirement::StoreItemTimerTrunkRequirement(Container& container,
                                                               std::shared_ptr<cranwork::TimerTrunk> timedReward)
    : Injectable(container), m_timedReward(std::move(timedReward)) {
  m_diamondPerMinuteRatio = container.Resolve<SettingsManager>().Get<int>(DIAMONDS_PER_MINUTE_RATIO, 1);
  m_displayableIcon = m_assetService->GetGeneralSprite("timer");
}

bool StoreItemTimerTrunkRequirement::IsEnableButton() const { return m_timedReward->CanClaim(); }

Millis StoreItemTimerTrunkRequirement::TimeRemaining() const { return m_timedReward->durationRemaining(); }

double StoreItemTimerTrunkRequirement::GetSpeedUpPrice() const {
  // Milliseconds become minutes, and a part of a diamond is charged as a whole one: 90000 ms at a
  // ratio of 3 is 1.5 * 3 = 4.5, so 5.
  return std::ceil(static_cast<double>(TimeRemaining()) / 60000.0 * m_diamondPerMinuteRatio);
}

SpriteRef StoreItemTimerTrunkRequirement::GetSpeedUpIcon() const {
  const auto hard = m_currencyManager->GetCurrency("hard_currency");
  return hard ? m_assetService->GetCurrencyIcon(hard->currencyData()) : nullptr;
}

std::string StoreItemTimerTrunkRequirement::GetDisplayablePrice() const {
  if (m_timedReward->CanClaim()) return m_i18n->Get("timertrunkrequirement.ready");
  return ToDisplayableDateTime(TimeRemaining(), 3, true);
}

// Asks the player's attributes whether this trunk was already opened elsewhere before allowing the
// claim. The processing screen covers the wait for the answer.
void StoreItemTimerTrunkRequirement::Consume(std::function<void(bool paid)> onPaid) {
  m_screenManager->Open<ProcessingScreen>({.hideDelay = 10});
  m_playerAttributes->HasTimerTrunkAttribute(
      m_lifetime, m_timedReward->staticDataId(), [this, onPaid = std::move(onPaid)](bool openedElsewhere) {
        // The screen may already be gone when the answer arrives, so it is hidden only if it
        // exists and is still shown.
        if (auto* processing = m_screenManager->TryGetScreen<ProcessingScreen>();
            processing && m_screenManager->IsShown<ProcessingScreen>()) {
          processing->HideImmediate();
        }
        if (openedElsewhere) {
          m_screenManager->Open<GenericScreen>(
              {.title = "screen.generic.timed_gacha_title", .description = "screen.generic.timed_gacha_description"});
          return;
        }
        // Claimability is read when the answer arrives, not when the player tapped, so a wait that
        // ends in between counts.
        if (onPaid) onPaid(m_timedReward->CanClaim());
      });
}

// Ends the wait for hard currency. The price is computed once, so the balance test, the charge and
// the report use the same figure even as the timer runs on. `onDone` is called on both outcomes,
// after any charge has settled.
void StoreItemTimerTrunkRequirement::ForceClaim(std::function<void(bool claimed)> onDone) {
  const double amount = m_currencyManager->GetCurrencyAmount("hard_currency");
  // A wait that ran out meanwhile costs nothing, rather than paying the player.
  const double price = std::max(0.0, GetSpeedUpPrice());
  // Nothing is charged for a trunk that would stay shut.
  const bool covered = amount >= price && m_timedReward->CanBeOpened();
  if (covered) {
    // The trunk's saved data joins the currency in one step, so a claim that fails does not leave
    // the player charged.
    cranwork::AllOrNothing(*m_currencyManager, {&m_timedReward->timedRewardSavedData()}, [&] {
      m_currencyManager->RemoveCurrencyAmount("hard_currency", price);
      m_timedReward->Claim();
    });
    m_signalBus->Fire(OnAnalyticsSinkSignal{{"hard_currency", static_cast<float>(price), AnalyticsItemType::Store,
                                             m_timedReward->timedRewardData()._rewardId}});
  }
  if (onDone) onDone(covered);
}

}  // namespace qf::game
