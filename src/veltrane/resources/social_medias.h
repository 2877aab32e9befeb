/*
 * Declares the requests that tie players to devices and to social network identities, with two
 * controllers that send them. Each controller method packs its arguments into a request struct and
 * hands it, with the caller's `Lifetime`, to `DoRequest`; the controllers here add no state of
 * their own. Ordinary parameters travel through `Describe` or the path. The sign-in proof takes a
 * separate way, through the route's secret headers.
 */
#pragma once

#include "base/text.h"
#include "veltrane/resources/controller.h"
#include "veltrane/resources/player_records.h"

namespace qf::veltrane {

// Numbering starts at 1, so a platform initialised with `{}` holds 0, which is none of these. Set
// it before sending a request.
enum class SocialMediaPlatform { FACEBOOK = 1, APPLE_SIGN_IN = 2, APPLE_GAME_CENTER = 3, GOOGLE_PLAY_GAMES = 4 };

/// A player's identity on a social network.
struct SocialMediaDTO {
  std::string id;
  SocialMediaPlatform platform = {};
  /// Filled in by the back end.
  std::optional<std::string> playerId;

  // Lets an entry be made empty and filled through `Describe` afterwards. The blank check does not
  // run on this way in, so such an entry can have an empty id.
  SocialMediaDTO() = default;
  /// Throws `ArgumentError` for a blank id.
  SocialMediaDTO(std::string socialId, SocialMediaPlatform network, std::optional<std::string> owner = {})
      : id(std::move(socialId)), platform(network), playerId(std::move(owner)) {
    // Tests the member and not the parameter, because `socialId` has already been moved from and
    // its content can no longer be relied on.
    if (IsBlank(id)) throw ArgumentError("id");
  }

  void Describe(Fields& f) {
    f("Id", id);
    f("Platform", platform);
    f("PlayerId", playerId);
  }
};

namespace api {

struct GetDevice {
  std::string deviceId;

  [[nodiscard]] Route route() const { return {Verb::Get, "devices/{0}", deviceId}; }
  void Describe(Fields& f) { f("DeviceId", deviceId); }

  struct Response {
    // May be absent, also in the answers to `UpdateDevice` and `MigrateAccountWithSocialId`, which
    // reuse this type. Check it before reading the device.
    std::optional<PlayerDevice> device;
    void Describe(Fields& f) { f("Device", device); }
  };
};

// Sends the player's id as a field; the path has no id slot, unlike those of `GetDevice` and
// `RemoveDevice`.
struct UpdateDevice {
  std::string playerId;

  [[nodiscard]] Route route() const { return {Verb::Put, "devices"}; }
  void Describe(Fields& f) { f("PlayerId", playerId); }
  using Response = GetDevice::Response;
};

struct RemoveDevice {
  std::string deviceId;

  [[nodiscard]] Route route() const { return {Verb::Delete, "devices/{0}", deviceId}; }
  void Describe(Fields& f) { f("DeviceId", deviceId); }
  using Response = NoData;
};

/// The header in which connecting or migrating shows the proof that the platform's sign-in gave.
inline constexpr const char* kIdentityProofHeader = "X-Identity-Proof";

// `DevicesController::MigrateDevice` fills this by position. `deviceId` and `socialId` are both
// strings, so swapping them would compile and send each under the other's name.
struct MigrateAccountWithSocialId {
  std::string deviceId;
  std::string socialId;
  SocialMediaPlatform platform = {};
  bool overrideAccount = false;
  /// Travels as `kIdentityProofHeader`.
  std::string proof;

  // Built in steps because the proof must be added to `secretHeaders`. The header is added even
  // when `proof` is empty.
  [[nodiscard]] Route route() const {
    Route route{Verb::Put, "devices/migrate"};
    route.secretHeaders.emplace_back(kIdentityProofHeader, proof);
    return route;
  }
  // Leaves `proof` out, so the header stays the only place where it travels. Keep it that way when
  // adding fields.
  void Describe(Fields& f) {
    f("DeviceId", deviceId);
    f("SocialId", socialId);
    f("Platform", platform);
    f("OverrideAccount", overrideAccount);
  }
  using Response = GetDevice::Response;
};

// Also the base of `DisconnectSocialMedia`, so a member or field added here appears in that
// request too.
struct ConnectMedia {
  std::string id;
  SocialMediaPlatform platform = {};
  /// Travels as `kIdentityProofHeader`.
  std::string proof;

  [[nodiscard]] Route route() const {
    Route route{Verb::Post, "social-medias/connect"};
    route.secretHeaders.emplace_back(kIdentityProofHeader, proof);
    return route;
  }
  void Describe(Fields& f) {
    f("Id", id);
    f("Platform", platform);
  }
  using Response = NoData;
};

// Inherits the fields and the answer type but hides the base's `route()`, so no proof header is
// sent. `route()` is not virtual: calling it through a `ConnectMedia` reference would give the
// connect route instead.
struct DisconnectSocialMedia : ConnectMedia {
  [[nodiscard]] Route route() const { return {Verb::Delete, "social-medias/disconnect"}; }
};

// All three values travel as fields, since the path is fixed. `SocialMediasController::Migrate`
// fills them by position, so keep their order.
struct MigrateSocialMedia {
  std::string id;
  SocialMediaPlatform platform = {};
  std::string playerId;

  [[nodiscard]] Route route() const { return {Verb::Put, "social-medias/migrate"}; }
  void Describe(Fields& f) {
    f("Id", id);
    f("Platform", platform);
    f("PlayerId", playerId);
  }
  using Response = NoData;
};

// Has no parameters, so the request itself does not say which player is meant.
struct GetPlayerSocialMedias {
  [[nodiscard]] Route route() const { return {Verb::Get, "social-medias/players"}; }

  struct Response {
    std::vector<SocialMediaDTO> medias;
    void Describe(Fields& f) { f("Medias", medias); }
  };
};

// Uses POST to look up, with the whole list of identities sent as a field.
struct GetPlayerIds {
  std::vector<SocialMediaDTO> identifiers;

  [[nodiscard]] Route route() const { return {Verb::Post, "social-medias"}; }
  void Describe(Fields& f) { f("Identifiers", identifiers); }

  struct Response {
    // The same type goes out and comes back. `playerId` is optional in each entry, so test it
    // before use.
    std::vector<SocialMediaDTO> identifiers;
    void Describe(Fields& f) { f("Identifiers", identifiers); }
  };
};

}  // namespace api

class DevicesController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetDevice> GetDevice(const Lifetime& owner, const std::string& deviceId) {
    return m_http.DoRequest(owner, api::GetDevice{deviceId});
  }
  CallFor<api::UpdateDevice> UpdateDevice(const Lifetime& owner, const std::string& playerId) {
    return m_http.DoRequest(owner, api::UpdateDevice{playerId});
  }
  CallFor<api::RemoveDevice> RemoveDevice(const Lifetime& owner, const std::string& deviceId) {
    return m_http.DoRequest(owner, api::RemoveDevice{deviceId});
  }
  /// `proof` is the sign-in's proof of the identity.
  CallFor<api::MigrateAccountWithSocialId> MigrateDevice(const Lifetime& owner, const std::string& deviceId,
                                                         const std::string& socialId, SocialMediaPlatform platform,
                                                         bool overrideAccount, const std::string& proof) {
    return m_http.DoRequest(owner,
                            api::MigrateAccountWithSocialId{deviceId, socialId, platform, overrideAccount, proof});
  }
};

class SocialMediasController : public Controller {
 public:
  using Controller::Controller;

  /// When the identity belongs to another player, the error's message is a `ConnectMediaDuplicatedSocialIdError`.
  /// `proof` is the sign-in's proof of the identity.
  CallFor<api::ConnectMedia> Connect(const Lifetime& owner, const std::string& socialId, SocialMediaPlatform platform,
                                     const std::string& proof) {
    return m_http.DoRequest(owner, api::ConnectMedia{socialId, platform, proof});
  }
  CallFor<api::DisconnectSocialMedia> Disconnect(const Lifetime& owner, const std::string& socialId,
                                                 SocialMediaPlatform platform) {
    // The outer braces build the request and the inner ones its `ConnectMedia` base. The last `{}`
    // is an empty `proof`, which this request's route does not read.
    return m_http.DoRequest(owner, api::DisconnectSocialMedia{{socialId, platform, {}}});
  }
  CallFor<api::MigrateSocialMedia> Migrate(const Lifetime& owner, const std::string& socialId,
                                           SocialMediaPlatform platform, const std::string& playerId) {
    return m_http.DoRequest(owner, api::MigrateSocialMedia{socialId, platform, playerId});
  }
  CallFor<api::GetPlayerSocialMedias> GetPlayerMedias(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetPlayerSocialMedias{});
  }
  CallFor<api::GetPlayerIds> GetPlayerIdsBySocialMedias(const Lifetime& owner,
                                                        const std::vector<SocialMediaDTO>& medias) {
    // The list is copied into the request, so the caller may change or drop its own afterwards. An
    // empty list is sent like any other.
    return m_http.DoRequest(owner, api::GetPlayerIds{medias});
  }
};

}  // namespace qf::veltrane
