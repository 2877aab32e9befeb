#pragma once

#include <cstdint>

#include "engine/device/device.h"
#include "veltrane/resources/social_medias.h"

// Where loading meets the features. A step does without an interface that nothing is bound to.
namespace qf::game {

class IAdvertiseStartUp {
 public:
  virtual ~IAdvertiseStartUp() = default;
  virtual void Init() = 0;
};

/// The offer wall: what it has paid waits as a pending amount in the save until the player claims it.
class IOfferwallManager {
 public:
  virtual ~IOfferwallManager() = default;
  [[nodiscard]] virtual float SaleBonusMultiplier() const = 0;
  [[nodiscard]] virtual bool IsOnSale() const = 0;
  /// Milliseconds; -1 without a sale, and below 0 once it is over.
  [[nodiscard]] virtual double SaleRemainingTime() const = 0;
  virtual void Init() = 0;
  /// Asks the wall for what it has paid since.
  virtual void CheckEarnedCurrency() = 0;
  virtual void SetPendingCurrency(int amount) = 0;
  [[nodiscard]] virtual int GetPendingCurrency() const = 0;
  /// Shown or not; a wall that is not ready loads again.
  virtual bool TryShowOfferwall() = 0;
};

class IFriendsCount {
 public:
  virtual ~IFriendsCount() = default;
  [[nodiscard]] virtual std::int64_t TotalFriends() const = 0;
  virtual void AddFriendsStageAmount(std::int64_t amount) = 0;
};

[[nodiscard]] inline veltrane::SocialMediaPlatform GameServiceOf(const Device& device) {
  return device.platform() == Platform::IOS ? veltrane::SocialMediaPlatform::APPLE_GAME_CENTER
                                            : veltrane::SocialMediaPlatform::GOOGLE_PLAY_GAMES;
}

}  // namespace qf::game
