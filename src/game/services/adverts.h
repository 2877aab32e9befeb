#pragma once

#include <functional>
#include <string>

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

  virtual ~IAdvertiseManager() = default;

  /// The player's subscription gives the rewards without the adverts.
  [[nodiscard]] virtual bool CanSkipAds() const = 0;
  [[nodiscard]] virtual bool IsAdReady() const = 0;
  /// In seconds.
  [[nodiscard]] virtual float GetLoadAdsTimeout() const = 0;

  virtual void ShowAd(const cranwork::Content& content, const std::string& placementId, OnSuccess onAdSuccess,
                      OnFailure onAdFailed) = 0;
  virtual void SubscriptionSkipVideoReward(const cranwork::Content& content, const std::string& placementId,
                                           OnSuccess onAdSuccess) = 0;
};

}  // namespace qf::game
