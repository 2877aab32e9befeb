#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/store/purchase_presenter.h"
#include "game/store/purchase_service.h"
#include "game/store/store_catalogue.h"
#include "game/store/store_item.h"
#include "game/store/store_offers.h"
#include "game/ui/cards/card_view.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class TimerTrunk;
}  // namespace qf::cranwork

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class AnalyticsExtensions;
class I18N;
class IStore;
class PrefsManager;
class SaveGameListener;
class SettingsManager;
class SubscriptionProduct;
class SubscriptionPurchaseListener;

enum class SubscriptionProductsLoadStatus { NotLoaded, Loaded, Failed };

/// An in-app purchase that has been started and not yet settled. Kept in the save.
struct PendingPurchaseData {
  std::string ItemID;
  /// None until the shop has reported the purchase.
  std::optional<std::string> OrderID;
  /// The game's in-app product.
  std::string ProductID;

  void Describe(Fields& f);
};

/// The store of the current stage: what it sells, and its purchases.
class IStoreManager {
 public:
  virtual ~IStoreManager() = default;

  [[nodiscard]] virtual const std::shared_ptr<IStore>& ActiveStore() const = 0;
  /// None where the store has no timed trunk.
  [[nodiscard]] virtual const std::shared_ptr<cranwork::TimerTrunk>& TimedReward() const = 0;
  /// Without the subscriptions, in a fixed order: soft-currency packs, hard-currency bundles, time skips, card slots,
  /// trunks, the timed trunk, special offers, piggy-bank levels.
  [[nodiscard]] virtual const std::vector<std::shared_ptr<StoreItem>>& StoreItems() const = 0;
  [[nodiscard]] virtual const OfferCollection& Offers() const = 0;
  /// None without a piggy bank.
  [[nodiscard]] virtual const std::shared_ptr<IPiggyBankManager>& PiggyBankManager() const = 0;
  /// Moves the subscription held to the one on offer; the game reloads once the store has moved it.
  virtual void UpgradeSubscription() = 0;
  /// Sells that subscription on the shop's own sheet, with the first-time reward on success. Nothing for a player
  /// who holds it.
  virtual void OfferSubscription(const std::string& subscriptionId) = 0;
  /// A catalogue item's id, or a subscription's store product id.
  [[nodiscard]] virtual bool HasProduct(std::string_view id) const = 0;
  /// A catalogue item, or a subscription by its game or store product id; none otherwise.
  [[nodiscard]] virtual std::shared_ptr<StoreItem> GetProduct(std::string_view id) const = 0;
  [[nodiscard]] virtual SubscriptionProductsLoadStatus subscriptionProductsLoadStatus() const = 0;
  /// `onDone` learns whether it was bought. Pass `hasProcessingScreen` for in-app items only: the screen blocks the
  /// player until the purchase is settled.
  virtual void BuyProduct(std::string_view productId, std::function<void(bool bought)> onDone = {},
                          bool hasProcessingScreen = false) = 0;
  virtual void BuyProduct(const std::shared_ptr<StoreItem>& item, std::function<void(bool bought)> onDone = {},
                          bool hasProcessingScreen = false) = 0;
};

/// Bound in the container of "Game", and built when first asked for.
class StoreManager final : public Injectable,
                           public IStoreManager,
                           public IPurchaseServiceListener,
                           public ISoftCurrencyBundles,
                           public IDisposable {
 public:
  static constexpr std::string_view PIGGY_BANK_STORE_ITEM_ID_FORMAT = "piggy_bank_level_{0}";
  static constexpr std::string_view PURCHASE_IN_PROCESS_PREFS_KEY = "purchase_in_process";
  static constexpr std::string_view PENDING_PURCHASE_PREFS_KEY = "pending_purchases";
  static constexpr int TOTAL_SEND_PURCHASE_RECEIPT_ATTEMPTS = 3;

  explicit StoreManager(Container& container);
  ~StoreManager() override;

  [[nodiscard]] const std::shared_ptr<IStore>& ActiveStore() const override { return m_catalogue.store(); }
  [[nodiscard]] const std::shared_ptr<cranwork::TimerTrunk>& TimedReward() const override {
    return m_catalogue.timedReward();
  }
  [[nodiscard]] const std::vector<std::shared_ptr<StoreItem>>& StoreItems() const override {
    return m_catalogue.items();
  }
  [[nodiscard]] const OfferCollection& Offers() const override { return m_catalogue.offers(); }
  [[nodiscard]] const std::shared_ptr<IPiggyBankManager>& PiggyBankManager() const override {
    return m_catalogue.piggyBankManager();
  }
  void UpgradeSubscription() override;
  [[nodiscard]] bool HasProduct(std::string_view id) const override;
  [[nodiscard]] std::shared_ptr<StoreItem> GetProduct(std::string_view id) const override;
  [[nodiscard]] SubscriptionProductsLoadStatus subscriptionProductsLoadStatus() const override {
    return m_subscriptionProductsLoadStatus;
  }
  void BuyProduct(std::string_view productId, std::function<void(bool bought)> onDone = {},
                  bool hasProcessingScreen = false) override;
  void BuyProduct(const std::shared_ptr<StoreItem>& item, std::function<void(bool bought)> onDone = {},
                  bool hasProcessingScreen = false) override;

  [[nodiscard]] const std::vector<std::shared_ptr<SubscriptionProduct>>& subscriptionProducts() const {
    return m_subscriptionProducts;
  }
  [[nodiscard]] const std::vector<PendingPurchaseData>& pendingPurchases() const { return m_pendingPurchases; }

  void OnPurchaseServiceInitialized() override;
  void OnPurchaseServiceInitializeFailed(vendors::InitializationFailureReason reason) override;
  void SendPurchaseReceipt(const vendors::Product& product, const std::string& receipt) override;
  void OnConfirmPendingPurchase(const std::string& productId) override;
  void OnPurchaseFailed(const std::string& productId, vendors::PurchaseFailureReason reason) override;
  void OnPurchaseDeferred(const vendors::Product& product) override;

  [[nodiscard]] std::optional<std::string> FirstSoftBundleResource() const override;

  [[nodiscard]] std::optional<std::string> HeldProductId() const;
  [[nodiscard]] std::optional<bool> IsSubscribed(std::string_view subscriptionId) const;
  void OfferSubscription(const std::string& subscriptionId) override;

  void Dispose() override;

 private:
  /// False when the in-app item cannot be bought now, after calling `onDone` with false.
  bool AddPendingProduct(const StoreItem& item, const std::function<void(bool)>& onDone);
  /// Records the item that sells the shop's product; false when there is none or it cannot be bought now.
  bool AddPendingProduct(const vendors::Product& product);
  /// The purchase of an item already recorded: the shop's refusal drops its record.
  void StartPurchase(const std::shared_ptr<StoreItem>& item, std::function<void(bool bought)> onDone);
  /// Forgets an unsent purchase of the item that the shop refused.
  void DropPendingPurchase(const std::string& itemId);
  [[nodiscard]] bool IsRecordOf(const PendingPurchaseData& record, const vendors::Product& product) const;
  /// By order, then by the product of a record that no order has claimed yet.
  PendingPurchaseData* FindRecord(const vendors::Product& product, const std::string& orderId);
  /// The record that the product's current order has claimed, or the end of the list.
  std::vector<PendingPurchaseData>::iterator RecordOfOrder(const vendors::Product& product);
  void SendPurchaseReceipt(const vendors::Product& product);
  void OnSendPurchaseReceiptSuccess(const vendors::Product& product, double value);
  /// `refused` when the back end answered that it will not take the receipt; otherwise the receipt may never have
  /// reached it.
  void OnSendPurchaseReceiptFailure(const vendors::Product& product, const std::string& errorMessage, bool refused);
  /// Gives up on a receipt that the back end would not take: no reward, and the shop's transaction is closed.
  void CloseUnrewarded(const vendors::Product& product);
  /// Gives up for now on a receipt that the back end never answered: the purchase stays pending, and the shop
  /// delivers it again at its next start.
  void LeavePending();
  void SetItemInProcess(std::string itemId);
  void SavePendingPurchases();

  Injected<PurchaseService> m_purchaseService{this};
  Injected<SaveGameListener> m_saveGameListener{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<I18N> m_i18N{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<veltrane::VeltraneSDK> m_backEnd{this};
  Injected<SubscriptionPurchaseListener> m_subscriptionListener{this};
  StoreCatalogue m_catalogue{container()};
  PurchasePresenter m_presenter{container()};

  std::vector<PendingPurchaseData> m_pendingPurchases;
  std::vector<std::shared_ptr<SubscriptionProduct>> m_subscriptionProducts;
  int m_sendPurchaseReceiptAttempts = 0;
  std::string m_storeItemInProcess;
  SubscriptionProductsLoadStatus m_subscriptionProductsLoadStatus = SubscriptionProductsLoadStatus::NotLoaded;
  bool m_released = false;
  Lifetime m_lifetime;
};

}  // namespace qf::game
