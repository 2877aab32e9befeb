#pragma once

#include <string>

#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/services/adverts.h"
#include "game/services/start_up_hooks.h"

namespace qf::game {

class AudioManager;
class DevicePrefsUtility;
class I18N;
class IVipSubscription;
class SettingsManager;

/// The rewarded adverts of the whole game, over the advert network. One request at a time: each `ShowAd` or
/// `SubscriptionSkipVideoReward` replaces the one before, and a request pays once at most, so that a late or
/// repeated event of the network pays nothing. Bound in the container of "Game".
class AdvertiseManager final : public Injectable,
                               public IAdvertiseManager,
                               public IAdvertiseStartUp,
                               public IDisposable {
 public:
  static constexpr const char* kAmountAdsViewedKey = "amount_ads_viewed";
  static constexpr const char* kCustomAdEventAdAmountKey = "custom_ad_event_ad_amount";
  /// The game's key at the advert network, which the network issues: a setting, built in nowhere.
  static constexpr const char* kAdvertsAppKey = "adverts_app_key";
  static constexpr const char* kLoadAdsWaitingTimeKey = "load_ads_waiting_time";
  static constexpr const char* kForceAdsToFailKey = "debug_force_ads_to_fail";
  static constexpr const char* kNoAdsKey = "floating_text.no_ads";

  using Injectable::Injectable;

  void Init() override;
  /// An advert that the scene took with it gives the sound back.
  void Dispose() override;
  [[nodiscard]] bool CanSkipAds() const override;
  [[nodiscard]] bool IsAdReady() const override;
  [[nodiscard]] float GetLoadAdsTimeout() const override;
  void ShowAd(const cranwork::Content& content, const std::string& placementId, OnSuccess onAdSuccess,
              OnFailure onAdFailed) override;
  void SubscriptionSkipVideoReward(const cranwork::Content& content, const std::string& placementId,
                                   OnSuccess onAdSuccess) override;
  [[nodiscard]] int GetAmountByPlacement(const cranwork::Content& content,
                                         const std::string& placementId) const override;
  [[nodiscard]] int AmountAdsViewed() const override { return m_amountAdsViewed; }

 private:
  void OnSDKInitialized();
  void OnImpressionSucceeded(double revenue);
  void OnRewardVideoOpened();
  void OnRewardVideoClosed();
  void OnRewardVideoRewarded(const vendors::AdvertPlacement& placement);
  void OnRewardVideoFailed(const vendors::AdvertError& error);
  [[nodiscard]] bool ForcedToFail() const;
  [[nodiscard]] int CurrentAmount() const;
  [[nodiscard]] bool HasWatchedSpecificAdAmount() const { return m_amountAdsViewed == m_adAmountForCustomAdsEvent; }

  Injected<vendors::IRewardedAdverts> m_adverts{this};
  Injected<vendors::IAttribution> m_attribution{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<I18N> m_i18n{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<IVipSubscription> m_subscription{this};

  // The current request.
  const cranwork::Content* m_content = nullptr;
  std::string m_placementId;
  OnSuccess m_onAdSuccess;
  OnFailure m_onAdFailed;
  /// Until the request has paid or failed.
  bool m_requestOpen = false;
  bool m_muted = false;

  int m_amountAdsViewed = 0;
  int m_adAmountForCustomAdsEvent = 10;
  bool m_initialized = false;
  Lifetime m_lifetime;
};

}  // namespace qf::game
