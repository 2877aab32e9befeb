#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/subscription.h"
#include "veltrane/resources/social_medias.h"

namespace qf::game {

/// One save in a few numbers, for the player to know it by.
struct SavedGameData {
  using AttributeLookup = std::function<std::optional<veltrane::AttributeItem>(std::string_view name)>;

  veltrane::Player player;
  int currentStage = 1;
  double hardCurrencyAmount = 0;
  double softCurrencyAmount = 0;

  [[nodiscard]] static SavedGameData From(veltrane::Player player, const AttributeLookup& attribute);
  [[nodiscard]] static SavedGameData From(const veltrane::ConnectMediaDuplicatedSocialIdError& conflict);
};

/// The competing save that a refusal's message describes. A message of another kind is logged as a warning.
[[nodiscard]] std::optional<veltrane::ConnectMediaDuplicatedSocialIdError> ReadSaveConflict(std::string_view message);

/// Another save competes for this device.
struct SaveConflict {
  SavedGameData cloudSavedGame;
  /// The social identity that belongs to the other save's player. Empty when another device of this player saved last.
  std::string userId;
  /// The sign-in's proof of that identity, without which the back end migrates nothing.
  std::string userProof;
  veltrane::SocialMediaPlatform socialPlatform = veltrane::SocialMediaPlatform::FACEBOOK;

  /// From the message with which connecting an identity failed; none when it failed for another reason.
  [[nodiscard]] static std::optional<SaveConflict> OfSignIn(std::string_view message, std::string userId,
                                                            std::string userProof,
                                                            veltrane::SocialMediaPlatform platform);
};

/// A conflict that the sign-in met while loading; the player is asked once the stage is up.
/// It lives in the application's container.
struct PostponedSaveConflict {
  std::optional<SaveConflict> conflict;
  /// Holds the syncs until the player is asked, where the back end would take them.
  Subscription syncHold;
};

}  // namespace qf::game
