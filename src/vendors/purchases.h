#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "base/files.h"
#include "base/lifetime.h"
#include "base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

// The platform's in-app purchase service, as the game sees it.

namespace qf {
class Application;
class Button;
class Text;
}  // namespace qf

namespace qf::vendors {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

/// Why a purchase did not go through. The numbers are those that analytics and the back end see.
enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  ValidationFailure = 7,
  StoreNotConnected = 8,
  PurchaseMissing = 9,
  Unknown = 10,
};

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

[[nodiscard]] std::string_view ToText(PurchaseFailureReason reason);
[[nodiscard]] std::string_view ToText(InitializationFailureReason reason);

struct ProductDefinition {
  /// The id on the platform's store.
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
  std::string localizedTitle;
  /// Such as "$4.99".
  std::string localizedPriceString;
  double localizedPrice = 0;
  /// Such as "USD".
  std::string isoCurrencyCode;
  /// Subscriptions only, as ISO 8601 periods ("P1M"); empty when there is none.
  std::string subscriptionPeriod;
  std::string freeTrialPeriod;
  std::string introductoryPrice;
};

/// One registered product, as the store knows it.
struct Product {
  /// The id it was registered under.
  std::string definitionId;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = false;
  /// Empty unless it has been bought and the transaction is open, or it is a subscription still held.
  std::string receipt;
  std::string transactionId;
  ProductMetadata metadata;

  [[nodiscard]] bool hasReceipt() const { return !receipt.empty(); }
};

/// What the store knows of a subscription.
struct SubscriptionInfo {
  enum class Answer { Yes = 0, No = 1, Unsupported = 2 };

  /// For a product without a receipt to read: subscribed, not expired, the rest unknown.
  [[nodiscard]] static SubscriptionInfo FromProductId(std::string productId);

  std::string productId;
  Answer isSubscribed = Answer::Unsupported;
  Answer isExpired = Answer::Unsupported;
  Answer isCancelled = Answer::Unsupported;
  Answer isFreeTrial = Answer::Unsupported;
  Answer isAutoRenewing = Answer::Unsupported;
  Answer isIntroductoryPricePeriod = Answer::Unsupported;
  Millis purchaseDate = 0;
  Millis expireDate = 0;
  Millis cancelDate = 0;
  /// Until the expiry.
  Millis remainingTime = 0;
  /// As ISO 8601, "P1M".
  std::string subscriptionPeriod;
};

/// The products and purchases of an initialised store.
class IStoreController {
 public:
  virtual ~IStoreController() = default;

  /// In the order they were registered.
  [[nodiscard]] virtual const std::vector<Product>& products() const = 0;
  /// None for an id that was not registered.
  [[nodiscard]] virtual const Product* WithId(std::string_view definitionId) const = 0;
  /// Answered through the listener's `ProcessPurchase`, `OnPurchaseFailed` or `OnPurchaseDeferred`.
  virtual void InitiatePurchase(const Product& product) = 0;
  /// The store then treats the purchase as done and forgets its receipt (a subscription keeps it). Until the store has
  /// heard it, which may take a while, the transaction stays open.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
  /// Reads a subscription's receipt.
  [[nodiscard]] virtual SubscriptionInfo GetSubscriptionInfo(const Product& product) const = 0;
};

/// The platform's own calls beside the controller.
class IStoreExtensions {
 public:
  virtual ~IStoreExtensions() = default;
  /// Delivers again what the player holds; answers with success and a message.
  virtual void RestoreTransactions(std::function<void(bool, std::string)> onDone) = 0;
};

enum class PurchaseProcessingResult { Complete, Pending };

/// Hears the store. Every call arrives on the main thread, during a frame.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;

  virtual void OnInitialized(IStoreController& controller, IStoreExtensions& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  /// A product was bought; answering pending keeps the transaction open until it is confirmed.
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason, const std::string& message) = 0;
  virtual void OnPurchaseDeferred(const Product& product) = 0;
};

/// The platform's in-app purchase service.
class IPurchasingStore {
 public:
  virtual ~IPurchasingStore() = default;

  /// The name that receipts carry in "Store", such as "GooglePlay".
  [[nodiscard]] virtual std::string_view storeName() const = 0;
  /// The platform that the store runs on: "android", "iphone", "macos".
  [[nodiscard]] virtual std::string_view platform() const = 0;
  /// Answers the listener later. A new call replaces the listener, and registers the products that are not yet known.
  /// Open transactions are handed to `ProcessPurchase` again once initialised.
  virtual void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) = 0;
  /// Hears nothing more, when the listener is this one.
  virtual void RemoveListener(const IStoreListener& listener) = 0;
};

/// One product as the stand-in store sells it. A registered product that is not listed is not for sale.
struct StoreListing {
  /// The id on the store.
  std::string id;
  /// What the player reads on the store.
  std::string title;
  /// The price as shown, "$4.99".
  std::string price;
  double amount = 0;
  std::string currency = "USD";
  /// Subscriptions only: how long one lasts before it renews, as ISO 8601 ("P1W", "P1M").
  std::string period;

  void Describe(Fields& f);
};

/// The stand-in's record of one purchase.
struct StoreTransaction {
  std::string orderId;
  /// Also the transaction's id.
  std::string purchaseToken;
  std::string productId;
  Millis purchaseTime = 0;
  std::string receipt;

  void Describe(Fields& f);
};

/// The stand-in's record of a subscription that was bought.
struct StoreSubscription {
  std::string productId;
  std::string receipt;
  Millis purchaseTime = 0;
  Millis expiryTime = 0;
  /// When it was cancelled: it then runs to its expiry and does not renew. 0 while it renews.
  Millis cancelTime = 0;
  std::string period;

  void Describe(Fields& f);
};

class PurchaseSheet;

/// Stands in for the platform's store on a device that has none. A purchase shows a sheet over the game which says
/// that no money is charged, with buy and cancel. Its receipts are written like those of the Android store. The
/// transactions that are not yet confirmed, the subscriptions and their expiry, and every purchase ever made are kept
/// in the data folder, and an open transaction is delivered again by each initialisation. A subscription bought
/// replaces the one held.
///
/// Tests answer in the player's place, and make initialisation or purchases fail with any reason:
///
///     store.SetAnswer({.kind = LocalPurchasingStore::Answer::Kind::Fail,
///                      .reason = PurchaseFailureReason::PaymentDeclined});
class LocalPurchasingStore final : public IPurchasingStore, private IStoreController, private IStoreExtensions {
 public:
  static constexpr const char* kFileName = "platform_store.json";
  static constexpr const char* kSheetTemplate = "vendors/purchase_sheet";

  /// How a purchase is answered.
  struct Answer {
    enum class Kind {
      /// The player chooses on the sheet.
      Ask,
      /// As if the player had tapped buy.
      Buy,
      /// The store refuses, with `reason`.
      Fail,
      /// The store waits for somebody's approval (`ApproveDeferred`).
      Defer,
    };
    Kind kind = Kind::Ask;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  };

  /// Answers on the application's frames. The listing is what is for sale.
  LocalPurchasingStore(Application& app, std::vector<StoreListing> listing);
  ~LocalPurchasingStore() override;

  [[nodiscard]] std::string_view storeName() const override { return m_storeName; }
  [[nodiscard]] std::string_view platform() const override { return m_platform; }
  void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) override;
  void RemoveListener(const IStoreListener& listener) override;

  /// From now on; the default asks the player.
  void SetAnswer(Answer answer) { m_answer = answer; }
  /// For tests: the store of another platform, such as "macos" and "MacAppStore". Its receipts keep their layout.
  void StandFor(std::string platform, std::string storeName) {
    m_platform = std::move(platform);
    m_storeName = std::move(storeName);
  }
  /// Every initialisation from now on fails with the reason; none lets them succeed again.
  void SetInitializationFailure(std::optional<InitializationFailureReason> reason) { m_initFailure = reason; }
  /// The deferred purchases go through, and are delivered when the store is initialised.
  void ApproveDeferred();
  /// It runs to its expiry and does not renew.
  void CancelSubscription(std::string_view productId);

  /// Not yet confirmed.
  [[nodiscard]] const std::vector<StoreTransaction>& openTransactions() const { return m_file.open; }
  /// Every purchase that went through, confirmed or not: what the player was charged for.
  [[nodiscard]] const std::vector<StoreTransaction>& history() const { return m_file.history; }
  [[nodiscard]] bool isSheetShown() const;

 private:
  friend class PurchaseSheet;

  struct File {
    std::vector<StoreTransaction> open;
    std::vector<StoreTransaction> history;
    std::vector<StoreSubscription> subscriptions;
    /// Store ids of purchases waiting for approval.
    std::vector<std::string> deferred;

    void Describe(Fields& f);
  };

  // IStoreController
  [[nodiscard]] const std::vector<Product>& products() const override { return m_products; }
  [[nodiscard]] const Product* WithId(std::string_view definitionId) const override;
  void InitiatePurchase(const Product& product) override;
  void ConfirmPendingPurchase(const Product& product) override;
  [[nodiscard]] SubscriptionInfo GetSubscriptionInfo(const Product& product) const override;

  // IStoreExtensions
  void RestoreTransactions(std::function<void(bool, std::string)> onDone) override;

  /// The sheet's answers.
  void Buy(const std::string& productId);
  void Cancel(const std::string& productId);

  void Respond(const std::string& productId, Answer answer);
  void Later(std::function<void()> action);
  void Fail(const std::string& productId, PurchaseFailureReason reason, std::string message);
  void DeliverOpenTransactions();
  /// Renews what is due, and puts the receipts of the open transactions and the held subscriptions on the products.
  void Refresh();
  [[nodiscard]] StoreSubscription* FindSubscription(std::string_view productId);
  [[nodiscard]] const StoreSubscription* FindSubscription(std::string_view productId) const;
  [[nodiscard]] std::string MakeReceipt(const StoreTransaction& transaction) const;
  void Save() const;

  Application& m_app;
  std::string m_platform = "android";
  std::string m_storeName = "GooglePlay";
  std::vector<StoreListing> m_listing;
  Path m_path;
  File m_file;
  std::vector<Product> m_products;
  IStoreListener* m_listener = nullptr;
  bool m_initialized = false;
  Answer m_answer;
  std::optional<InitializationFailureReason> m_initFailure;
  Handle<PurchaseSheet> m_sheet;
  Lifetime m_lifetime;
};

/// The stand-in store's sheet for one purchase.
class PurchaseSheet final : public Component {
 public:
  void Describe(Fields& f) override;
  void Show(LocalPurchasingStore& store, const Product& product);

 private:
  void OnCreated() override;
  /// The back key cancels, as on the platform.
  void OnFrame() override;
  void Answer(bool buy);

  Handle<Text> m_title;
  Handle<Text> m_price;
  Handle<Text> m_terms;
  Handle<Button> m_buyButton;
  Handle<Button> m_cancelButton;
  LocalPurchasingStore* m_store = nullptr;
  std::string m_productId;
  std::int64_t m_frameShown = 0;
};

}  // namespace qf::vendors
