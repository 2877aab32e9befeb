#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The platform's in-app purchase service, as the game sees it.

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
  using Clock = std::chrono::system_clock;

  /// For a product without a receipt to read: subscribed, not expired, the rest unknown.
  [[nodiscard]] static SubscriptionInfo FromProductId(std::string productId);

  std::string productId;
  Answer isSubscribed = Answer::Unsupported;
  Answer isExpired = Answer::Unsupported;
  Answer isCancelled = Answer::Unsupported;
  Answer isFreeTrial = Answer::Unsupported;
  Answer isAutoRenewing = Answer::Unsupported;
  Answer isIntroductoryPricePeriod = Answer::Unsupported;
  Clock::time_point purchaseDate{};
  Clock::time_point expireDate{};
  Clock::time_point cancelDate{};
  std::chrono::milliseconds remainingTime{0};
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
  /// The store then treats the purchase as done and forgets its receipt (a subscription keeps it).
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
  /// Answers the listener later. A new call replaces the listener, and registers the products that are not yet known.
  /// Open transactions are handed to `ProcessPurchase` again once initialised.
  virtual void Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) = 0;
  /// Hears nothing more, when the listener is this one.
  virtual void RemoveListener(const IStoreListener& listener) = 0;
};

}  // namespace qf::vendors
