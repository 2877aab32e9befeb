#pragma once

#include <functional>
#include <optional>

#include "game/services/adverts.h"

namespace qf::game {

/// Adverts that end at once.
struct FakeAdverts : IAdvertiseManager {
  bool ready = true;
  bool canSkip = false;
  /// With one, every advert fails.
  std::optional<int> errorCode;
  int shown = 0;
  /// What every placement pays.
  int amount = 1;
  /// Runs as each advert ends, before it answers.
  std::function<void()> onEnd;

  bool CanSkipAds() const override { return canSkip; }
  bool IsAdReady() const override { return ready; }
  float GetLoadAdsTimeout() const override { return 5; }

  void ShowAd(const cranwork::Content&, const std::string&, OnSuccess onSuccess, OnFailure onFailure) override {
    ++shown;
    if (onEnd) onEnd();
    errorCode ? onFailure(*errorCode) : onSuccess(amount);
  }
  void SubscriptionSkipVideoReward(const cranwork::Content&, const std::string&, OnSuccess onSuccess) override {
    onSuccess(amount);
  }
  int GetAmountByPlacement(const cranwork::Content&, const std::string&) const override { return amount; }
  int AmountAdsViewed() const override { return shown; }
};

}  // namespace qf::game
