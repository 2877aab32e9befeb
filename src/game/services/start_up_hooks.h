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

class IOfferwallManager {
 public:
  virtual ~IOfferwallManager() = default;
  virtual void Init() = 0;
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
