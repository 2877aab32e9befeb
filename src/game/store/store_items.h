#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/value_records.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "game/model/store_item_category.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class Button;
class Image;
class Slider;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Currency;
class CurrencyManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CurrencyService;
class FloatingTextService;
class I18N;
class IStoreManager;
class MultiColorButton;
class OrvikTimeSkipCurrency;
class ScreenManager;
class SettingsManager;
class StoreItem;
class UIExplosionService;
class UIStoreScreen;

/// A widget of the store, bound to one item: what it gives, what it costs, and a buy button. It redraws only when the
/// store screen asks it to, or after its own purchase.
class UIStoreItem : public Component {
 public:
  void Describe(Fields& f) override;

  /// Once, by the store screen.
  virtual void Setup(std::shared_ptr<StoreItem> storeItem);
  /// Shows the widget and redraws it.
  void RefreshInfo();
  /// The next purchase costs nothing, for tutorials.
  void SetFree();

  [[nodiscard]] StoreItem& storeItem() const { return *m_storeItem; }
  [[nodiscard]] const std::shared_ptr<StoreItem>& storeItemPtr() const { return m_storeItem; }
  [[nodiscard]] virtual Button& BuyButton() const;

 protected:
  virtual void RefreshReward();
  virtual void RefreshRequirement();
  virtual void ShowConfirmPurchaseScreen() = 0;

  void OnBuyButtonClick();
  void PlaySound();
  /// Sends the player to another shelf, as when a purchase lacks the currency.
  void ScrollStoreTo(StoreItemCategory category) const;
  /// Buys the item, and on a refusal sends the player to the shelf of premium currency.
  void ConsumeOrScrollToHardCurrency();
  void SayPurchaseFailed();
  void SetRewardIcon(const SpriteRef& sprite);

  Handle<Image> m_rewardIconImage;
  Handle<Text> m_rewardNameText;
  Handle<Image> m_requirementIconImage;
  Handle<Text> m_requirementAmountText;
  Handle<Button> m_buyButton;
  std::string m_soundEvent;

  Injected<AudioManager> m_audioManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<IStoreManager> m_storeManager{this};
  Injected<UIExplosionService> m_explosionService{this};
  Injected<FloatingTextService> m_floatingTexts{this};

 private:
  std::shared_ptr<StoreItem> m_storeItem;
  std::string m_prevRewardIconId;
  std::string m_prevRequirementIconId;
  bool m_isWired = false;
};

/// A pack of currency: acorns for pearls, or pearls for money.
class UIStoreCurrencyItem : public UIStoreItem {
 public:
  void Describe(Fields& f) override;

 protected:
  void RefreshReward() override;
  void ShowConfirmPurchaseScreen() override;
  void DoExplosionFeedback(bool success);

 private:
  Handle<Text> m_rewardAmountText;
  Injected<CurrencyService> m_currencyService{this};
};

/// A pack of pearls, which may wear a badge that the remote settings give it.
class UIStoreHardCurrencyItem final : public UIStoreCurrencyItem {
 public:
  static constexpr std::string_view MOST_POPULAR_BADGE_ID = "most_popular_hard_currency_item";
  static constexpr std::string_view BEST_PRICE_BADGE_ID = "best_deal_hard_currency_item";

  void Describe(Fields& f) override;
  void Setup(std::shared_ptr<StoreItem> storeItem) override;

 private:
  Handle<Text> m_badgeText;
  Handle<Node> m_badgeContainer;
  Injected<SettingsManager> m_settingsReader{this};
};

/// A time skip: bought and used at once, or, while some are held, used from the stock.
class UIStoreTimeSkipItem final : public UIStoreItem {
 public:
  static constexpr std::string_view NOTHING_TO_SKIP_KEY = "screen.store.time_skip.nothing_to_skip";
  static constexpr std::string_view NOTHING_TO_SKIP_SHORT_KEY = "screen.store.time_skip.nothing_to_skip_short";

  void Describe(Fields& f) override;
  void Setup(std::shared_ptr<StoreItem> storeItem) override;
  [[nodiscard]] Button& BuyButton() const override;

 private:
  void RefreshReward() override;
  void ShowConfirmPurchaseScreen() override;
  void OnUseButtonClick();
  void UseReward();
  /// A skip that would bring no glow: nothing automated, and no manual building's cycle that it would finish.
  [[nodiscard]] bool IsWorthless() const;
  void ExplainWorthless();

  /// Its own button, which explains a refusal by itself: the template leaves `m_buyButton` unset.
  Handle<MultiColorButton> m_buyMultiColorButton;
  Handle<Text> m_quantityInfoText;
  /// How long the nap is.
  Handle<Text> m_durationText;
  /// Under a grey button, why it is grey.
  Handle<Text> m_reasonText;
  Handle<Button> m_useButton;
  std::shared_ptr<OrvikTimeSkipCurrency> m_timeSkipCurrency;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
};

/// One icon and amount among a reward's lines.
class RewardItem final : public Component {
 public:
  void Describe(Fields& f) override;

  void Show(const SpriteRef& icon, std::string_view amount);

 private:
  Handle<Image> m_itemIcon;
  Handle<Text> m_itemAmount;
};

/// One level of the piggy bank: how full it is, what breaking it gives, and its price.
class UIStorePiggyBankItem final : public UIStoreItem {
 public:
  /// A line of the extra rewards: cards of one rarity are added up, other currencies each stand alone.
  struct RewardCurrency {
    std::shared_ptr<cranwork::Currency> currency;
    double amount = 0;
  };

  void Describe(Fields& f) override;
  void Setup(std::shared_ptr<StoreItem> storeItem) override;

  /// Its own button, which answers taps by itself: the template leaves `m_buyButton` unset.
  [[nodiscard]] Button& BuyButton() const override;
  [[nodiscard]] int PiggyBankLevel() const { return m_piggyBankLevel; }
  /// Highest rarity first; plain currencies last.
  [[nodiscard]] static std::vector<RewardCurrency> GroupRewards(const std::vector<cranwork::CurrencyAmount>& rewards,
                                                                const cranwork::CurrencyManager& currencies);

 private:
  void RefreshReward() override;
  void RefreshRequirement() override;
  void ShowConfirmPurchaseScreen() override;
  void DoExplosionFeedback(bool success);
  void OnInfoButtonClick();
  [[nodiscard]] double Capacity() const;

  Handle<Slider> m_piggyBankProgressSlider;
  Handle<Text> m_piggyBankProgressText;
  Handle<Text> m_piggyBankLevelText;
  Handle<Button> m_infoButton;
  Handle<Image> m_piggyBankImage;
  Handle<RewardItem> m_rewardItemBig;
  std::vector<Handle<RewardItem>> m_rewardItemsSmall;
  Handle<MultiColorButton> m_buyMultiColorButton;
  /// The buy button's sprites for a bank that is partly filled, and full.
  SpriteRef m_parcialBuyButtonImage;
  SpriteRef m_buyButtonImage;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  int m_piggyBankLevel = 0;
};

/// How the piggy bank works. Nothing on it changes.
class PiggyBankInfoScreen final : public UIScreen {};

}  // namespace qf::game
