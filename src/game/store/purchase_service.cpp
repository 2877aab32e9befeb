/*
 * Stands between the game's products and the platform's store, and keeps the record of
 * subscriptions and confirmed orders. Setup registers the products, and the store answers through
 * OnInitialized, which fills the shared PurchaseState that the queries below read. A purchase then
 * arrives in ProcessPurchase, goes to the listener with its receipt, and stays open until
 * ConfirmPendingPurchase closes it. Game ids are mapped to store ids on the way in, and the
 * subscription records are keyed by store id. Prefs carry over what must survive a restart: the
 * orders confirmed, the subscriptions seen and a first-time reward still owed.
 */
#include "game/store/purchase_service.h"

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/account/account_services.h"
#include "game/services/analytics/signals.h"
#include "game/services/assets/resources.h"
#include "game/services/device_prefs.h"
#include "game/services/named_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/dialogs/idfa_screen.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"
#include "vendors/tracking.h"

namespace qf::game {
namespace {

// The placeholder takes the name of the method that refused.
constexpr const char* kNotInitialized = "[{0}] VessaIAP is not initialized!";
constexpr const char* kNotAvailable =
    "[{0}]: Not purchasing product, either is not found or is not available for purchase!";

/// The stand-in store's catalogue, as a store's console would hold it.
struct PlatformStoreListing {
  std::vector<vendors::StoreListing> products;
  void Describe(Fields& f) { f("products", products); }
};

/// The row of the settings.
class PurchaseRestorer final : public Injectable, public IPurchaseRestorer {
 public:
  using Injectable::Injectable;

  void RestorePurchases(std::function<void(bool succeeded)> onAnswer) override {
    // The row waits for an answer, which the service gives none before it is initialised.
    if (!m_service->isInitialized()) return onAnswer(false);
    m_service->RestorePurchases(
        [onAnswer = std::move(onAnswer)](bool success, const std::string&) { onAnswer(success); });
  }

 private:
  Injected<PurchaseService> m_service{this};
};

// Accepts JSON objects only. Text that does not parse, and valid JSON such as a list or a number,
// both give nullopt, so callers need one test.
std::optional<Json> ParseObject(std::string_view text) {
  auto json = Json::TryParse(text);
  if (!json || !json->isObject()) return std::nullopt;
  return json;
}

// The pointer leads into the given object, which must outlive its use. A missing member and one
// that is not text both give null.
const std::string* TextMember(const Json& object, std::string_view name) {
  const Json* member = object.Find(name);
  return member && member->isString() ? &member->AsString() : nullptr;
}

}  // namespace

// Any text other than the two named here, an unset one included, counts as consumable.
vendors::ProductType IAPProductData::ProductType() const {
  if (_productType == "subscription") return vendors::ProductType::Subscription;
  if (_productType == "nonconsumable") return vendors::ProductType::NonConsumable;
  return vendors::ProductType::Consumable;
}

void IAPProductData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_cost", _cost);
  f("_googleId", _googleId);
  f("_appleId", _appleId);
  f("_productType", _productType);
}

PurchaseService::PurchaseService(Container& container) : Injectable(container) {}

// After Release the listener is null, so the store is not asked twice to remove this service.
PurchaseService::~PurchaseService() {
  if (m_listener) m_store->RemoveListener(*this);
}

// Call this before anything else: it sets the listener, empties the subscription records and
// starts the store. Null products and repeated game ids are skipped.
void PurchaseService::Setup(std::span<const std::shared_ptr<const IIAPProduct>> products,
                            IPurchaseServiceListener& listener) {
  PurchaseState& state = *m_state;
  // Kept as a bare pointer, so the listener must stay alive until Release or until this service is
  // destroyed.
  m_listener = &listener;
  state.subscriptionInfos.emplace();
  // Every set-up registers all the products: the store forgets them with each initialisation. The first record of
  // a game id wins, in this process and in this list.
  std::vector<vendors::ProductDefinition> configuration;
  std::vector<std::string_view> seen;
  for (const auto& product : products) {
    if (!product || std::ranges::find(seen, product->Id()) != seen.end()) continue;
    seen.push_back(product->Id());
    // An id that is already mapped keeps its first store id. If "gems" was mapped to "gems_a"
    // earlier and the record now says "gems_b", the definition on the next line still uses
    // "gems_a", in step with what GetProduct looks up.
    state.productIDsAddedToBuilder.TryAdd(product->Id(), product->GoogleId());
    configuration.push_back({*state.productIDsAddedToBuilder.Find(product->Id()), product->ProductType()});
  }
  m_store->Initialize(*this, std::move(configuration));
  // Where the state already holds a controller, the handler runs at once with it, so this listener
  // too is told that the store is ready.
  if (state.isInitialized()) OnInitialized(*state.storeController, *state.extensionProvider);
}

// Undoes Setup except for the id map, which stays so that later set-ups keep the same store ids.
// Pointers handed out by the subscription queries are invalid after this.
void PurchaseService::Release() {
  PurchaseState& state = *m_state;
  state.storeController = nullptr;
  state.extensionProvider = nullptr;
  state.subscriptionInfos.reset();
  if (m_listener) m_store->RemoveListener(*this);
  m_listener = nullptr;
}

// The records must be filled before the listener is told, as it may ask about subscriptions
// straight away. The two steps after that refresh what the prefs remember.
void PurchaseService::OnInitialized(vendors::IStoreController& controller, vendors::IStoreExtensions& extensions) {
  PurchaseState& state = *m_state;
  state.storeController = &controller;
  state.extensionProvider = &extensions;
  if (!state.subscriptionInfos) state.subscriptionInfos.emplace();
  for (const vendors::Product& product : controller.products()) {
    if (product.availableToPurchase && product.type == vendors::ProductType::Subscription) AddSubscriptionInfo(product);
    LogInfo("[{0}]: Initialized product with id: {1} and store specific id: {2}", "IStoreController",
            product.definitionId, product.storeSpecificId);
  }
  if (!controller.products().empty()) {
    // The first product's currency stands for the whole catalogue; with no products, the stored
    // code is left as it was.
    container().Resolve<DevicePrefsUtility>().SetUserISOCurrencyCode(
        controller.products().front().metadata.isoCurrencyCode);
  }
  if (m_listener) m_listener->OnPurchaseServiceInitialized();
  // Must come before the next line: it writes the pref of a subscription now held, which the
  // search then finds. While it runs, IsSubscribed still compares against the persisted id from
  // before.
  VerifyAlreadySubscriptionPurchasedPersistence();
  state.subscriptionPersisted = GetSubscriptionFromPersistence();
}

void PurchaseService::OnInitializeFailed(vendors::InitializationFailureReason reason, const std::string& message) {
  LogWarning("[{0}] Failed to initialize vessa iap. Error: {1} ({2})", "OnInitializeFailed", vendors::ToText(reason),
             message);
  // Whoever waits for the store must hear that it will not come.
  if (m_listener) m_listener->OnPurchaseServiceInitializeFailed(reason);
}

vendors::PurchaseProcessingResult PurchaseService::ProcessPurchase(const vendors::Product& product) {
  // A purchase confirmed before the game died, and delivered again because the store never heard: it was granted.
  const std::string orderId = GetProductOrderID(product);
  const auto confirmed = ConfirmedOrders();
  // A purchase without an order id cannot be recognised as a repeat and always goes on to the
  // listener.
  if (!orderId.empty() && std::ranges::find(confirmed, orderId) != confirmed.end()) {
    LogInfo("[{0}]: Order {1} of {2} was confirmed already", "ProcessPurchase", orderId, product.definitionId);
    // Closes the transaction without telling the listener, so nothing is granted a second time.
    // The result is still Pending because the explicit call does the confirming.
    if (m_state->storeController) m_state->storeController->ConfirmPendingPurchase(product);
    return vendors::PurchaseProcessingResult::Pending;
  }
  // Pending: the transaction stays open in the store until the back end has accepted its receipt.
  if (m_listener) m_listener->SendPurchaseReceipt(product, product.receipt);
  return vendors::PurchaseProcessingResult::Pending;
}

void PurchaseService::OnPurchaseFailed(const vendors::Product& product, vendors::PurchaseFailureReason reason,
                                       const std::string& message) {
  LogInfo("[{0}]: purchase fail. Product: {1} - Reason: {2} ({3})", "OnPurchaseFailed", product.definitionId,
          vendors::ToText(reason), message);
  if (m_listener) m_listener->OnPurchaseFailed(product.definitionId, reason);
}

void PurchaseService::OnPurchaseDeferred(const vendors::Product& product) {
  LogInfo("[{0}]: purchase deferred. Product: {1}", "OnPurchaseDeferred", product.definitionId);
  if (m_listener) m_listener->OnPurchaseDeferred(product);
}

// The id may be a game id or a store id. onFail covers only a product that is missing or not for
// sale; a refusal by the store later arrives through OnPurchaseFailed.
void PurchaseService::InitiatePurchase(const std::string& id, std::function<void(bool)> onFail) {
  if (!isInitialized()) return LogWarning(kNotInitialized, "InitiatePurchase");
  const vendors::Product* product = GetProduct(id);
  if (!product || !product->availableToPurchase) {
    LogWarning(kNotAvailable, "InitiatePurchase");
    if (onFail) onFail(false);
    return;
  }
  m_state->storeController->InitiatePurchase(*product);
}

// Call this once the reward has been granted. It updates the subscription's record, remembers the
// order, tells the store and finally tells the listener.
void PurchaseService::ConfirmPendingPurchase(const std::string& id) {
  if (!isInitialized()) return LogWarning(kNotInitialized, "ConfirmPendingPurchase");
  vendors::IStoreController& controller = *m_state->storeController;
  // Looks the id up as the store knows it, without the map from game ids that GetProduct uses.
  const vendors::Product* product = controller.WithId(id);
  if (!product || !product->availableToPurchase) return LogWarning(kNotAvailable, "ConfirmPendingPurchase");
  if (product->type == vendors::ProductType::Subscription) AddSubscriptionInfo(*product);
  // Must precede the store's confirmation. If the game dies between the two, the store delivers
  // the purchase again and ProcessPurchase finds its order here; the other way round, nothing
  // would mark the order as granted.
  RememberConfirmed(GetProductOrderID(*product));
  controller.ConfirmPendingPurchase(*product);
  if (m_listener) m_listener->OnConfirmPendingPurchase(id);
}

void PurchaseService::RestorePurchases(std::function<void(bool success, std::string message)> callback) {
  if (!isInitialized()) return LogWarning(kNotInitialized, "RestorePurchases");
  // The Apple stores restore on the phone and on the desktop alike; of the Android stores, only Google Play does.
  const std::string_view platform = m_store->platform();
  // Everything else is answered with false at once, and platforms other than Android also log a
  // warning.
  if (platform == "iphone" || platform == "macos" || (platform == "android" && m_store->storeName() == "GooglePlay")) {
    m_state->extensionProvider->RestoreTransactions(std::move(callback));
  } else if (platform == "android") {
    callback(false, "");
  } else {
    callback(false, "");
    LogWarning("RestorePurchases FAIL! Not supported on this platform");
  }
}

bool PurchaseService::isInitialized() const { return m_state->isInitialized(); }

// Gives null before initialisation and for an unknown id. The pointer comes from the store's
// controller and is not owned by the caller.
const vendors::Product* PurchaseService::GetProduct(std::string_view productId) const {
  if (!isInitialized()) {
    LogWarning(kNotInitialized, "GetProduct");
    return nullptr;
  }
  const std::string* storeId = m_state->productIDsAddedToBuilder.Find(productId);
  // An id that is not in the map is tried as a store id, so callers can pass either kind.
  return m_state->storeController->WithId(storeId ? std::string_view(*storeId) : productId);
}

// Walks the map from store id back to game id and takes the first match. An id that nothing maps
// to comes back unchanged.
std::string PurchaseService::GetBaseProductID(std::string_view storeId) const {
  for (const auto& [gameId, mapped] : m_state->productIDsAddedToBuilder)
    if (mapped == storeId) return gameId;
  return std::string(storeId);
}

// Takes two steps: there must be some evidence, a receipt or the id remembered in the prefs, and
// then the subscription's record must say that it runs. Evidence alone is not enough.
bool PurchaseService::IsSubscribed(std::string_view productId) const {
  const vendors::Product* product = GetProduct(productId);
  if (!product) return false;
  const auto& persisted = m_state->subscriptionPersisted;
  const bool isPersisted = persisted && *persisted == product->definitionId;
  if (!isPersisted && !product->hasReceipt()) return false;
  // Shown on the console like an error, but not counted as one: every check of a member's adverts passes here, and an
  // error line is a fault to the driver and the plays.
  LogWarning("Has Receipt: {0}; Has subscription persistence: {1}; Product id: {2}", product->hasReceipt(),
             persisted.value_or(""), productId);
  const vendors::SubscriptionInfo* info = GetSubscriptionInfo(product->definitionId);
  if (!info) return false;
  using enum vendors::SubscriptionInfo::Answer;
  // The two answers are weighed differently: cancellation counts only when it is a clear Yes,
  // while being subscribed needs a clear Yes.
  return info->isCancelled != Yes && info->isSubscribed == Yes;
}

// The product argument may be null when only the answer matters; otherwise it is null on return
// unless one is found.
bool PurchaseService::HasSubscriptionSubscribed(const vendors::Product** product) const {
  if (product) *product = nullptr;
  if (!m_state->subscriptionInfos) return false;
  // One with a receipt first: after an upgrade the subscription replaced is still remembered by the save, and would
  // otherwise count as the one held.
  for (const bool withReceipt : {true, false}) {
    for (const auto& [storeId, info] : *m_state->subscriptionInfos) {
      const vendors::Product* found = GetProduct(storeId);
      // The receipt is compared with the current pass, so each product is examined in one pass
      // only. With a remembered A and a receipt for B, the first pass skips A and returns B, even
      // if A comes first in the records.
      if (!found || found->hasReceipt() != withReceipt || !IsSubscribed(storeId)) continue;
      if (product) *product = found;
      return true;
    }
  }
  return false;
}

// Expects a store id; a game id has to go through TryGetSubscriptionInfo, which translates it
// first.
const vendors::SubscriptionInfo* PurchaseService::GetSubscriptionInfo(std::string_view storeProductId) const {
  return m_state->subscriptionInfos ? m_state->subscriptionInfos->Find(storeProductId) : nullptr;
}

bool PurchaseService::TryGetSubscriptionInfo(std::string_view productId, const vendors::SubscriptionInfo** info) const {
  *info = nullptr;
  if (!m_state->subscriptionInfos) return false;
  const vendors::Product* product = GetProduct(productId);
  if (!product) return false;
  *info = GetSubscriptionInfo(product->definitionId);
  return *info != nullptr;
}

// Null before Setup and after Release. The map belongs to the shared state, so do not keep the
// pointer across either.
const OrderedMap<std::string, vendors::SubscriptionInfo>* PurchaseService::subscriptionInfos() const {
  return m_state->subscriptionInfos ? &*m_state->subscriptionInfos : nullptr;
}

// A dash stands in for the price while the product cannot be found, so labels always have
// something to show.
std::string PurchaseService::GetProductLocalizedPrice(std::string_view productId) const {
  const vendors::Product* product = GetProduct(productId);
  return product ? product->metadata.localizedPriceString : "-";
}

double PurchaseService::GetProductPrice(std::string_view productId) const {
  const vendors::Product* product = GetProduct(productId);
  return product ? product->metadata.localizedPrice : 0;
}

// Prefers the order id inside the receipt and falls back to the transaction id. ProcessPurchase
// and RememberConfirmed both depend on this same choice to recognise an order.
std::string PurchaseService::GetProductOrderID(const vendors::Product& product) const {
  std::string orderId = product.hasReceipt() ? GetOrderIDFromReceipt(product.receipt) : "";
  return orderId.empty() ? product.transactionId : orderId;
}

// Searches the raw text instead of parsing it. The order id sits in JSON nested as text, so its
// closing quote is escaped and the backslash marks the end: from orderId\":\"GPA.12-34\", it takes
// GPA.12-34. A receipt without that form yields no id.
std::string PurchaseService::GetOrderIDFromReceipt(std::string_view receipt) {
  const auto key = receipt.find("orderId");
  if (key == std::string_view::npos) return "";
  const auto start = receipt.find("GPA.", key);
  if (start == std::string_view::npos) return "";
  const auto end = receipt.find('\\', start);
  if (end == std::string_view::npos) return "";
  return std::string(receipt.substr(start, end - start));
}

std::string PurchaseService::GetPlatform() const {
  const std::string_view platform = m_store->platform();
  return platform == "iphone" || platform == "android" ? std::string(platform) : "";
}

// Tells whether the receipt holds enough for the store's controller to read a subscription from
// it. AddSubscriptionInfo asks this first and otherwise builds the record from the product id
// alone.
bool PurchaseService::IsAvailableForSubscriptionManager(std::string_view receipt) {
  const auto decoded = ParseObject(receipt);
  if (!decoded) return false;
  const std::string* payload = TextMember(*decoded, "Payload");
  const std::string* store = TextMember(*decoded, "Store");
  if (!payload || !store) return false;
  if (*store == "GooglePlay") {
    // A Google Play receipt is nested: the payload is JSON text whose "json" member is JSON text
    // again, so each layer is parsed in turn and a failure at any of them gives false.
    const auto outer = ParseObject(*payload);
    const std::string* json = outer ? TextMember(*outer, "json") : nullptr;
    if (!json) return false;
    const auto purchase = ParseObject(*json);
    if (!purchase) return false;
    const std::string* developerPayload = TextMember(*purchase, "developerPayload");
    // No developer payload at all is fine. One that is present must be text holding an object, or
    // the receipt is turned down.
    if (!purchase->Find("developerPayload")) return true;
    const auto flags = developerPayload ? ParseObject(*developerPayload) : std::nullopt;
    if (!flags) return false;
    // Only the presence of both members counts, not their values.
    return flags->Find("is_free_trial") && flags->Find("has_introductory_price_trial");
  }
  return *store == "AppleAppStore" || *store == "MacAppStore";
}

// The subscription held comes first; without one, the id of the current offer is used. The
// first-time reward thus follows what the player has, or else what is on offer.
std::string PurchaseService::GetCurrentSubscriptionId() const {
  const vendors::Product* held = nullptr;
  if (HasSubscriptionSubscribed(&held) && held) return held->definitionId;
  return GetCurrentOfferSubscriptionId(&*m_settings);
}

std::shared_ptr<cranwork::Reward> PurchaseService::GetFirstTimeSubscriberReward() const {
  // The id becomes part of the setting's name: for "vip" it reads first_time_vip_reward. Without
  // such a setting there is no reward, and null is returned.
  const std::string rewardId = m_settings->Get(Format("first_time_{0}_reward", GetCurrentSubscriptionId()), "");
  return rewardId.empty() ? nullptr : m_rewardManager->GetReward(rewardId);
}

bool PurchaseService::TryGetFirstTimeSubscriberReward(std::shared_ptr<cranwork::Reward>* reward) const {
  *reward = GetFirstTimeSubscriberReward();
  return *reward != nullptr;
}

// Looks at the prefs and not at what is held now, so a subscription that has lapsed still counts.
// Without any records the answer is true.
bool PurchaseService::IsFirstTimeSubscriber() const {
  if (!m_state->subscriptionInfos) return true;
  for (const auto& [storeId, info] : *m_state->subscriptionInfos)
    if (m_prefs->Get(storeId, 0) > 0) return false;
  return true;
}

// Notes the debt while the player still counts as a first-time subscriber. Once a subscription's
// pref is above 0 this does nothing, so it has to be called before that.
void PurchaseService::PromiseFirstTimeSubscriberReward() {
  if (IsFirstTimeSubscriber() && GetFirstTimeSubscriberReward()) {
    m_prefs->Set(kFirstTimeRewardOwedKey, GetCurrentSubscriptionId());
  }
}

void PurchaseService::TryGiveFirstTimeSubscriberReward() {
  const bool owed = !m_prefs->Get(kFirstTimeRewardOwedKey, std::string()).empty();
  // A noted debt is honoured even after the subscription's own pref has been set, when the
  // first-time test alone would refuse.
  if (!owed && !IsFirstTimeSubscriber()) return;
  if (const auto reward = GetFirstTimeSubscriberReward()) GiveFirstTimeSubscriberReward(*reward);
  // Written with the reward, so that it is given once.
  if (owed) m_prefs->Set(kFirstTimeRewardOwedKey, "", /*forceSerialize=*/true);
}

// Adds each currency to the player's balance, shows it flying and reports it to analytics. The
// first VIP collector found is where the explosions start and the source that analytics sees.
void PurchaseService::GiveFirstTimeSubscriberReward(cranwork::Reward& reward) {
  const CollectorPanel* vipPanel = nullptr;
  std::string vipId;
  for (const auto& [id, panel] : m_generatorPanels->CollectorPanels) {
    if (const CollectorPanel* found = panel.get(); found && found->IsVip()) {
      vipPanel = found;
      vipId = id;
      break;
    }
  }
  for (const cranwork::CurrencyAmount& amount : reward.CalculateRewards(0)) {
    m_currencyManager->AddCurrencyAmount(amount.currencyId, amount.currencyAmount);
    // Without a VIP panel the amounts fly from the screen's corner, as other store grants do.
    if (vipPanel) {
      m_explosions->DoCurrencyExplosion(amount.currencyId, vipPanel->node(), amount.currencyAmount);
    } else {
      m_explosions->DoCurrencyExplosion(amount.currencyId, Vec2{0, 0}, amount.currencyAmount);
    }
    m_signalBus->Fire(OnAnalyticsSourceSignal{
        {amount.currencyId, static_cast<float>(amount.currencyAmount), AnalyticsItemType::Collector, vipId}});
  }
}

// Uses the offer's id even when another subscription is held, unlike GetCurrentSubscriptionId.
std::string PurchaseService::GetCurrentOfferSubscriptionPeriodI18NKey() const {
  return Format(BUTTON_UNSUBSCRIBED_KEY, GetCurrentOfferSubscriptionId(&*m_settings));
}

// The orders are stored as a JSON list in a single pref, oldest first. Text that does not parse
// counts as no orders.
std::vector<std::string> PurchaseService::ConfirmedOrders() const {
  return m_prefs->Get(kConfirmedOrdersKey, [](const std::optional<std::string>& text) {
    const auto json = Json::TryParse(text.value_or(""));
    return json ? FromJson<std::vector<std::string>>(*json) : std::vector<std::string>();
  });
}

void PurchaseService::RememberConfirmed(const std::string& orderId) {
  if (orderId.empty()) return;
  auto orders = ConfirmedOrders();
  if (std::ranges::find(orders, orderId) != orders.end()) return;
  orders.push_back(orderId);
  // Drops from the front, so the oldest orders go first: one order over the limit removes exactly
  // one.
  if (orders.size() > kConfirmedOrdersKept) orders.erase(orders.begin(), orders.end() - kConfirmedOrdersKept);
  // On disk at once, with the reward that the caller has just granted, before the store can hear of it.
  m_prefs->Set(kConfirmedOrdersKey, ToJson(orders).Dump(), /*forceSerialize=*/true);
}

// Adds the product's record or replaces the one it had, so a purchase refreshes what
// initialisation stored. Other product types are ignored, as is a call while no records exist.
void PurchaseService::AddSubscriptionInfo(const vendors::Product& product) {
  if (product.type != vendors::ProductType::Subscription || !m_state->subscriptionInfos) return;
  auto info = product.hasReceipt() && IsAvailableForSubscriptionManager(product.receipt)
                  ? m_state->storeController->GetSubscriptionInfo(product)
                  : vendors::SubscriptionInfo::FromProductId(product.definitionId);
  (*m_state->subscriptionInfos)[product.definitionId] = std::move(info);
}

void PurchaseService::VerifyAlreadySubscriptionPurchasedPersistence() {
  const vendors::Product* held = nullptr;
  if (!HasSubscriptionSubscribed(&held) || !held) return;
  // Keeps a count that is already positive; a missing or zero one becomes 1, after which
  // IsFirstTimeSubscriber says no.
  if (m_prefs->Get(held->definitionId, 0) <= 0) m_prefs->Set(held->definitionId, 1);
}

// Returns the store id of the first subscription that has a pref under its store id or its game
// id, whatever the value. The result is always a store id, because IsSubscribed compares it with
// definitionId.
std::string PurchaseService::GetSubscriptionFromPersistence() const {
  if (m_state->subscriptionInfos) {
    for (const auto& [storeId, info] : *m_state->subscriptionInfos) {
      const std::string gameId = GetBaseProductID(storeId);
      if (m_prefs->Has(storeId)) {
        LogInfo("Found product id: " + storeId + " in the Prefs Manager persistence");
        return storeId;
      }
      if (m_prefs->Has(gameId)) {
        LogInfo("Found base id: " + gameId + " in the Prefs Manager persistence");
        return storeId;
      }
    }
  }
  LogInfo("Didn't find any subscription in the persistence");
  return kNotSubscribed;
}

void AddPurchaseComponents(ComponentRegistry& types) {
  types.Add<vendors::PurchaseSheet, IDFARequester, IDFAManager>();
}

void AddPurchaseRecords(RecordRegistry& types) { types.Add<IAPProductData>(); }

// Binds to the application's container what outlives a single scene: the purchase state, the store
// and the tracking authorisation. InstallPurchases binds the service itself per scene, so a new
// service finds the id map of the one before it.
void InstallPlatformStore(Container& application) {
  application.Bind<PurchaseState>();
  application
      .BindFrom<vendors::LocalPurchasingStore>([](Container& container) {
        Application& app = container.app();
        auto listing = LoadResource<PlatformStoreListing>(app, "PlatformStoreListing");
        return std::make_shared<vendors::LocalPurchasingStore>(app, std::move(listing.products));
      })
      .As<vendors::IPurchasingStore>();
  application
      .BindFrom<vendors::LocalTrackingAuthorization>([](Container& container) {
        return std::make_shared<vendors::LocalTrackingAuthorization>(container.app(),
                                                                     container.app().device().dataFolder());
      })
      .As<vendors::ITrackingAuthorization>();
}

void InstallPurchases(Container& scene) {
  scene.Bind<PurchaseService>();
  scene.Bind<PurchaseRestorer>().As<IPurchaseRestorer>();
}

}  // namespace qf::game
