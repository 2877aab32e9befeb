#include "server/api/purchases.h"

#include <cmath>

namespace qf::server {
namespace {

std::optional<Json> ParseObject(const Json* text) {
  if (!text || !text->isString()) return std::nullopt;
  auto json = Json::TryParse(text->AsString());
  if (!json || !json->isObject()) return std::nullopt;
  return json;
}

/// Refuses a receipt that is not of the platform's store, or that is for another order.
void CheckReceipt(std::string_view receipt, std::string_view platform, std::string_view orderId) {
  const auto decoded = Json::TryParse(receipt);
  if (!decoded || !decoded->isObject()) throw Refusal("Receipt unreadable");
  const Json* store = decoded->Find("Store");
  const std::string storeName = store && store->isString() ? store->AsString() : "";
  if (storeName == "GooglePlay" && platform == "android") {
    const auto payload = ParseObject(decoded->Find("Payload"));
    const auto purchase = payload ? ParseObject(payload->Find("json")) : std::nullopt;
    if (!purchase) throw Refusal("Receipt unreadable");
    const Json* order = purchase->Find("orderId");
    const Json* product = purchase->Find("productId");
    const Json* state = purchase->Find("purchaseState");
    if (!order || *order != Json(orderId)) throw Refusal("Receipt is for another order");
    if (!product || !product->isString() || product->AsString().empty()) throw Refusal("Receipt names no product");
    // 0 is purchased; 1 cancelled, 2 pending.
    if (!state || *state != Json(0)) throw Refusal("Receipt is not of a completed purchase");
    return;
  }
  if ((storeName == "AppleAppStore" || storeName == "MacAppStore") && platform == "iphone") {
    const Json* payload = decoded->Find("Payload");
    if (!payload || !payload->isString() || payload->AsString().empty()) throw Refusal("Receipt unreadable");
    return;
  }
  throw Refusal("Receipt is not of this platform's store");
}

}  // namespace

Json SavePurchase(Call& call) {
  const std::string player = call.Authenticate();
  const std::string orderId = call.RequiredText("m_orderId");
  const std::string payload = call.RequiredText("m_payload");
  const std::string sku = call.RequiredText("m_sku");
  const std::string platform = call.RequiredText("m_platform");
  const auto amount = call.Get<double>("m_amount");
  const auto value = call.Get<double>("m_value");
  if (!std::isfinite(amount) || amount <= 0) throw Refusal("m_amount must be above 0");
  if (!std::isfinite(value) || value < 0) throw Refusal("m_value must not be below 0");
  CheckReceipt(payload, platform, orderId);

  // The game sends a receipt again when it did not hear the answer, as after being closed: the same player with the
  // same receipt gets the same purchase. Anybody else's copy, or another receipt for a known order, is refused.
  auto stored = call.db.First("SELECT id, date, player, order_id FROM purchases WHERE payload = ?", {payload});
  // The game compares this text exactly.
  const Refusal duplicated("Payload duplicated", 409);
  if (stored) {
    if ((*stored)["player"] != Json(player) || (*stored)["order_id"] != Json(orderId)) throw duplicated;
  } else {
    if (call.db.First("SELECT id FROM purchases WHERE order_id = ?", {orderId})) throw duplicated;
    stored = call.db.First(
        "INSERT INTO purchases (player, date, order_id, sku, payload) VALUES (?, ?, ?, ?, ?) RETURNING id, date",
        {player, call.now, orderId, sku, payload});
  }

  const Json purchase = Json::Object{
      {"Id", (*stored)["id"]},
      {"Hash", Fingerprint(payload)},
      {"Date", ToIso8601((*stored)["date"].AsInteger())},
      {"PlayerId", player},
      {"Value", value},
      {"Valid", true},
      {"Platform", platform},
      {"SKU", sku},
      {"Payload", payload},
      {"ItemId", call.RequiredText("m_itemId")},
      {"Amount", amount},
      {"OrderId", orderId},
      {"Currency", call.RequiredText("m_currency")},
      {"Type", call.Get<int>("m_type")},
  };
  return Json::Object{{"m_purchase", purchase}};
}

}  // namespace qf::server
