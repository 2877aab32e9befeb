#include "server/api/purchases.h"

#include <cmath>

namespace qf::server {

Json SavePurchase(Call& call) {
  const std::string player = call.Authenticate();
  const std::string orderId = call.RequiredText("m_orderId");
  const std::string payload = call.RequiredText("m_payload");
  const std::string sku = call.RequiredText("m_sku");
  const auto amount = call.Get<double>("m_amount");
  const auto value = call.Get<double>("m_value");
  if (!std::isfinite(amount) || amount <= 0) throw Refusal("m_amount must be above 0");
  if (!std::isfinite(value) || value < 0) throw Refusal("m_value must not be below 0");

  const auto stored = call.db.First(
      "INSERT INTO purchases (player, date, order_id, sku, payload) VALUES (?, ?, ?, ?, ?) "
      "ON CONFLICT DO NOTHING RETURNING id",
      {player, call.now, orderId, sku, payload});
  // The game compares this text exactly.
  if (!stored) throw Refusal("Payload duplicated", 409);

  const Json purchase = Json::Object{
      {"Id", (*stored)["id"]},
      {"Hash", Fingerprint(payload)},
      {"Date", ToIso8601(call.now)},
      {"PlayerId", player},
      {"Value", value},
      {"Valid", true},
      {"Platform", call.RequiredText("m_platform")},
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
