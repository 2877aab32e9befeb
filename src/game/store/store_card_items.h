/*
 * Declares the card slot widget and the counter that redraws the slots. The slot extends
 * UIStoreItem and replaces its reward, requirement and purchase steps, adding a second button for
 * bundles. The counter is a separate component that finds the slots under its card container and
 * asks the active store for the time left. Neither stores the cards themselves: the slot reads
 * them from its item, and the counter has the store draw them.
 */
#pragma once

#include <vector>

#include "game/store/store_items.h"

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf {
class SignalBus;
}

namespace qf::game {

class CardView;
class EasyTweenGroup;
class IAdvertiseManager;
class LoadingButton;
class PurchaseService;

/// A card slot: one card for acorns at once, or a bundle of it for pearls after asking.
class UIStoreCardItem final : public UIStoreItem {
 public:
  static constexpr std::string_view BUNDLE_CARD_AMOUNT_KEY = "store_card_bundle_amount";
  static constexpr std::string_view BUNDLE_ENABLED_IN_EVENTS_KEY = "store_card_bundle_event_enabled";
  // Takes the full rarity id, so each rarity can have its own bundle price.
  static constexpr std::string_view BUNDLE_SINK_GLOBAL_KEY = "card_bundles_sink_{0}";
  static constexpr std::string_view BUNDLE_SINK_ENABLED_KEY = "card_bundles_sink_enabled";
  // Takes the rarity id without its "rarity_" prefix, unlike the price key above.
  static constexpr std::string_view BUNDLE_ICON_PATH = "icon_goal_card_{0}";

  void Describe(Fields& f) override;
  // Can be called again with another item; the currency subscription is made on the first call
  // alone.
  void Setup(std::shared_ptr<StoreItem> storeItem) override;

  /// The slot's refresh animation.
  void DoAnimation();
  [[nodiscard]] Button& BundleButton() const;

 private:
  // The full refresh: reads the bundle settings, hides an empty slot, and otherwise sets the
  // buttons and the card.
  void RefreshReward() override;
  void RefreshRequirement() override;
  // Buys a single card directly; the screen that asks first belongs to the bundle.
  void ShowConfirmPurchaseScreen() override;
  void SetButtons();
  // The light refresh for currency events, limited to the card view.
  void EventRefreshReward();
  void DoExplosionFeedback(bool success);
  void ShowConfirmBundlePurschaseScreen();
  void BundlePurschase();
  [[nodiscard]] std::string CardId() const;

  Handle<CardView> m_cardView;
  Handle<Image> m_buyButtonCurrencyIcon;
  Handle<Text> m_buyButtonCurrencyAmountText;
  Handle<Button> m_bundleButton;
  Handle<Text> m_bundleButtonText;
  Handle<Image> m_bundleButtonCurrencyIcon;
  Handle<Text> m_bundleButtonCurrencyAmountText;
  Handle<EasyTweenGroup> m_easyTweenGroup;

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<cranwork::Content> m_content{this};

  int m_bundleSize = 10;
  // In pearls. It stays 0 until SetButtons reads the price for the card's rarity.
  int m_bundleCost = 0;
  bool m_enabledInEvent = false;
  // Holds the bundle button's click handler apart from the component's own lifetime, so that
  // SetButtons can end and replace it on every refresh.
  Lifetime m_bundleClick;
};

/// The countdown to the next draw of the card slots, and a button that draws them now for an advert.
class UIStoreRefreshCardsTimeCounter final : public Component {
 public:
  static constexpr std::string_view kPlacement = "refresh_card_ad";

  void Describe(Fields& f) override;

  [[nodiscard]] Button& RefreshButton() const;

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnButtonClick();
  void OnAdSuccessful();
  void OnAdFailure(int error);
  // True for the draw that the countdown triggers, which restarts the time; false for a draw by
  // advert, which leaves the countdown as it is.
  void RefreshCards(bool resetTime);
  void UpdateRefreshButtonActive();
  [[nodiscard]] std::vector<UIStoreCardItem*> CardItems() const;

  Handle<Text> m_text;
  Handle<Text> m_refreshNowText;
  Handle<Node> m_cardContainer;
  Handle<Node> m_adsImage;
  Handle<LoadingButton> m_button;
  // These four are translation keys and not finished texts, and are handed to GenericScreen as
  // keys.
  std::string m_unableToWatchTitleKey = "screen.generic.unable_to_watch_ad_title";
  std::string m_failedToWatchDescKey = "screen.generic.failed_to_watch_ad_description";
  std::string m_noInternetConnectionTitleKey = "screen.generic.no_internet_connection_title";
  std::string m_noInternetConnectionDescKey = "screen.generic.no_internet_connection_description";

  Injected<ScreenManager> m_screenManager{this};
  // Can be empty. The button is then hidden and a click does nothing, while the countdown and its
  // free draws go on.
  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<cranwork::Content> m_content{this};
  Injected<IStoreManager> m_storeManager{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
