#pragma once

#include <functional>
#include <string>

#include "vendors/adverts.h"

namespace qf::cranwork {
class Content;
}

namespace qf::game {

/// The rewarded adverts, as the features below them see them. Where it is not bound, nothing offers an advert.
/// With `CanSkipAds` a screen calls
/// `SubscriptionSkipVideoReward`; otherwise it waits for `IsAdReady`, up to the time-out, and then calls `ShowAd`.
class IAdvertiseManager {
 public:
  using OnSuccess = std::function<void(int amount)>;
  using OnFailure = std::function<void(int errorCode)>;

  static constexpr int kNoInternetError = 520;
  /// Raised by the manager itself, while the device preference "debug_force_ads_to_fail" is on.
  static constexpr int kForcedError = 509;

  // The placements, which also name their reward amounts in the settings.
  static constexpr const char* kBonusPlacement = "bonus_video_ad";
  static constexpr const char* kHoverboardPlacement = "hoverboard_video_ad";
  static constexpr const char* kGachaExtraRewardPlacement = "gacha_extra_reward_video_ad";
  static constexpr const char* kWelcomeBackPlacement = "welcome_back_ad";
  static constexpr const char* kRefreshCardPlacement = "refresh_card_ad";
  static constexpr const char* kDoubleProfitsPlacement = "double_profits_video_ad";

  virtual ~IAdvertiseManager() = default;

  /// The player's subscription gives the rewards without the adverts.
  [[nodiscard]] virtual bool CanSkipAds() const = 0;
  [[nodiscard]] virtual bool IsAdReady() const = 0;
  /// In seconds.
  [[nodiscard]] virtual float GetLoadAdsTimeout() const = 0;

  virtual void ShowAd(const cranwork::Content& content, const std::string& placementId, OnSuccess onAdSuccess,
                      OnFailure onAdFailed) = 0;
  /// Pays at once, without an advert.
  virtual void SubscriptionSkipVideoReward(const cranwork::Content& content, const std::string& placementId,
                                           OnSuccess onAdSuccess) = 0;

  /// What a placement pays in that content; 1 where the settings say nothing.
  [[nodiscard]] virtual int GetAmountByPlacement(const cranwork::Content& content,
                                                 const std::string& placementId) const = 0;
  /// On this device, ever.
  [[nodiscard]] virtual int AmountAdsViewed() const = 0;
};

// On the signal bus, for analytics. `hasWatchedSpecificAdAmount` marks the advert that brought the count to the
// remote setting "custom_ad_event_ad_amount".

/// Sent by `AdvertiseManager`.
struct RewardVideoOpenedSignal {
  std::string placementId;
};

/// Sent by `AdvertiseManager`.
struct RewardVideoSuccessSignal {
  std::string placementId;
  vendors::AdvertPlacement placement;
  bool hasWatchedSpecificAdAmount = false;
};

/// A subscriber was paid without an advert.
/// Sent by `AdvertiseManager`.
struct RewardVideoSkipSignal {
  std::string placementId;
  vendors::AdvertPlacement placement;
  bool hasWatchedSpecificAdAmount = false;
};

/// Sent by `AdvertiseManager`.
struct RewardVideoFailedSignal {
  std::string placementId;
  vendors::AdvertError error;
};

/// A step of the floating reward's advert offer.
/// Sent by `MultiplyRewardScreen`.
struct FloatingRewardProgressSignal {
  static constexpr const char* HOVERBOARD_AD_TRIGGERED = "hoverboard_ad_triggered";
  static constexpr const char* HOVERBOARD_AD_ACCEPTED = "hoverboard_ad_accepted";

  std::string actionName;
  const cranwork::Content* content = nullptr;
  std::string itemName;
  double itemAmount = 0;
  float itemMultiplier = 1;
};

}  // namespace qf::game
