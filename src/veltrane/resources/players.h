/*
 * Defines the player requests, from login and profile updates to nicknames, devices, social ids
 * and debug access, and the controller that sends many of them. Login, profile update and nickname
 * change go through `SendAndKeepPlayer`, which stores the answer's player in `m_player`; the other
 * sending methods go straight to `m_http.DoRequest` and leave it alone. `player()` is therefore
 * empty until an answer, or a direct call of `UpdatePlayerInstance`, supplies a player. Request
 * structs are filled by position, so their field order must match the controller's initialisers.
 */
#pragma once

#include "veltrane/resources/controller.h"
#include "veltrane/resources/guild_records.h"
#include "veltrane/resources/player_records.h"

namespace qf::veltrane {

/// A player as the query for many players lists them.
struct PlayerDTO : Player {
  std::vector<AttributeItem> attributes;
  // Both queries for many players answer with this type, and only one of them asks for the guild,
  // so readers must expect none.
  std::optional<Guild> guild;

  void Describe(Fields& f) {
    // This `Describe` hides the base one, so the base has to be called by name. Without the call
    // the id, nickname and other inherited fields would drop out; with it they sit at the same
    // level as the two added here.
    Player::Describe(f);
    f("Attributes", attributes);
    f("Guild", guild);
  }
};

struct PlayerNicknameDTO {
  std::string playerId;
  std::string nickname;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Nickname", nickname);
  }
};

namespace api {

struct LoginPlayer {
  std::string language;
  std::optional<std::string> deviceModel;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/loginplayer"}; }
  void Describe(Fields& f) {
    f("m_language", language);
    f("m_deviceModel", deviceModel);
  }

  // Also the answer of `UpdatePlayer` and `UpdateNickname`. `SendAndKeepPlayer` relies on the
  // member being called `player`.
  struct Response {
    std::optional<Player> player;
    void Describe(Fields& f) { f("m_player", player); }
  };
};

// `PlayerController::UpdatePlayer` fills this by position. The two dates are neighbours, and so
// are the three flags, so reordering either group would still compile and send values under the
// wrong names.
struct UpdatePlayer {
  DateTime creationDate;
  DateTime lastSaveGame;
  std::optional<int> lastEventId;
  std::string language;
  bool isLocalPersistenceOutdated = false;
  bool deviceCacheInvalid = false;
  bool isFtue = false;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/updateplayer"}; }
  void Describe(Fields& f) {
    f("m_creationDate", creationDate);
    f("m_lastSaveGame", lastSaveGame);
    f("m_lastEventId", lastEventId);
    f("m_language", language);
    f("m_isLocalPersistenceOutdated", isLocalPersistenceOutdated);
    f("m_deviceCacheInvalid", deviceCacheInvalid);
    f("m_isFTUE", isFtue);
  }
  using Response = LoginPlayer::Response;
};

struct UpdateNickname {
  std::string nickname;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/nickname"}; }
  void Describe(Fields& f) { f("m_nickname", nickname); }
  using Response = LoginPlayer::Response;
};

struct GetPlayersNickname {
  std::vector<std::string> playerIds;

  // The same path as `UpdateNickname`: Post looks up the nicknames of many players, Put changes
  // one's own.
  [[nodiscard]] Route route() const { return {Verb::Post, "players/nickname"}; }
  void Describe(Fields& f) { f("m_playerIds", playerIds); }

  struct Response {
    std::vector<PlayerNicknameDTO> nicknames;
    void Describe(Fields& f) { f("m_playersNicknameDto", nicknames); }
  };
};

/// The path's placeholder is sent unfilled, as the back end has always received it; the id is in the body.
struct ReportNickname {
  std::string reportedPlayerId;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/{0}/reportname", "{playerId}"}; }
  void Describe(Fields& f) { f("m_reportedPlayerId", reportedPlayerId); }

  struct Response {
    std::int64_t reportCount = 0;
    void Describe(Fields& f) { f("m_reportCount", reportCount); }
  };
};

// Neither the struct nor the path names a player; what identifies one is the id in the request's
// header. The same holds for `ResetPlayer`, `GetPlayerDevices` and `RemoveSocialId`.
struct DeletePlayer {
  [[nodiscard]] Route route() const { return {Verb::Delete, "players"}; }
  using Response = NoData;
};

struct ResetPlayer {
  [[nodiscard]] Route route() const { return {Verb::Put, "players/reset"}; }
  using Response = NoData;
};

struct GetPlayer {
  std::string deviceId;

  // The value in the path is a device id, not a player id, and `Describe` names it a second time.
  [[nodiscard]] Route route() const { return {Verb::Get, "players/{0}", deviceId}; }
  void Describe(Fields& f) { f("DeviceId", deviceId); }

  struct Response {
    std::optional<Player> player;
    // The name is "Player" here and "m_player" in the login answer, so the two response types
    // cannot stand in for each other.
    void Describe(Fields& f) { f("Player", player); }
  };
};

struct PlayerDebugger {
  [[nodiscard]] Route route() const { return {Verb::Get, "players/debugger"}; }

  struct Response {
    /// -1 keeps the debug tools shut.
    double playerDebuggerTtl = 0;

    void Describe(Fields& f) { f("m_playerDebuggerTTL", playerDebuggerTtl); }
  };
};

struct PutPlayerDebugger {
  std::string playerId;
  std::int64_t timeToLive = 0;

  [[nodiscard]] Route route() const {
    // Both values travel in the query string: player "p1" with 60 gives
    // `players/debugger?playerId=p1&timeToLive=60`. `Describe` lists them as well.
    return {Verb::Put, "players/debugger?playerId={0}&timeToLive={1}", playerId, timeToLive};
  }
  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("TimeTolive", timeToLive);
  }

  struct Response {
    bool result = false;
    void Describe(Fields& f) { f("Result", result); }
  };
};

struct GetPlayersWithAttributes {
  std::vector<std::string> playerIds;
  // Names of the wanted attributes; the answer's `PlayerDTO::attributes` holds full items with
  // values.
  std::vector<std::string> attributes;

  [[nodiscard]] Route route() const { return {Verb::Post, "players/multiple"}; }
  void Describe(Fields& f) {
    f("PlayerIds", playerIds);
    f("Attributes", attributes);
  }

  struct Response {
    std::vector<PlayerDTO> players;
    void Describe(Fields& f) { f("Players", players); }
  };
};

// Takes its fields, `Describe` and `Response` from the base and replaces just the route. `route()`
// is not virtual, so the request must reach `DoRequest` as this type; through a reference to the
// base the guild flag would be lost.
struct GetPlayersWithAttributesAndGuild : GetPlayersWithAttributes {
  [[nodiscard]] Route route() const { return {Verb::Post, "players/multiple?withGuild=true"}; }
};

struct RemoveSocialId {
  [[nodiscard]] Route route() const { return {Verb::Delete, "players/social"}; }
  using Response = GetPlayer::Response;
};

struct UpdateSocialId {
  std::string socialId;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/social/{0}", socialId}; }
  void Describe(Fields& f) { f("SocialId", socialId); }
  using Response = GetPlayer::Response;
};

struct GetPlayerDevices {
  [[nodiscard]] Route route() const { return {Verb::Get, "players/devices"}; }

  struct Response {
    std::vector<PlayerDevice> devices;
    void Describe(Fields& f) { f("Devices", devices); }
  };
};

}  // namespace api

/// Also the keeper of the current player, whose id goes into every request's header.
class PlayerController : public Controller {
 public:
  using Controller::Controller;

  /// None until a login succeeds.
  [[nodiscard]] const std::optional<Player>& player() const { return m_player; }
  /// An absent player is ignored.
  void UpdatePlayerInstance(const std::optional<Player>& player) {
    // Replaces the whole record rather than merging fields. Because an absent player is skipped,
    // nothing in this class empties `m_player` once it is set.
    if (player) m_player = player;
  }

  /// Sends a request whose answer's player becomes the current one before any callback runs.
  template <class Kind>
  CallFor<Kind> SendAndKeepPlayer(const Lifetime& owner, const Kind& request) {
    // The generic lambda accepts any response with an optional `player` member, which is what
    // `Kind::Response` must offer. It captures `this`, so the controller has to exist whenever the
    // lambda runs.
    return m_http.DoRequest(owner, request, [this](const auto& response) { UpdatePlayerInstance(response.player); });
  }

  CallFor<api::LoginPlayer> LoginPlayer(const Lifetime& owner, const std::string& language,
                                        const std::optional<std::string>& deviceModel = {}) {
    return SendAndKeepPlayer(owner, api::LoginPlayer{language, deviceModel});
  }
  /// Sends the record's dates, event, language and flags, and always reports the device's cache as valid.
  CallFor<api::UpdatePlayer> UpdatePlayer(const Lifetime& owner, const Player& values) {
    // `values` is not stored: the current player changes when the answer brings a player, not when
    // the request is sent. Its id, nickname and social id are not part of the request.
    return SendAndKeepPlayer(
        owner, api::UpdatePlayer{values.creationDate, values.lastSaveGame, values.lastEventId, values.language,
                                 values.isLocalPersistenceOutdated, /*deviceCacheInvalid=*/false, values.isFtue});
  }
  CallFor<api::UpdateNickname> UpdateNickname(const Lifetime& owner, const std::string& nickname) {
    return SendAndKeepPlayer(owner, api::UpdateNickname{nickname});
  }

  // These leave the current player as it is, even where the answer holds one.
  CallFor<api::ReportNickname> ReportPlayerBadNickname(const Lifetime& owner, const std::string& reportedPlayerId) {
    return m_http.DoRequest(owner, api::ReportNickname{reportedPlayerId});
  }
  // `player()` goes on returning the old record after this call, as it does after `ResetPlayer`,
  // until a later answer or `UpdatePlayerInstance` replaces it.
  CallFor<api::DeletePlayer> DeletePlayer(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::DeletePlayer{});
  }
  CallFor<api::ResetPlayer> ResetPlayer(const Lifetime& owner) { return m_http.DoRequest(owner, api::ResetPlayer{}); }
  CallFor<api::PlayerDebugger> PlayerDebuggerTTL(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::PlayerDebugger{});
  }
  CallFor<api::GetPlayerDevices> GetPlayerDevices(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetPlayerDevices{});
  }
  CallFor<api::GetPlayersWithAttributes> GetPlayersWithAttributes(const Lifetime& owner,
                                                                  const std::vector<std::string>& playerIds,
                                                                  const std::vector<std::string>& attributes) {
    return m_http.DoRequest(owner, api::GetPlayersWithAttributes{playerIds, attributes});
  }
  CallFor<api::GetPlayersWithAttributesAndGuild> GetPlayersWithAttributesAndGuild(
      const Lifetime& owner, const std::vector<std::string>& playerIds, const std::vector<std::string>& attributes) {
    // The inner braces fill the base struct, which is where both lists live.
    return m_http.DoRequest(owner, api::GetPlayersWithAttributesAndGuild{{playerIds, attributes}});
  }
  // The answer can hold the changed player. A caller that wants it as the current one passes it to
  // `UpdatePlayerInstance`; the same goes for `UpdateSocialId`.
  CallFor<api::RemoveSocialId> RemoveSocialId(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::RemoveSocialId{});
  }
  CallFor<api::UpdateSocialId> UpdateSocialId(const Lifetime& owner, const std::string& socialId) {
    return m_http.DoRequest(owner, api::UpdateSocialId{socialId});
  }
  CallFor<api::GetPlayersNickname> GetPlayersNickname(const Lifetime& owner,
                                                      const std::vector<std::string>& playerIds) {
    return m_http.DoRequest(owner, api::GetPlayersNickname{playerIds});
  }

 private:
  // Written in `UpdatePlayerInstance` alone, so that method is the single place to watch for
  // changes of the current player.
  std::optional<Player> m_player;
};

}  // namespace qf::veltrane
