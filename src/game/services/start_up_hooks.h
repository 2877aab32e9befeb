#pragma once

#include <optional>
#include <string>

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

/// The platform's account was found to belong to another player. The choice is put once the town is up.
struct SocialIdConflict {
  struct Details {
    veltrane::ConnectMediaDuplicatedSocialIdError otherSave;
    std::string socialId;
    veltrane::SocialMediaPlatform platform;
  };

  std::optional<Details> pending;

  /// Keeps a refusal that is such a conflict, and says whether it was.
  bool Note(const std::string& refusal, std::string socialId, veltrane::SocialMediaPlatform platform) {
    auto error = veltrane::ConnectMediaDuplicatedSocialIdError::Parse(refusal);
    if (!error || error->errorCode != veltrane::VeltraneErrorCode::DUPLICATE_SOCIAL_ID) return false;
    pending = Details{std::move(*error), std::move(socialId), platform};
    return true;
  }
};

}  // namespace qf::game
