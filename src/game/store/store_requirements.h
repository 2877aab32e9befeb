#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "engine/inject/injected.h"
#include "game/store/store_item.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class CurrencyManager;
struct CurrencyData;
class ISavedData;
class IStaticDataManager;
class TimerTrunk;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class I18N;
class IIAPProductData;
class IStore;
class PlayerAttributeService;
class PurchaseService;
class ScreenManager;
class SettingsManager;
struct OrvikRarityData;

/// A price in a currency that is taken from the player's balance. A balance equal to the price pays it.
class CurrencyPriceRequirement : public Injectable, public IStoreItemRequirement {
 public:
  CurrencyPriceRequirement(Container& container, std::string currencyType);

  [[nodiscard]] std::string IconId() const override { return m_currencyType; }
  [[nodiscard]] SpriteRef DisplayableIcon() const override { return m_displayableIcon; }
  [[nodiscard]] bool IsEnableButton() const override { return true; }
  void Consume(std::function<void(bool paid)> onPaid) override;
  /// "store.cost_free" for a price of 0.
  [[nodiscard]] std::string GetDisplayablePrice() const override;

  [[nodiscard]] const std::string& currencyType() const { return m_currencyType; }
  [[nodiscard]] virtual double CurrentPrice() const = 0;
  /// False where the price or the goods cannot be known, which refuses the sale.
  [[nodiscard]] virtual bool IsForSale() const { return true; }

 protected:
  /// The item id that the spend is reported under.
  [[nodiscard]] virtual std::string AnalyticsItemId() const = 0;
  /// After the price was taken, before the reward is granted.
  virtual void OnPaid(double /*removed*/) {}
  /// After the reward was granted: back to the full price.
  virtual void OnSettled() = 0;
  /// The records besides the currencies that the grant changes, put back with the price when it fails.
  [[nodiscard]] virtual std::vector<cranwork::ISavedData*> GrantedRecords() const { return {}; }

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};

 private:
  std::string m_currencyType;
  SpriteRef m_displayableIcon;
};

/// A card slot's price in soft currency, which rises with each card bought from the slot.
class StoreItemCardRequirement final : public CurrencyPriceRequirement {
 public:
  StoreItemCardRequirement(Container& container, std::string currencyType, std::shared_ptr<IStore> store,
                           int cardIndex);

  void SetFree() override { m_isFree = true; }
  [[nodiscard]] double CurrentPrice() const override;
  /// Only with the records of the slot's card and of its rarity.
  [[nodiscard]] bool IsForSale() const override { return SlotRarity() != nullptr; }
  /// The analytics and art name of the slot card's rarity, such as "rare_card".
  [[nodiscard]] std::string GetRarityResource() const;

 private:
  [[nodiscard]] std::string AnalyticsItemId() const override { return GetRarityResource(); }
  void OnSettled() override { m_isFree = false; }
  /// The slot's count of cards bought.
  [[nodiscard]] std::vector<cranwork::ISavedData*> GrantedRecords() const override;
  [[nodiscard]] const cranwork::CurrencyData* SlotCard() const;
  [[nodiscard]] const OrvikRarityData* SlotRarity() const;

  std::shared_ptr<IStore> m_store;
  int m_cardIndex;
  mutable std::shared_ptr<const OrvikRarityData> m_orvikRarityData;
  mutable std::shared_ptr<const cranwork::CurrencyData> m_rewardCurrencyData;
  bool m_isFree = false;
};

/// A fixed price, which `SetFree` waives once.
class FixedPriceRequirement : public CurrencyPriceRequirement {
 public:
  FixedPriceRequirement(Container& container, std::string currencyType, double price);

  void SetFree() override { m_currentPrice = 0; }
  [[nodiscard]] double CurrentPrice() const override { return m_currentPrice; }
  [[nodiscard]] double OriginalPrice() const { return m_originalPrice; }

 private:
  void OnSettled() override { m_currentPrice = m_originalPrice; }

  double m_originalPrice;
  double m_currentPrice;
};

/// A pack of soft currency, paid in hard currency.
class StoreItemCurrencyPackRequirement final : public FixedPriceRequirement {
 public:
  StoreItemCurrencyPackRequirement(Container& container, std::string currencyType, double price,
                                   std::string currencyPack);

 private:
  [[nodiscard]] std::string AnalyticsItemId() const override { return m_currencyPack; }
  void OnPaid(double removed) override;

  Injected<cranwork::Content> m_content{this};
  std::string m_currencyPack;
};

/// A store trunk, paid in hard currency.
class StoreItemGachaRequirement final : public FixedPriceRequirement {
 public:
  /// `rewardId` names the trunk's gacha reward.
  StoreItemGachaRequirement(Container& container, std::string currencyType, double price, std::string rewardId);

 private:
  [[nodiscard]] std::string AnalyticsItemId() const override;

  std::string m_rewardId;
};

class StoreItemTimeSkipRequirement final : public FixedPriceRequirement {
 public:
  StoreItemTimeSkipRequirement(Container& container, std::string currencyType, double price,
                               std::string timeSkipResource);

 private:
  [[nodiscard]] std::string AnalyticsItemId() const override { return m_timeSkipResource; }

  std::string m_timeSkipResource;
};

/// Real money, through the shop of the platform.
class StoreItemIAPRequirement : public Injectable, public IStoreItemRequirement {
 public:
  StoreItemIAPRequirement(Container& container, std::shared_ptr<const IIAPProductData> inAppProduct);

  [[nodiscard]] std::string IconId() const override { return {}; }
  [[nodiscard]] SpriteRef DisplayableIcon() const override { return nullptr; }
  [[nodiscard]] bool IsEnableButton() const override { return true; }
  /// Starts the purchase. A callback still waiting from an earlier one is dropped.
  void Consume(std::function<void(bool paid)> onPaid) override;
  void SetFree() override {}
  /// The shop's price text; "-" for a product that it does not know.
  [[nodiscard]] std::string GetDisplayablePrice() const override;

  /// May be none in broken data.
  [[nodiscard]] const std::shared_ptr<const IIAPProductData>& InAppProduct() const { return m_inAppProduct; }
  /// The purchase has been settled. Tells whether a callback was waiting for it.
  virtual bool OnConsume(bool result);

 private:
  Injected<PurchaseService> m_purchaseService{this};
  std::shared_ptr<const IIAPProductData> m_inAppProduct;
  std::function<void(bool)> m_onConsumeCallback;
  Lifetime m_lifetime;
};

/// The store's timed trunk: free once its timer has run out, and hard currency to open it earlier.
class StoreItemTimerTrunkRequirement final : public Injectable, public IStoreItemRequirement {
 public:
  static constexpr std::string_view DIAMONDS_PER_MINUTE_RATIO = "timed_trunk_diamond_value_ratio";

  StoreItemTimerTrunkRequirement(Container& container, std::shared_ptr<cranwork::TimerTrunk> timedReward);

  [[nodiscard]] std::string IconId() const override { return "timer"; }
  [[nodiscard]] SpriteRef DisplayableIcon() const override { return m_displayableIcon; }
  [[nodiscard]] bool IsEnableButton() const override;
  /// Asks the back end first whether the trunk was opened elsewhere.
  void Consume(std::function<void(bool paid)> onPaid) override;
  void SetFree() override {}
  [[nodiscard]] std::string GetDisplayablePrice() const override;

  [[nodiscard]] const std::shared_ptr<cranwork::TimerTrunk>& TimedReward() const { return m_timedReward; }
  [[nodiscard]] Millis TimeRemaining() const;
  /// In hard currency.
  [[nodiscard]] double GetSpeedUpPrice() const;
  [[nodiscard]] SpriteRef GetSpeedUpIcon() const;
  /// Pays the speed-up price and opens the trunk now. `onDone` learns whether it did: false when the balance does
  /// not cover the price or the trunk cannot be opened, and then nothing is charged.
  void ForceClaim(std::function<void(bool claimed)> onDone = {});

 private:
  Injected<I18N> m_i18n{this};
  Injected<PlayerAttributeService> m_playerAttributes{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<SignalBus> m_signalBus{this};
  std::shared_ptr<cranwork::TimerTrunk> m_timedReward;
  int m_diamondPerMinuteRatio = 1;
  SpriteRef m_displayableIcon;
  Lifetime m_lifetime;
};

}  // namespace qf::game
