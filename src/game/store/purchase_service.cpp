#include "game/store/purchase_service.h"

namespace qf::game {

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

}  // namespace qf::game
