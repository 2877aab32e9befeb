#pragma once

#include <optional>
#include <string>
#include <vector>

#include "veltrane/http/veltrane_error.h"
#include "veltrane/http/wire.h"

namespace qf::veltrane {

/// The back end's record of one installation's player.
struct Player {
  std::string playerId;
  std::string nickname;
  std::string socialId;
  DateTime creationDate;
  /// The minimum date while the back end holds no save.
  DateTime lastSaveGame;
  std::string lastSaveDeviceId;
  std::optional<int> lastEventId;
  std::string language;
  bool isHacker = false;
  /// This device is to clear its file cache.
  bool deviceCacheInvalid = false;
  /// The save was changed on the back end.
  bool isLocalPersistenceOutdated = false;
  bool isFtue = false;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Nickname", nickname);
    f("SocialId", socialId);
    f("CreationDate", creationDate);
    f("LastSaveGame", lastSaveGame);
    f("LastSaveDeviceId", lastSaveDeviceId);
    f("LastEventId", lastEventId);
    f("Language", language);
    f("IsHacker", isHacker);
    f("DeviceCacheInvalid", deviceCacheInvalid);
    f("IsLocalPersistenceOutdated", isLocalPersistenceOutdated);
    f("IsFTUE", isFtue);
  }
};

struct PlayerDevice {
  std::string playerId;
  std::string deviceId;
  std::string model;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("DeviceId", deviceId);
    f("Model", model);
  }
};

/// A named number that the back end keeps for a player.
struct AttributeItem {
  std::string playerId;
  std::string name;
  double value = 0;
  /// How long it lives; none for a lasting value.
  std::optional<TimeSpan> expirationDate;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Name", name);
    f("Value", value);
    f("ExpirationDate", expirationDate);
  }
};

/// The message of a refused social link (1005) or of a sync from an outdated device (1006): the competing save.
struct ConnectMediaDuplicatedSocialIdError {
  /// A message without a code counts as a duplicated id.
  ErrorCode errorCode = ErrorCode::DUPLICATE_SOCIAL_ID;
  std::optional<Player> player;
  std::vector<AttributeItem> attributes;

  /// Throws `JsonError` for a message of another kind.
  [[nodiscard]] static ConnectMediaDuplicatedSocialIdError Parse(std::string_view message) {
    return FromJson<ConnectMediaDuplicatedSocialIdError>(Json::Parse(message), kWireOptions);
  }
  void Describe(Fields& f) {
    f("ErrorCode", errorCode);
    f("Player", player);
    f("Attributes", attributes);
  }
};

struct DeviceMightBeOutdatedError : ConnectMediaDuplicatedSocialIdError {
  DeviceMightBeOutdatedError() { errorCode = ErrorCode::OUTDATED_DEVICE; }
};

}  // namespace qf::veltrane
