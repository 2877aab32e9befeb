/*
 * Defines the records of real-money purchases and special offers, the requests that deal with
 * them, and a controller that saves and lists purchases. A purchase goes out as a `SavePurchase`
 * that the caller has filled and comes back as a `Purchase`, which adds the id, hash, date, player
 * and validity. Offers have their own requests to list, fetch and consume them.
 */
#pragma once

#include "veltrane/resources/controller.h"

namespace qf::veltrane {

// The first entry is also the default: `PurchaseType type = {}` yields zero, which is CONSUMABLE.
// Putting another entry first would change what an unset type means.
enum class PurchaseType { CONSUMABLE, NON_CONSUMABLE, AUTO_RENEWED_SUBSCRIPTION, NON_RENEWING_SUBSCRIPTION };

/// A real-money purchase as the back end has recorded it.
struct Purchase {
  int id = 0;
  std::string hash;
  DateTime date;
  std::string playerId;
  /// The price, in `currency`.
  double value = 0;
  bool valid = false;
  std::string platform;
  std::string sku;
  /// The store's receipt.
  std::string payload;
  std::string itemId;
  double amount = 0;
  std::string orderId;
  std::string currency;
  PurchaseType type = {};

  void Describe(Fields& f) {
    f("Id", id);
    f("Hash", hash);
    f("Date", date);
    f("PlayerId", playerId);
    f("Value", value);
    f("Valid", valid);
    f("Platform", platform);
    f("SKU", sku);
    f("Payload", payload);
    f("ItemId", itemId);
    f("Amount", amount);
    f("OrderId", orderId);
    f("Currency", currency);
    f("Type", type);
  }
};

/// The back end's record of an offer, which is not the game's entity of the same name.
struct SpecialOffer {
  int id = 0;
  std::string rewardId;
  std::string googleSku;
  std::string appleSku;
  std::string contentId;
  std::string actionName;
  DateTime start;
  DateTime end;
  bool deleted = false;

  void Describe(Fields& f) {
    f("Id", id);
    f("RewardId", rewardId);
    f("GoogleSKU", googleSku);
    f("AppleSKU", appleSku);
    f("ContentId", contentId);
    f("ActionName", actionName);
    f("Start", start);
    f("End", end);
    f("Deleted", deleted);
  }
};

namespace api {

struct SavePurchase {
  // `Validation` wants this above 0, whereas `value` may be 0.
  double amount = 0;
  std::string payload;
  std::string itemId;
  std::string sku;
  double value = 0;
  std::string orderId;
  std::string platform;
  std::string currency;
  // Not covered by `Validation`, so a forgotten type goes out as CONSUMABLE.
  PurchaseType type = {};

  [[nodiscard]] Route route() const { return {Verb::Post, "purchases"}; }
  void Describe(Fields& f) {
    f("m_amount", amount);
    f("m_payload", payload);
    f("m_itemId", itemId);
    f("m_sku", sku);
    f("m_value", value);
    f("m_orderId", orderId);
    f("m_platform", platform);
    f("m_currency", currency);
    f("m_type", type);
  }
  /// The back end's own check; sending does not run it. Throws `ArgumentError`.
  void Validation() const;
  // Set on both purchase requests, whose data includes the store's receipt, and on none of the
  // offer requests. As a static constant it can be read at compile time from the request's type.
  static constexpr bool kConfidential = true;
  struct Response {
    std::optional<Purchase> purchase;
    void Describe(Fields& f) { PrefixOptional(f, "m_purchase", purchase); }
  };
};

struct GetPlayerPurchases {
  [[nodiscard]] Route route() const { return {Verb::Get, "purchases/player"}; }
  static constexpr bool kConfidential = true;
  struct Response {
    std::vector<Purchase> purchases;
    double totalSpent = 0;

    void Describe(Fields& f) {
      f("Purchase", purchases);
      f("TotalSpent", totalSpent);
    }
  };
};

struct PlayerOffers {
  [[nodiscard]] Route route() const { return {Verb::Get, "players/offers"}; }

  struct Response {
    std::vector<SpecialOffer> specialOffers;
    void Describe(Fields& f) { f("m_offers", specialOffers); }
  };
};

struct ConsumeSpecialOffer {
  std::vector<int> offerIds;

  [[nodiscard]] Route route() const { return {Verb::Post, "players/offers/consume"}; }
  // The same name as in the answer of `PlayerOffers`, but here it holds bare ids rather than whole
  // offers.
  void Describe(Fields& f) { f("m_offers", offerIds); }
  using Response = NoData;
};

struct GetOffer {
  int id = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "offers/{0}", id}; }

  struct Response {
    // None when the answer holds no offer, so callers must test it before use.
    std::optional<SpecialOffer> offer;
    void Describe(Fields& f) { f("m_offer", offer); }
  };
};

}  // namespace api

class PurchasesController : public Controller {
 public:
  using Controller::Controller;

  /// A receipt that the back end already holds fails with the message "Payload duplicated".
  CallFor<api::SavePurchase> Save(const Lifetime& owner, const api::SavePurchase& request) {
    // Sends the request just as the caller filled it. A caller that wants the check calls
    // `Validation()` beforehand and handles its `ArgumentError`.
    return m_http.DoRequest(owner, request);
  }
  CallFor<api::GetPlayerPurchases> GetPurchaseByPlayer(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetPlayerPurchases{});
  }
};

}  // namespace qf::veltrane
