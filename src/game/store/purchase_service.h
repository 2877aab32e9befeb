#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/value_records.h"
#include "engine/inject/injected.h"
#include "engine/scene/component.h"
#include "game/world/vip_collector.h"  // OnSubscriptionChangedSignal
#include "vendors/purchases.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class CurrencyManager;
class Reward;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class PrefsManager;
class SettingsManager;
class UIExplosionService;
struct GeneratorPanelManager;

/// An in-app product: the game's id, and the ids under which the platforms' stores sell it.
class IIAPProduct {
 public:
  virtual ~IIAPProduct() = default;

  /// The id that store items, offers and piggy-bank levels name.
  [[nodiscard]] virtual const std::string& Id() const = 0;
  [[nodiscard]] virtual const std::string& GoogleId() const = 0;
  [[nodiscard]] virtual const std::string& AppleId() const = 0;
  [[nodiscard]] virtual vendors::ProductType ProductType() const = 0;
};

class IIAPProductData : public virtual cranwork::IStaticData, public virtual IIAPProduct {};

/// The record of an in-app product.
class IAPProductData final : public cranwork::StaticData, public IIAPProductData {
 public:
  [[nodiscard]] const std::string& Id() const override { return _id; }
  [[nodiscard]] const std::string& GoogleId() const override { return _googleId; }
  [[nodiscard]] const std::string& AppleId() const override { return _appleId; }
  /// "subscription", "nonconsumable", and consumable for any other text.
  [[nodiscard]] vendors::ProductType ProductType() const override;
  /// In US cents.
  [[nodiscard]] std::int32_t Cost() const { return _cost; }

  void Describe(Fields& f) override;

  std::int32_t _cost = 0;
  std::string _googleId;
  std::string _appleId;
  std::string _productType;
};

/// What the purchase service tells the store.
class IPurchaseServiceListener {
 public:
  virtual ~IPurchaseServiceListener() = default;

  /// The store is ready and the subscriptions are known.
  virtual void OnPurchaseServiceInitialized() = 0;
  /// The store could not be reached: nothing can be bought in this scene.
  virtual void OnPurchaseServiceInitializeFailed(vendors::InitializationFailureReason reason) = 0;
  /// A product was bought. Send its receipt to the back end, and then call `ConfirmPendingPurchase`.
  virtual void SendPurchaseReceipt(const vendors::Product& product, const std::string& receipt) = 0;
  /// The transaction of that store product id is closed.
  virtual void OnConfirmPendingPurchase(const std::string& productId) = 0;
  /// With the store product id.
  virtual void OnPurchaseFailed(const std::string& productId, vendors::PurchaseFailureReason reason) = 0;
  virtual void OnPurchaseDeferred(const vendors::Product& product) = 0;
};

/// Sent by `StoreManager`.
struct OnProductPurchaseSuccessSignal {
  vendors::Product product;
  /// The purchase value of the back end's answer, truncated.
  std::int32_t dollarCost = 0;
  /// The item's in-app reward; may be none.
  std::shared_ptr<cranwork::Reward> iapReward;
  /// The reward's amounts, or none without a reward.
  std::vector<cranwork::CurrencyAmount> rewards;
};

/// Sent by `StoreManager`.
struct OnProductPurchaseFailedSignal {
  std::string productId;
  vendors::PurchaseFailureReason reason = vendors::PurchaseFailureReason::Unknown;
};

/// Sent by `StoreManager`.
struct OnSendPurchaseReceiptFailedSignal {
  std::string productId;
  std::string errorMessage;
};

/// What outlives a scene: the initialised store, which game id was registered under which store id, and the
/// subscription that the save records. The application's container holds it.
struct PurchaseState {
  vendors::IStoreController* storeController = nullptr;
  vendors::IStoreExtensions* extensionProvider = nullptr;
  /// Game product id to store product id, in the order first registered. Never cleared.
  OrderedMap<std::string, std::string> productIDsAddedToBuilder;
  /// Store product id to its subscription, in the order first recorded. None once released.
  std::optional<OrderedMap<std::string, vendors::SubscriptionInfo>> subscriptionInfos;
  /// The store product id of the subscription that the save records, or "not_subscribed"; none until the first
  /// initialisation has ended.
  std::optional<std::string> subscriptionPersisted;

  [[nodiscard]] bool isInitialized() const { return storeController != nullptr && extensionProvider != nullptr; }
};

/// The game's only contact with the platform's store: registers the products, starts purchases, hands every bought
/// product to its listener, closes transactions once the back end has accepted them, and answers every question
/// about subscriptions.
///
///     m_purchaseService->Setup(products, *this);
///     m_purchaseService->InitiatePurchase(item.productId, [](bool) { ... });
class PurchaseService final : public Injectable, private vendors::IStoreListener {
 public:
  static constexpr const char* kNotSubscribed = "not_subscribed";
  static constexpr const char* BUTTON_UNSUBSCRIBED_KEY = "screen.subscription.{0}.unsubscribed.button";
  /// In-save prefs: the order ids of the latest transactions that were confirmed, as a JSON array.
  static constexpr const char* kConfirmedOrdersKey = "confirmed_purchase_orders";
  static constexpr std::size_t kConfirmedOrdersKept = 20;
  /// In-save prefs: the store product id of a first subscription whose reward has not been given yet.
  static constexpr const char* kFirstTimeRewardOwedKey = "first_time_subscriber_reward_owed";

  explicit PurchaseService(Container& container);
  ~PurchaseService() override;

  /// Registers the products and initialises the store; the listener hears the answer.
  void Setup(std::span<const std::shared_ptr<const IIAPProduct>> products, IPurchaseServiceListener& listener);
  /// Forgets the store and the subscriptions; the listener hears nothing more.
  void Release();

  /// With a game or store product id. `onFail` hears false when the product is unknown or not for sale.
  void InitiatePurchase(const std::string& id, std::function<void(bool)> onFail = {});
  /// With a store product id, once what was bought is granted. The order is remembered in the save at once, so that
  /// the store delivering it again, after the game died before the store heard, grants nothing.
  void ConfirmPendingPurchase(const std::string& id);
  /// Not called before the store is initialised.
  void RestorePurchases(std::function<void(bool success, std::string message)> callback);

  [[nodiscard]] bool isInitialized() const;
  /// With a game or store product id; none before initialisation or for an unknown product.
  [[nodiscard]] const vendors::Product* GetProduct(std::string_view productId) const;
  /// The game id registered under that store id, or the argument.
  [[nodiscard]] std::string GetBaseProductID(std::string_view storeId) const;
  [[nodiscard]] bool IsSubscribed(std::string_view productId) const;
  /// The first subscription, in the order recorded, that is held.
  [[nodiscard]] bool HasSubscriptionSubscribed(const vendors::Product** product = nullptr) const;
  [[nodiscard]] const vendors::SubscriptionInfo* GetSubscriptionInfo(std::string_view storeProductId) const;
  [[nodiscard]] bool TryGetSubscriptionInfo(std::string_view productId, const vendors::SubscriptionInfo** info) const;
  /// The subscriptions recorded at the last initialisation, by store product id; none once released.
  [[nodiscard]] const OrderedMap<std::string, vendors::SubscriptionInfo>* subscriptionInfos() const;
  /// "-" for an unknown product.
  [[nodiscard]] std::string GetProductLocalizedPrice(std::string_view productId) const;
  [[nodiscard]] double GetProductPrice(std::string_view productId) const;
  [[nodiscard]] std::string GetProductOrderID(const vendors::Product& product) const;
  [[nodiscard]] static std::string GetOrderIDFromReceipt(std::string_view receipt);
  /// "android", "iphone", or empty.
  [[nodiscard]] std::string GetPlatform() const;
  [[nodiscard]] static bool IsAvailableForSubscriptionManager(std::string_view receipt);

  /// The subscription held, or else the one on offer.
  [[nodiscard]] std::string GetCurrentSubscriptionId() const;
  [[nodiscard]] std::shared_ptr<cranwork::Reward> GetFirstTimeSubscriberReward() const;
  [[nodiscard]] bool TryGetFirstTimeSubscriberReward(std::shared_ptr<cranwork::Reward>* reward) const;
  [[nodiscard]] bool IsFirstTimeSubscriber() const;
  /// Before a first subscription is bought: its reward is owed in the save from then on, and given by the next
  /// `TryGiveFirstTimeSubscriberReward` even if the game died meanwhile and the purchase has been counted since.
  void PromiseFirstTimeSubscriberReward();
  /// In the success callback of a subscription, before its purchase count grows; or once it is accepted.
  void TryGiveFirstTimeSubscriberReward();
  /// The text of the offered subscription's button.
  [[nodiscard]] std::string GetCurrentOfferSubscriptionPeriodI18NKey() const;

 private:
  void OnInitialized(vendors::IStoreController& controller, vendors::IStoreExtensions& extensions) override;
  void OnInitializeFailed(vendors::InitializationFailureReason reason, const std::string& message) override;
  vendors::PurchaseProcessingResult ProcessPurchase(const vendors::Product& product) override;
  void OnPurchaseFailed(const vendors::Product& product, vendors::PurchaseFailureReason reason,
                        const std::string& message) override;
  void OnPurchaseDeferred(const vendors::Product& product) override;

  void AddSubscriptionInfo(const vendors::Product& product);
  void GiveFirstTimeSubscriberReward(cranwork::Reward& reward);
  void VerifyAlreadySubscriptionPurchasedPersistence();
  [[nodiscard]] std::string GetSubscriptionFromPersistence() const;
  [[nodiscard]] std::vector<std::string> ConfirmedOrders() const;
  void RememberConfirmed(const std::string& orderId);

  IPurchaseServiceListener* m_listener = nullptr;
  Injected<PurchaseState> m_state{this};
  Injected<vendors::IPurchasingStore> m_store{this};
  Injected<SettingsManager> m_settings{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<UIExplosionService> m_explosions{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<GeneratorPanelManager> m_generatorPanels{this};
};

/// The platform store's sheet, and the request to track for adverts.
void AddPurchaseComponents(ComponentRegistry& types);
void AddPurchaseRecords(RecordRegistry& types);
/// The platform's store, what the purchase service keeps across scenes, and the phone's question whether the game
/// may track the player for adverts.
void InstallPlatformStore(Container& application);
/// The purchase service of one scene, and the settings' restore row.
void InstallPurchases(Container& scene);

}  // namespace qf::game
