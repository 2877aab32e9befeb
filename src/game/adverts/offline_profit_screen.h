#pragma once

#include <memory>
#include <string>

#include "base/time.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CurrencyService;
class DevicePrefsUtility;
class FeedbackManager;
class I18N;
class I18NText;
class IAdvertiseManager;
class IStoryActivity;
class IVipSubscription;
class LoadingButton;
class OfflineProgressInfo;
struct OnOrvikTimeSkipRemoveSignal;
class ScreenManager;
class SettingsManager;
class UIExplosionService;

struct OfflineProfitScreenData {
  /// Idle currency, already credited.
  double quantity = 0;
  /// How long the player was away.
  Millis offlineTimestamp = 0;
  bool isToAppearAdButton = false;
};

/// The texts of the screen that hands the advert's reward over, as the scene gives them.
struct AdvertRewardTexts {
  std::string titleKey;
  std::string descriptionKey;
  std::string confirmTextKey;
};

/// The reward of the welcome-back advert from the advert's end until it is collected: it is kept on the device, so
/// that a quit in between pays it at the next start.
class UncollectedAdvertReward final : public Injectable {
 public:
  using Injectable::Injectable;

  void Keep(double reward);
  /// Clears what is kept, on the disk first, and credits it: a kill in between loses it rather than paying twice.
  /// Answers what was paid; 0 when nothing was kept.
  [[nodiscard]] double Collect();
  /// The screen that hands `reward` over, in the running content's idle currency.
  [[nodiscard]] RewardScreenData Screen(double reward, const AdvertRewardTexts& texts) const;

 private:
  /// None where adverts are not installed.
  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<I18N> m_i18n{this};
};

/// Keeps the report's data, which grows while the report waits for its turn.
class OfflineProfitScreenController final : public Injectable {
 public:
  using Data = OfflineProfitScreenData;
  static constexpr const char* kPlacement = "welcome_back_ad";

  OfflineProfitScreenController(Container& container, Data data) : Injectable(container), m_data(data) {}

  [[nodiscard]] const Data& data() const { return m_data; }
  [[nodiscard]] Data& OfflineProfitData() { return m_data; }
  /// What the advert pays: the quantity again, times the placement's amount.
  [[nodiscard]] double AdvertReward() const;

 private:
  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<cranwork::Content> m_content{this};
  Data m_data;
};

/// Welcome back: how much the automated buildings earned meanwhile, and an advert that pays it again.
class OfflineProfitScreen final : public UIScreenWith<OfflineProfitScreenController> {
 public:
  static constexpr const char* kNoInternetConnectionTitleKey = "screen.generic.no_internet_connection_title";
  static constexpr const char* kNoInternetConnectionDescKey = "screen.generic.no_internet_connection_description";
  static constexpr const char* kUnableToWatchTitleKey = "screen.generic.unable_to_watch_ad_title";
  static constexpr const char* kFailedToWatchDescKey = "screen.generic.failed_to_watch_ad_description";
  /// The longest wait for the subscriptions' catalogue, which may never come.
  static constexpr double kSubscriptionsWaitSeconds = 10;

  void Describe(Fields& f) override;

  void RefreshIfShown();

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnAfterShow() override;
  void OnBeforeHide() override;

  [[nodiscard]] AdvertRewardTexts RewardTexts() const;
  Routine WaitForSubscriptions();
  void SetUpAdButton();
  void Watch();
  void GrantAdvertReward(double reward);
  void Confirm();

  Handle<Image> m_currencyIcon;
  Handle<Text> m_timeText;
  Handle<Text> m_quantityText;
  Handle<Text> m_adQuantityText;
  Handle<Button> m_confirmButton;
  Handle<LoadingButton> m_watchButton;
  Handle<Node> m_adIcon;
  std::string m_confirmSoundEvent;
  std::string m_adAmountTextKey;
  Handle<I18NText> m_titleText;
  Handle<Text> m_timeLabel;
  std::string m_awayTitleKey;
  std::string m_awayTimeKey;
  std::string m_timeSkipTitleKey;
  std::string m_timeSkipTimeKey;
  std::string m_titleRewardScreenKey;
  std::string m_descriptionRewardScreenKey;
  std::string m_confirmTextRewardScreenKey;

  RoutineHandle m_setUp;
  std::shared_ptr<UncollectedAdvertReward> m_uncollected;
  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<IVipSubscription> m_subscription{this};
  Injected<ScreenManager> m_screens{this};
  Injected<cranwork::Content> m_content{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<UIExplosionService> m_explosions{this};
  Injected<I18N> m_i18n{this};
};

/// Queues the welcome-back report after a catch-up, once nothing else is on the screen, and pays an advert's reward
/// that a quit kept from being collected.
class OfflineProfitScreenCheck final : public Component {
 public:
  static constexpr const char* kThresholdKey = "offline_profit_screen_threshold_seconds";

  void Describe(Fields& f) override;

  /// Queues a report, or adds to the one that waits.
  void OfflineProfit(double quantity, Millis offlineTimestamp, bool isToAppearAdButton);

 private:
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override { m_whileEnabled.End(); }
  void OnFrame() override;
  /// What the time skips produced, by the store's widget for them.
  void OnTimeSkipSpent(const OnOrvikTimeSkipRemoveSignal& spent);

  int m_offlineProfitScreenThresholdSeconds = 120;
  std::string m_titleRewardScreenKey;
  std::string m_descriptionRewardScreenKey;
  std::string m_confirmTextRewardScreenKey;

  std::shared_ptr<OfflineProfitScreenController> m_offlineProfiScreenController;
  Injected<OfflineProgressInfo> m_offlineProgressInfo{this};
  Injected<ScreenManager> m_screens{this};
  Injected<FeedbackManager> m_feedback{this};
  Injected<IStoryActivity> m_story{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<SignalBus> m_signalBus{this};
  Lifetime m_whileEnabled;
};

}  // namespace qf::game
