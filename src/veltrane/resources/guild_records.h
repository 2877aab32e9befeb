#pragma once

#include "base/random.h"
#include "veltrane/resources/player_records.h"

namespace qf::veltrane {

enum class GuildAccessPolicy { PUBLIC, PRIVATE };

struct GuildDTO {
  /// None for a guild that is still to be created.
  std::optional<std::string> id;
  std::string name;
  /// The key of its emblem.
  std::string visualIdentification;
  std::string description;
  int minLevel = 0;
  GuildAccessPolicy accessPolicy = {};
  std::string leaderId;

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("VisualIdentification", visualIdentification);
    f("Description", description);
    f("MinLevel", minLevel);
    f("AccessPolicy", accessPolicy);
    f("LeaderId", leaderId);
  }
};

/// A guild as a search lists it.
struct GuildHubDTO {
  std::string id;
  std::string name;
  std::string visualIdentification;
  int minLevel = 0;
  GuildAccessPolicy accessPolicy = {};
  int membersCount = 0;

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("VisualIdentification", visualIdentification);
    f("MinLevel", minLevel);
    f("AccessPolicy", accessPolicy);
    f("MembersCount", membersCount);
  }
};

struct GuildJoinRequest {
  std::string playerId;
  std::string nickname;
  DateTime creationDate;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Nickname", nickname);
    f("CreationDate", creationDate);
  }
};

/// The members of a guild or of a leaderboard.
struct Group {
  std::string key;
  DateTime creationDate;
  bool deleted = false;
  std::optional<int> leaderboardDefinitionId;

  void Describe(Fields& f) {
    f("Key", key);
    f("CreationDate", creationDate);
    f("Deleted", deleted);
    f("LeaderboardDefinitionId", leaderboardDefinitionId);
  }
};

struct Guild {
  std::string id;
  std::string name;
  std::string description;
  std::string visualIdentification;
  std::string leaderId;
  std::string groupKey;
  int minLevel = 0;
  GuildAccessPolicy accessPolicy = {};
  std::optional<Group> group;
  std::optional<Player> leader;

  /// A new guild with a fresh id, which is also its group's key. The id in `dto` is dropped.
  [[nodiscard]] static Guild FromDTO(const GuildDTO& dto, Random& random);
  [[nodiscard]] GuildDTO ToDTO() const;

  /// These two throw `InvalidOperationError` for a blank text.
  void ModifyName(const std::string& newName);
  void ModifyLeaderId(const std::string& newLeaderId);
  void ModifyInformation(const std::string& newDescription, const std::string& newVisualIdentification,
                         std::optional<int> newMinLevel, std::optional<GuildAccessPolicy> newAccessPolicy);

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("Description", description);
    f("VisualIdentification", visualIdentification);
    f("LeaderId", leaderId);
    f("GroupKey", groupKey);
    f("MinLevel", minLevel);
    f("AccessPolicy", accessPolicy);
    f("Group", group);
    f("Leader", leader);
  }
};

}  // namespace qf::veltrane
