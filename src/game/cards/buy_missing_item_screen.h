#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/upgradeable_currency.h"
#include "game/cards/upgrade_producer_screens.h"

namespace qf::cranwork {
class IStaticDataManager;
}

namespace qf::game {

class IStoreManager;
class StoreSavedData;
struct StoreSoftCurrencyBundle;
struct OrvikRarityData;
class UIMenuButtons;

struct BuyMissingItemData {
  /// Normally those of a card's next level.
  std::vector<cranwork::UpgradeRequirement> requirements;
  /// Runs after the purchase.
  Action callback;
};

class BuyMissingItemScreenController final : public ScreenController<BuyMissingItemData> {
 public:
  struct MissingItem {
    std::shared_ptr<cranwork::Currency> currency;
    /// Whole, and above 0.
    double amount = 0;
  };

  /// Works out what is missing.
  BuyMissingItemScreenController(Container& container, Data data);

  [[nodiscard]] const Action& Callback() const { return data().callback; }
  /// In the order of the requirements.
  [[nodiscard]] const std::vector<MissingItem>& MissingItems() const { return m_missingItems; }
  /// The last card among the requirements, whether any of it is missing or not.
  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& Currency() const { return m_currency; }
  /// Whether each missing card has a price in the store.
  [[nodiscard]] bool IsPriced() const;
  /// In hard currency, for everything that is missing.
  [[nodiscard]] double CalculateTotalCost() const;
  /// Gives everything that is missing, and takes the price.
  void Buy(double price);

  void CalculateMissingItems();

 private:
  [[nodiscard]] std::shared_ptr<OrvikRarityData> RarityOf(const cranwork::Currency& card) const;
  /// The store's count of the copies that it has sold, which make the next one dearer. None without a store.
  [[nodiscard]] StoreSavedData* StoreCounts() const;

  std::vector<MissingItem> m_missingItems;
  std::shared_ptr<cranwork::UpgradeableCurrency> m_currency;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<AssetService> m_assetService{this};
  Injected<IStoreManager> m_storeManager{this};
};

/// What the store asks for `cards` more copies of a card of which it has sold `bought`.
[[nodiscard]] double CardsPrice(double cards, double bought, const OrvikRarityData& rarity);
/// In hard currency, what one soft currency costs in the store: the rate of its smallest pack, the dearest, so that
/// what is missing never costs less a piece than the packs do, nor more. A quarter where the store sells none.
[[nodiscard]] double PearlsPerAcorn(const std::vector<StoreSoftCurrencyBundle>& packs);
/// In hard currency: a quarter of the cards' store price, the soft currency at `pearlsPerAcorn`, rounded up once.
[[nodiscard]] double MissingItemsPrice(double cardsPrice, double softCurrency, double pearlsPerAcorn);

/// Sells what a card's next level lacks, for hard currency. Shows the card and the other currency that are missing;
/// where a level asks for more than one of either, the others are sold with them.
class BuyMissingItemScreen final : public UIScreenWith<BuyMissingItemScreenController> {
 public:
  void Describe(Fields& f) override;

  void PlayBuyButtonSound();
  /// In hard currency, as shown.
  [[nodiscard]] double totalCost() const { return m_totalCost; }

 private:
  void OnInit() override;
  void Populate() override;
  void OnBuyButtonClick();
  void GoToHardCurrencyPacks();

  Handle<CardView> m_cardRequirementView;
  Handle<CardView> m_currencyRequirementView;
  Handle<Node> m_cardAmount;
  Handle<Text> m_cardAmountText;
  Handle<Node> m_currencyAmount;
  Handle<Text> m_currencyAmountText;
  Handle<Image> m_currencyIcon;
  Handle<Button> m_buyButton;
  Handle<Text> m_buyButtonText;
  std::string m_buyButtonSound;

  Injected<CurrencyService> m_currencyService{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ScreenManager> m_screens{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<Routiner> m_routiner{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};

  double m_totalCost = 0;
};

/// Opens the screen above for a card's next level.
class MissingItemsOffer final : public Injectable, public IMissingItemsOffer {
 public:
  using Injectable::Injectable;

  void Show(const cranwork::UpgradeableCurrency& card, Action onBought) override;

 private:
  Injected<ScreenManager> m_screens{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
