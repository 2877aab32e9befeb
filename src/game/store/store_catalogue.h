#pragma once

#include <memory>
#include <vector>

#include "engine/inject/injected.h"
#include "game/store/store_item.h"
#include "game/store/store_offers.h"

namespace qf::cranwork {
class Content;
class CurrencyManager;
class ILoaderService;
class IStaticDataManager;
class TimerTrunk;
}  // namespace qf::cranwork

namespace qf::game {

class CurrencyService;
class IIAPProduct;
class IIAPProductData;
class IStore;

/// What the store of the current stage sells, fixed for the scene: the store that the stage names, its timed trunk,
/// the special offers, the piggy bank and the items made of them, in a fixed order: acorn packs, pearl bundles,
/// naps, the three card slots, the two trunks, the timed trunk, the special offers and, when the piggy bank is
/// available, its levels. The card slots are drawn again when they are due.
class StoreCatalogue final : public Injectable {
 public:
  explicit StoreCatalogue(Container& container);

  /// None when the stage names no store; nothing is then sold.
  [[nodiscard]] const std::shared_ptr<IStore>& store() const { return m_store; }
  [[nodiscard]] const std::shared_ptr<cranwork::TimerTrunk>& timedReward() const { return m_timedReward; }
  [[nodiscard]] const std::vector<std::shared_ptr<StoreItem>>& items() const { return m_items; }
  [[nodiscard]] const OfferCollection& offers() const { return m_offers; }
  [[nodiscard]] const std::shared_ptr<IPiggyBankManager>& piggyBankManager() const { return m_piggyBankManager; }

  /// Every in-app product of the data, which the shop is asked for.
  [[nodiscard]] std::vector<std::shared_ptr<const IIAPProduct>> InAppProducts() const;
  /// The game's in-app product of that id, or none.
  [[nodiscard]] std::shared_ptr<const IIAPProductData> InAppProduct(const std::string& id) const;

 private:
  void Build();

  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::ILoaderService> m_loader{this};
  Injected<cranwork::Content> m_content{this};

  std::shared_ptr<IStore> m_store;
  std::shared_ptr<cranwork::TimerTrunk> m_timedReward;
  OfferCollection m_offers;
  std::shared_ptr<IPiggyBankManager> m_piggyBankManager;
  std::vector<std::shared_ptr<StoreItem>> m_items;
};

}  // namespace qf::game
