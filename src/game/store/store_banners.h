#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class CurrencyManager;
class RewardManager;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CollectorPanel;
class FloatingTextService;
class I18N;
class ISpecialOffer;
class IStoreManager;
class PurchaseService;
class SettingsManager;
class UIExplosionService;

/// The best deal at the top of the store: an offer without an end, its main reward, its price and its character.
class UIStoreBestBuyItem final : public Component {
 public:
  static constexpr std::string_view DEFAULT_FALLBACK_ANIMATION = "neutral";

  void Describe(Fields& f) override;

  void Setup(std::shared_ptr<ISpecialOffer> offer);
  [[nodiscard]] const std::shared_ptr<ISpecialOffer>& SpecialOffer() const { return m_specialOffer; }

 private:
  void ShowRewardPicture(const std::string& currencyId);
  void ShowCharacter();
  void Buy();
  void DoExplosionFeedback(bool success);

  Handle<Image> m_rewardIcon;
  Handle<Text> m_rewardText;
  /// The offer's badge, against the pack that it names.
  Handle<Text> m_promiseText;
  Handle<Text> m_priceText;
  Handle<Button> m_buyButton;
  /// Where the character stands.
  Handle<Image> m_characterAvatar;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<IStoreManager> m_storeManager{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<UIExplosionService> m_explosionService{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  std::shared_ptr<ISpecialOffer> m_specialOffer;
  /// The card whose character is shown.
  std::string m_previousUgradeableCurrencyBestDeal;
  bool m_isWired = false;
};

/// Buys the current subscription, and then gives the first subscriber's reward.
class SubscriptionBanner : public Component {
 protected:
  void Store(std::string productId);
  void Buy();
  void Wire(const Handle<Button>& button);

  std::string m_productId;
  Injected<IStoreManager> m_storeManager{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
};

/// In the best deal's place when there is none and the player is not subscribed.
class UIStoreSubscriptionDealItem final : public SubscriptionBanner {
 public:
  static constexpr std::string_view DESCRIPTION_KEY = "screen.store.subscription_deal.description";

  void Describe(Fields& f) override;

  void SetSubscription(std::string productId, const CollectorPanel& vipCollector);

 private:
  Handle<Image> m_character;
  Handle<Button> m_buyButton;
  Handle<Text> m_descriptionText;
  Handle<Text> m_buttonText;
  bool m_isWired = false;
};

/// What the VIP collector would pay in one billing period, its price, and a sale badge.
class UIStoreSubscriptionItem final : public SubscriptionBanner {
 public:
  static constexpr std::string_view MID_SUBSCRIPTION_BANNER_TEXT = "screen.store.subscription_banner.descripton";

  void Describe(Fields& f) override;

  void SetSubscription(std::string productId, const CollectorPanel& vipCollector);
  /// How many of the collector's cycles one period holds: a cycle begun in it counts.
  [[nodiscard]] static double Cycles(double periodSeconds, double cycleSeconds);

 private:
  Handle<Node> m_saleBadge;
  Handle<Text> m_saleBadgeText;
  Handle<Button> m_subscribeBannerButton;
  Handle<Button> m_subscribeButton;
  Handle<Text> m_description;
  Handle<Image> m_character;
  Injected<SettingsManager> m_settingsReader{this};
  bool m_isWired = false;
};

}  // namespace qf::game
