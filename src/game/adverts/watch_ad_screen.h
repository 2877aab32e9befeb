#pragma once

#include <memory>

#include "base/time.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class Slider;
}

namespace qf::cranwork {
class Content;
class CurrencyManager;
class TimedBoost;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CurrencyService;
class FloatingTextService;
class I18N;
class IAdvertiseManager;
class LoadingButton;
class ScreenManager;
class SettingsManager;

struct WatchAdScreenData {
  std::shared_ptr<cranwork::TimedBoost> defaultTimedBoost;
  /// May be none.
  std::shared_ptr<cranwork::TimedBoost> vipTimedBoost;
};

/// Time on the town's profit boost: the default boost for an advert, up to its maximum, and the VIP boost for
/// pearls. Without a VIP boost the screen offers only the advert.
class WatchAdScreen final : public UIScreenWith<WatchAdScreenData> {
 public:
  static constexpr const char* kExtraRewardCostKey = "watch_ad_screen_extra_reward_cost";
  static constexpr const char* kMinTimeToBuyKey = "watch_ad_screen_min_time_to_buy";
  static constexpr const char* kPlacement = "double_profits_video_ad";
  static constexpr Millis kMinute = 60'000;
  static constexpr Millis kHour = 3'600'000;
  static constexpr float kStoreScrollSeconds = 0.33f;

  void Describe(Fields& f) override;

  /// Whether the VIP boost is offered, with that much time left to add (or left on the VIP boost).
  [[nodiscard]] bool CheckBuyButtonAvailable(Millis timeLeft) const;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnBeforeHide() override;
  void OnFrame() override;

  [[nodiscard]] bool VipActive() const;
  void UpdateButtonStates();
  void ActionButton(LoadingButton& button);
  void OnAdSuccessful();
  void OnAdFailure(int errorCode);
  void OnBuyButtonClick();
  void OnConfirmPurchase();

  Handle<Node> m_watchContainer;
  Handle<Image> m_watchCurrencyIcon;
  Handle<Node> m_timerContainer;
  Handle<Image> m_timerCurrencyIcon;
  Handle<LoadingButton> m_watchButton;
  Handle<LoadingButton> m_addButton;
  Handle<Button> m_buyButton;
  Handle<Text> m_buyButtonText;
  Handle<Text> m_buyPriceText;
  Handle<Slider> m_slider;
  Handle<Text> m_sliderText;
  Handle<Text> m_beforeAdText;
  Handle<Text> m_afterAdText;
  Handle<Text> m_watchText;
  Handle<Text> m_addTimeText;
  Handle<Text> m_boostDurationText;
  /// Minutes: with less than this to add, the boost counts as full.
  int m_textMinutesLimiter = 1;

  std::shared_ptr<cranwork::TimedBoost> m_defaultTimedBoost;
  std::shared_ptr<cranwork::TimedBoost> m_vipTimedBoost;
  bool m_isTimeBoostReachedMax = false;
  int m_extraRewardCost = 0;
  int m_minTimeToBuyAgainMultiplier = 12;

  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<AssetService> m_assetService{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<ScreenManager> m_screens{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
