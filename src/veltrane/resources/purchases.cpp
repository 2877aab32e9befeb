/*
 * Checks a purchase request field by field and throws at the first one that fails, so a caller
 * learns of one problem at a time.
 */
#include "veltrane/resources/purchases.h"

namespace qf::veltrane {

void api::SavePurchase::Validation() const {
  const auto require = [](const std::string& text, std::string_view name) {
    if (text.empty()) throw ArgumentError(Format("ArgumentNullException. {0} is null or empty", name));
  };
  require(orderId, "OrderId");
  require(payload, "Payload");
  require(itemId, "ItemId");
  require(sku, "SKU");
  require(platform, "Platform");
  require(currency, "Currency");
  // Zero is refused for the amount but accepted for `value`.
  if (amount <= 0) throw ArgumentError("ArgumentException. Amount less than or equal to 0");
  if (value < 0) throw ArgumentError("ArgumentException. Value is less than 0");
}

}  // namespace qf::veltrane
