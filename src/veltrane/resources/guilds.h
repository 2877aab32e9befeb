/*
 * Describes the guild calls to the back end and offers them as short methods. A request struct in
 * `api` gives its verb and path in `route()`, names its fields in `Describe` and states the type
 * of the answer as `Response`. A method of `GuildsController` fills such a struct from its
 * arguments and hands it to `m_http.DoRequest` together with the caller's lifetime. A new call
 * therefore needs both parts, the struct and the method.
 */
#pragma once

#include "veltrane/resources/controller.h"
#include "veltrane/resources/guild_records.h"

namespace qf::veltrane {

namespace api {

/// The body that several requests share.
struct GuildAndPlayer {
  // The order of these two matters: the controller fills derived requests by position, and both
  // are strings, so a swap would still compile.
  std::string guildId;
  std::string playerId;

  void Describe(Fields& f) {
    f("GuildId", guildId);
    f("PlayerId", playerId);
  }
};

struct GetGuildInfo {
  std::string guildId;

  // The placeholder takes the argument after the pattern: guild "g1" gives guilds/g1.
  [[nodiscard]] Route route() const { return {Verb::Get, "guilds/{0}", guildId}; }
  void Describe(Fields& f) { f("GuildId", guildId); }

  struct Response {
    std::string id;
    std::string name;
    std::string description;
    std::string visualIdentification;
    std::string leaderId;
    int minLevel = 0;
    GuildAccessPolicy accessPolicy = {};
    std::vector<std::string> members;

    void Describe(Fields& f) {
      f("Id", id);
      f("Name", name);
      f("Description", description);
      f("VisualIdentification", visualIdentification);
      f("LeaderId", leaderId);
      f("MinLevel", minLevel);
      f("AccessPolicy", accessPolicy);
      f("Members", members);
    }
  };
};

// A search whose fields become query parameters in `route()`. Filters that are absent and sorts
// that are off are left out there.
struct ListGuildsHub {
  /// Counts only when sorting by members.
  std::optional<int> maxCapacity = 30;
  bool sortByMemberCount = false;
  bool sortByAccessLevel = false;
  std::optional<std::string> nameFilter;
  std::optional<int> desiredLevel;
  // Entries to pass over, not a page number: with 50 to a page, the third page is skip 100 and
  // take 50.
  int skip = 0;
  int take = 50;

  [[nodiscard]] Route route() const;
  void Describe(Fields& f) {
    f("MaxCapacity", maxCapacity);
    f("SortByMemberCount", sortByMemberCount);
    f("SortByAccessLevel", sortByAccessLevel);
    f("NameFilter", nameFilter);
    f("DesiredLevel", desiredLevel);
    f("Skip", skip);
    f("Take", take);
  }

  struct Response {
    std::vector<GuildHubDTO> guilds;
    int total = 0;

    void Describe(Fields& f) {
      f("Guilds", guilds);
      f("Total", total);
    }
  };
};

struct CreateGuild {
  GuildDTO guild;

  [[nodiscard]] Route route() const { return {Verb::Post, "guilds"}; }
  void Describe(Fields& f) { f("Guild", guild); }

  // Holds an id and nothing else, so a caller that wants the guild's other fields has to ask
  // again, for instance with `GetGuildInfo`.
  struct Response {
    std::string guildId;
    void Describe(Fields& f) { f("GuildId", guildId); }
  };
};

struct DeleteGuild {
  std::string id;

  [[nodiscard]] Route route() const { return {Verb::Delete, "guilds/{0}", id}; }
  void Describe(Fields& f) { f("Id", id); }
  using Response = NoData;
};

// `playerId` is the new leader here; the controller passes its `newLeaderId` into that field.
struct TransferGuild : GuildAndPlayer {
  [[nodiscard]] Route route() const { return {Verb::Put, "guilds/{0}/transfer/{1}", guildId, playerId}; }

  struct Response {
    std::optional<GuildDTO> guild;
    void Describe(Fields& f) { f("Guild", guild); }
  };
};

// The path names no guild, so `id` has to be set among the fields. The two texts are not optional,
// unlike the level and the policy: a caller that changes only the level should fill in the current
// texts too, as `Guild::ModifyInformation` overwrites both with whatever it is given. Name and
// leader have requests of their own.
struct UpdateGuild {
  std::string id;
  std::string description;
  std::string visualIdentification;
  std::optional<int> minLevel;
  std::optional<GuildAccessPolicy> accessPolicy;

  [[nodiscard]] Route route() const { return {Verb::Put, "guilds"}; }
  void Describe(Fields& f) {
    f("Id", id);
    f("Description", description);
    f("VisualIdentification", visualIdentification);
    f("MinLevel", minLevel);
    f("AccessPolicy", accessPolicy);
  }

  struct Response {
    std::optional<Guild> guild;
    void Describe(Fields& f) { f("Guild", guild); }
  };
};

// The guild is named in the path, and a name that is not blank also goes into the query.
struct UpdateGuildName {
  std::string guildId;
  std::string name;

  [[nodiscard]] Route route() const;
  void Describe(Fields& f) {
    f("GuildId", guildId);
    f("Name", name);
  }
  using Response = UpdateGuild::Response;
};

// Names only the guild, unlike `LeaveGuild`, which also needs the player. The answer is the type
// `CreateGuild` uses, so a change to that type affects both calls.
struct JoinGuild {
  std::string guildId;

  [[nodiscard]] Route route() const { return {Verb::Put, "guilds/{0}/members", guildId}; }
  void Describe(Fields& f) { f("GuildId", guildId); }
  using Response = CreateGuild::Response;
};

struct LeaveGuild : GuildAndPlayer {
  [[nodiscard]] Route route() const { return {Verb::Delete, "guilds/{0}/members/{1}", guildId, playerId}; }
  using Response = NoData;
};

struct PlayerIsMemberTo {
  std::string playerId;

  // The path has the word "members" where the others have a guild's id, because the search starts
  // from the player.
  [[nodiscard]] Route route() const { return {Verb::Get, "guilds/members/{0}", playerId}; }
  void Describe(Fields& f) { f("PlayerId", playerId); }

  struct Response {
    // May be absent, so test it before reading it.
    std::optional<GuildDTO> guild;
    int guildSize = 0;

    void Describe(Fields& f) {
      f("Guild", guild);
      f("GuildSize", guildSize);
    }
  };
};

struct GetGuildJoinRequests {
  std::string guildId;

  [[nodiscard]] Route route() const { return {Verb::Get, "guilds/{0}/requests", guildId}; }
  void Describe(Fields& f) { f("GuildId", guildId); }

  struct Response {
    // An entry's `playerId`, together with the guild's id, is what accepting or declining that
    // request takes.
    std::vector<GuildJoinRequest> joinRequests;
    void Describe(Fields& f) { f("JoinRequests", joinRequests); }
  };
};

struct AcceptGuildJoinRequest : GuildAndPlayer {
  [[nodiscard]] Route route() const { return {Verb::Post, "guilds/{0}/requests/{1}/accept", guildId, playerId}; }

  struct Response {
    // An answered call can still carry false, so read this as well as the outcome of the call.
    bool success = false;
    void Describe(Fields& f) { f("Success", success); }
  };
};

// Deletes the request itself, so the path is the one for accepting without its last segment, and
// no data comes back.
struct DeclineGuildJoinRequest : GuildAndPlayer {
  [[nodiscard]] Route route() const { return {Verb::Delete, "guilds/{0}/requests/{1}", guildId, playerId}; }
  using Response = NoData;
};

}  // namespace api

// Keeps no state of its own: the constructors and `m_http` come from `Controller`, and `owner` is
// passed on with every request.
class GuildsController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetGuildInfo> GetInfo(const Lifetime& owner, const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetGuildInfo{guildId});
  }
  // Without a request this asks for the first 50 guilds, unfiltered and with neither sort.
  CallFor<api::ListGuildsHub> ListGuildsHub(const Lifetime& owner, const api::ListGuildsHub& request = {}) {
    return m_http.DoRequest(owner, request);
  }
  /// The back end chooses the id.
  CallFor<api::CreateGuild> CreateGuild(const Lifetime& owner, GuildDTO guild) {
    // `guild` was taken by value, so a caller who passed a named object keeps the id in it.
    guild.id.reset();
    return m_http.DoRequest(owner, api::CreateGuild{std::move(guild)});
  }
  CallFor<api::DeleteGuild> DeleteGuild(const Lifetime& owner, const std::string& guildId) {
    return m_http.DoRequest(owner, api::DeleteGuild{guildId});
  }
  CallFor<api::TransferGuild> TransferGuild(const Lifetime& owner, const std::string& guildId,
                                            const std::string& newLeaderId) {
    // The inner braces fill the `GuildAndPlayer` base, the outer ones the request derived from it.
    return m_http.DoRequest(owner, api::TransferGuild{{guildId, newLeaderId}});
  }
  CallFor<api::UpdateGuild> UpdateGuild(const Lifetime& owner, const api::UpdateGuild& request) {
    return m_http.DoRequest(owner, request);
  }
  CallFor<api::UpdateGuildName> UpdateGuildName(const Lifetime& owner, const std::string& guildId,
                                                const std::string& name) {
    return m_http.DoRequest(owner, api::UpdateGuildName{guildId, name});
  }
  CallFor<api::JoinGuild> JoinGuild(const Lifetime& owner, const std::string& guildId) {
    return m_http.DoRequest(owner, api::JoinGuild{guildId});
  }
  CallFor<api::LeaveGuild> LeaveGuild(const Lifetime& owner, const std::string& guildId, const std::string& playerId) {
    return m_http.DoRequest(owner, api::LeaveGuild{{guildId, playerId}});
  }
  CallFor<api::PlayerIsMemberTo> PlayerIsMemberToGuild(const Lifetime& owner, const std::string& playerId) {
    return m_http.DoRequest(owner, api::PlayerIsMemberTo{playerId});
  }
  CallFor<api::GetGuildJoinRequests> GetGuildJoinRequests(const Lifetime& owner, const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetGuildJoinRequests{guildId});
  }
  CallFor<api::AcceptGuildJoinRequest> AcceptGuildJoinRequest(const Lifetime& owner, const std::string& guildId,
                                                              const std::string& playerId) {
    return m_http.DoRequest(owner, api::AcceptGuildJoinRequest{{guildId, playerId}});
  }
  CallFor<api::DeclineGuildJoinRequest> DeclineGuildJoinRequest(const Lifetime& owner, const std::string& guildId,
                                                                const std::string& playerId) {
    return m_http.DoRequest(owner, api::DeclineGuildJoinRequest{{guildId, playerId}});
  }
};

}  // namespace qf::veltrane
