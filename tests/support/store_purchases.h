#pragma once

#include "game/store/store_item.h"
#include "game/store/store_manager.h"
#include "support/test_game.h"

namespace qf::game {

/// Buys the store's first bundle of pearls through the purchase sheet, and lets the purchase settle.
inline void BuyAPearlBundle(TestGame& game) {
  auto& store = game.Resolve<IStoreManager>();
  for (const auto& item : store.StoreItems()) {
    if (item->Category() != StoreItemCategory::HARD_CURRENCY_BUNDLE) continue;
    store.BuyProduct(item, {}, true);
    break;
  }
  game.Run("until node PurchaseSheet/buy");
  game.Run("tap PurchaseSheet/buy");
  game.Run("wait 5");
}

}  // namespace qf::game
