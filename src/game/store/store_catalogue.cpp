/*
 * Loads the active stage's store and turns its data into one list of store items, each pairing a
 * cost with a reward. The constructor gathers the sources first, namely the store, the special
 * offers, the piggy banks and the timed trunk, and calls Build last because Build reads them all.
 * Without a store the list stays empty, though the offers are still loaded. A bundle, time skip or
 * trunk that can't be resolved is left out and the rest of the list is still built.
 */
#include "game/store/store_catalogue.h"

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/inject/container.h"
#include "game/model/time_skip.h"
#include "game/services/currency_service.h"
#include "game/store/purchase_service.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/store_requirements.h"
#include "game/store/store_rewards.h"

namespace qf::game {

StoreCatalogue::StoreCatalogue(Container& container) : Injectable(container) {
  if (const auto data = FindActiveStoreData(*m_content, *m_staticDataManager)) {
    m_store = m_loader->LoadEntity<Store, StoreData>(data->id());
  }
  // A stage without a store is logged and not fatal: the blocks below test m_store again and Build
  // returns at once.
  if (!m_store) LogError("[StoreManager] The stage '{0}' has no store", m_content->currentStageId());

  m_offers.AddOffer(m_loader->LoadAllEntitiesOfType<ISpecialOffer, ISpecialOfferData>());
  // Piggy banks are optional. When the container has no source for them, the manager stays empty
  // and Build adds no items of that kind.
  if (auto* piggyBanks = container.TryResolve<IPiggyBankSource>()) m_piggyBankManager = piggyBanks->MakeManager();

  if (m_store) {
    const std::string& timedTrunkId = m_store->storeData()._trunk._timedTrunkId;
    if (!timedTrunkId.empty()) {
      m_timedReward = m_loader->LoadEntity<cranwork::TimerTrunk, cranwork::TimerTrunkData>(timedTrunkId);
      // The trunk is initialized before Build hands it to both its requirement and its reward.
      if (m_timedReward) m_timedReward->Initialize();
    }
    // A countdown that ran out before this point is caught up here, so the card slots are built on
    // a store with a current draw. The test is the same as the counter's: below zero, not at zero.
    if (m_store->RemainingTimeToRefreshCards() < 0) m_store->RefreshCards(true);
  }
  Build();
}

std::vector<std::shared_ptr<const IIAPProduct>> StoreCatalogue::InAppProducts() const {
  std::vector<std::shared_ptr<const IIAPProduct>> products;
  // Each data record is also a product, so its pointer is passed on as the narrower IIAPProduct
  // type with no copy of the record.
  for (auto& product : m_staticDataManager->GetAllData<IIAPProductData>()) products.push_back(std::move(product));
  return products;
}

std::shared_ptr<const IIAPProductData> StoreCatalogue::InAppProduct(const std::string& id) const {
  return m_staticDataManager->GetData<IIAPProductData>(id);
}

// Appends to m_items without clearing it, so a second call would list every item twice. The items
// keep the order of the blocks below.
void StoreCatalogue::Build() {
  if (!m_store) return;
  const StoreData& data = m_store->storeData();
  const auto soft = m_currencyService->SoftCurrency();
  const auto hard = m_currencyService->HardCurrency();
  // If the service has no such currency at this point, the fixed id stands in, so prices and
  // rewards still name a currency.
  const std::string softId = soft ? soft->staticDataId() : std::string(CurrencyService::kSoftCurrencyId);
  const std::string hardId = hard ? hard->staticDataId() : std::string(CurrencyService::kHardCurrencyId);
  Container& scene = container();
  // Takes ownership of the cost and the reward and moves them into a shared StoreItem, which then
  // holds both.
  const auto add = [this](std::string id, StoreItemCategory category, std::unique_ptr<IStoreItemRequirement> cost,
                          std::unique_ptr<IStoreItemReward> reward) {
    m_items.push_back(std::make_shared<StoreItem>(std::move(id), category, std::move(cost), std::move(reward)));
  };

  // Soft currency is paid for with hard currency: hardId is the price and softId is what the
  // player receives.
  for (const auto& bundle : data._softCurrencyBundles) {
    add(bundle._resource, StoreItemCategory::SOFT_CURRENCY_BUNDLE,
        std::make_unique<StoreItemCurrencyPackRequirement>(scene, hardId, bundle._price, bundle._resource),
        std::make_unique<StoreItemCurrencyPackReward>(scene, bundle._resource, softId, bundle._amount));
  }
  for (const auto& bundle : data._hardCurrencyBundles) {
    const auto product = m_staticDataManager->GetData<IIAPProductData>(bundle._iapProductId);
    // Real-money bundles need a product to charge through. One without it is logged and skipped,
    // and the remaining bundles are still added.
    if (!product) {
      LogError("[StoreManager] The bundle '{0}' names no in-app product", bundle._resource);
      continue;
    }
    LogInfo("Hard Currency Bundle Id - {0}", product->Id());
    // The item's id is the product's and not the bundle's resource, which goes to the reward
    // instead.
    add(product->Id(), StoreItemCategory::HARD_CURRENCY_BUNDLE,
        std::make_unique<StoreItemIAPRequirement>(scene, product),
        std::make_unique<StoreItemIAPReward>(scene, bundle._resource, hardId, bundle._amount));
  }
  for (const auto& skip : data._timeSkips) {
    // The lookup asks for the time skip type, and an id that yields none is skipped. The item then
    // takes its id from the currency's own resource, not from the id in the store data.
    const auto currency = m_currencyManager->GetCurrency<OrvikTimeSkipCurrency>(skip._idTimeSkip);
    if (!currency) continue;
    const std::string& resource = currency->timeSkipData()._resource;
    add(resource, StoreItemCategory::TIME_SKIP,
        std::make_unique<StoreItemTimeSkipRequirement>(scene, hardId, skip._price, resource),
        std::make_unique<StoreItemTimeSkipReward>(scene, currency));
  }
  // Makes the ids card_0, card_1 and card_2. Cost and reward receive the store and the slot
  // number, not a card, so a new draw changes what a slot sells without building new items.
  for (int slot = 0; slot < 3; ++slot) {
    add(Format("card_{0}", slot), StoreItemCategory::CARD,
        std::make_unique<StoreItemCardRequirement>(scene, softId, m_store, slot),
        std::make_unique<StoreItemCardReward>(scene, m_store, slot));
  }
  const auto addTrunk = [&](const std::string& id, double price, bool first) {
    // A trunk id that is empty or just whitespace means that the trunk isn't offered. Other ids
    // are used as they are, without trimming.
    if (id.find_first_not_of(" \t\r\n") == std::string::npos) return;
    add(id, StoreItemCategory::GACHA, std::make_unique<StoreItemGachaRequirement>(scene, hardId, price, id),
        std::make_unique<StoreItemGachaReward>(scene, id, first));
  };
  addTrunk(data._trunk._firstTrunkId, data._trunk._firstTrunkPrice, true);
  addTrunk(data._trunk._secondTrunkId, data._trunk._secondTrunkPrice, false);
  if (m_timedReward) {
    // Requirement and reward share the same trunk object, so both work from one timer state.
    add(m_timedReward->staticDataId(), StoreItemCategory::TIMED_GACHA,
        std::make_unique<StoreItemTimerTrunkRequirement>(scene, m_timedReward),
        std::make_unique<StoreItemTimerTrunkReward>(scene, m_timedReward, 0));
  }
  for (const auto& offer : m_offers.All()) {
    // An offer is paid for through its own in-app product, and the reward keeps the offer itself.
    add(offer->staticDataId(), StoreItemCategory::SPECIAL_OFFER,
        std::make_unique<StoreItemIAPRequirement>(scene, offer->IAPProduct()),
        std::make_unique<StoreItemSpecialOfferIAPReward>(scene, offer));
  }
  // Availability is read once, while the list is built. Each level becomes an item of its own,
  // with the level number in its id and its own product as the price.
  if (m_piggyBankManager && m_piggyBankManager->IsAvailable()) {
    for (const PiggyBankLevelData& level : m_piggyBankManager->levels()) {
      add(Format(StoreManager::PIGGY_BANK_STORE_ITEM_ID_FORMAT, level.level()), StoreItemCategory::PIGGY_BANK,
          std::make_unique<StoreItemIAPRequirement>(scene, m_piggyBankManager->GetProductByLevel(level)),
          std::make_unique<StoreItemPiggyBankReward>(scene, m_piggyBankManager, level));
    }
  }
}

}  // namespace qf::game
