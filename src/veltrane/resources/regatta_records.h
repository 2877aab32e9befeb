/*
 * Holds the data types for regattas: their rules, the guilds, groups and players in them, and the
 * tasks. Times are stored as a start date plus minutes, and end dates are worked out on request by
 * small methods. A `Regatta` carries just its own dates and the id of its definition;
 * `ToRegattaItem` joins the two, and `ToDTO` produces the form with finished dates. `Describe`
 * ties members to their wire names, which in places differ from the member names.
 */
#pragma once

#include <string>
#include <vector>

#include "base/random.h"
#include "veltrane/http/wire.h"

namespace qf::veltrane {

/// A timed competition between guilds, as the controllers deliver it.
struct RegattaDTO {
  int id = 0;
  std::string dataKey;
  DateTime startDate;
  DateTime racingEnd;
  DateTime cooldownEnd;
  int guildMembersQuantity = 0;
  bool isDeleted = false;

  void Describe(Fields& f) {
    f("Id", id);
    f("DataKey", dataKey);
    f("StartDate", startDate);
    // Under the name "Duration" goes a point in time, the end of racing, and under "Cooldown" the
    // end of the rest. Neither is a number of minutes as in `RegattaItem`.
    f("Duration", racingEnd);
    f("Cooldown", cooldownEnd);
    f("GuildMembersQuantity", guildMembersQuantity);
    f("IsDeleted", isDeleted);
  }
};

/// A regatta together with its definition's figures.
struct RegattaItem {
  int id = 0;
  DateTime creationDate;
  /// Each regatta starts when the previous one ended.
  DateTime endDateLastRegatta;
  int regattaDefinitionId = 0;
  std::string dataKey;
  // Copied from the definition and not used for the real start, which `StartRealDate` takes from
  // `endDateLastRegatta`.
  double startDate = 0;
  /// Minutes of racing.
  double duration = 0;
  /// Minutes of rest after the racing.
  double cooldown = 0;
  int guildsQuantity = 0;
  int guildMembersQuantity = 0;
  int guildLevelOffset = 0;
  bool isDeleted = false;

  [[nodiscard]] DateTime StartRealDate() const { return endDateLastRegatta; }
  // Despite the name this returns a moment, not a length. With a start at 10:00, 90 minutes of
  // racing and 30 of cooldown, racing ends at 11:30 and `EndRealDate` gives 12:00.
  [[nodiscard]] DateTime RealDurationDate() const { return StartRealDate() + TimeSpan::FromMinutes(duration); }
  [[nodiscard]] DateTime EndRealDate() const { return StartRealDate() + TimeSpan::FromMinutes(duration + cooldown); }
  // The comparison is strict and includes the cooldown: a regatta that ends at 12:00 is not yet
  // finished at exactly 12:00. `isDeleted` plays no part.
  [[nodiscard]] bool IsFinish(Millis now) const { return DateTime::FromUtc(now) > EndRealDate(); }
  [[nodiscard]] RegattaDTO ToDTO() const;
  void Describe(Fields& f) {
    f("Id", id);
    f("CreationDate", creationDate);
    f("EndDateLastRegatta", endDateLastRegatta);
    f("RegattaDefinitionId", regattaDefinitionId);
    f("DataKey", dataKey);
    f("StartDate", startDate);
    f("Duration", duration);
    f("Cooldown", cooldown);
    f("GuildsQuantity", guildsQuantity);
    f("GuildMembersQuantity", guildMembersQuantity);
    f("GuildLevelOffset", guildLevelOffset);
    f("IsDeleted", isDeleted);
  }
};

/// The rules that a series of regattas follows. Its one flag is a number in the record and a bool in the transfer form.
template <class Flag>
struct RegattaRules {
  int id = 0;
  std::string dataKey;
  DateTime creationDate;
  double startDate = 0;
  double duration = 0;
  double cooldown = 0;
  int guildsQuantity = 0;
  int guildMembersQuantity = 0;
  int guildLevelOffset = 0;
  // The braces give false or 0, so a fresh definition is active in either form.
  Flag inactivateRegattas{};

  void Describe(Fields& f) {
    f("Id", id);
    f("DataKey", dataKey);
    f("CreationDate", creationDate);
    f("StartDate", startDate);
    f("Duration", duration);
    f("Cooldown", cooldown);
    f("GuildsQuantity", guildsQuantity);
    f("GuildMembersQuantity", guildMembersQuantity);
    f("GuildLevelOffset", guildLevelOffset);
    f("InactivateRegattas", inactivateRegattas);
  }
};

using RegattaDefinitionDTO = RegattaRules<bool>;

// Adds no fields of its own, so the inherited `Describe` covers it completely.
struct RegattaDefinition : RegattaRules<int> {
  /// A new, active definition without an id.
  [[nodiscard]] static RegattaDefinition FromDTO(const RegattaDefinitionDTO& dto, Millis now);
  /// The flag counts as set only when it is exactly 1.
  [[nodiscard]] RegattaDefinitionDTO ToRegattaDefinitionItem() const;
};

struct Regatta {
  int id = 0;
  DateTime creationDate;
  DateTime endDateLastRegatta;
  int regattaDefinitionId = 0;
  /// Set only when exactly 1.
  int isDeleted = 0;

  // Takes id, dates and the deleted flag from this record and the remaining figures from
  // `definition`, which must be the one that `regattaDefinitionId` names.
  [[nodiscard]] RegattaItem ToRegattaItem(const RegattaDefinition& definition) const;
  void Describe(Fields& f) {
    f("Id", id);
    f("CreationDate", creationDate);
    f("EndDateLastRegatta", endDateLastRegatta);
    f("RegattaDefinitionId", regattaDefinitionId);
    f("IsDeleted", isDeleted);
  }
};

struct RegattaGuild {
  std::string guildId;
  std::string guildName;
  std::vector<std::string> availableMembers;
  std::vector<std::string> tasks;
  int score = 0;
  std::string groupGuid;
  double averageLevel = 0;
  bool isJoinedGroup = false;

  void Describe(Fields& f) {
    f("GuildId", guildId);
    f("GuildName", guildName);
    f("AvaliableMember", availableMembers);
    f("Tasks", tasks);
    f("Score", score);
    f("GroupGuid", groupGuid);
    f("AverageLevel", averageLevel);
    f("IsJoinedGroup", isJoinedGroup);
  }
};

/// Guilds of similar level in one regatta.
struct RegattaGroup {
  std::string groupId;
  std::vector<RegattaGuild> guilds;
  int minLevel = 0;
  int maxLevel = 0;

  // One operand is widened before subtracting, so levels at the far ends of `int` cannot overflow.
  // Levels 5 to 12 give 7.
  [[nodiscard]] std::int64_t LevelOffset() const { return std::int64_t{maxLevel} - minLevel; }
  void Describe(Fields& f) {
    f("GroupId", groupId);
    // Built on the spot from the two levels, which remain the real source. A group from 5 to 12
    // shows the pair 5 and 12 here and 7 as "LevelOffset".
    Derived(f, "LevelBounds", std::vector{minLevel, maxLevel});
    f("Guilds", guilds);
    f("MinLevel", minLevel);
    f("MaxLevel", maxLevel);
    Derived(f, "LevelOffset", LevelOffset());
  }
};

struct RegattaGuildInfo {
  std::string guildId;
  int regattaId = 0;
  DateTime joinDate;
  int score = 0;
  std::string groupId;

  void Describe(Fields& f) {
    f("GuildId", guildId);
    f("RegattaId", regattaId);
    f("JoinDate", joinDate);
    f("Score", score);
    f("GroupId", groupId);
  }
};

struct RegattaPlayer {
  std::string playerId;
  std::string currentTask;
  bool isBlocked = false;
  int currentScore = 0;
  int discardedTaskCount = 0;
  std::vector<std::string> completedTasks;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("CurrentTask", currentTask);
    f("IsBlocked", isBlocked);
    f("CurrentScore", currentScore);
    f("DiscardedTaskCount", discardedTaskCount);
    f("CompletedTasks", completedTasks);
  }
};

/// A task to create.
struct RegattaTaskDTO {
  // In minutes, since `RegattaTask::FromDTO` copies it unchanged into a field that counts minutes.
  double duration = 0;
  DateTime availableDate;
  int goalAmount = 0;
  int score = 0;
  int gameDataTaskId = 0;

  void Describe(Fields& f) {
    f("Duration", duration);
    // Spelled differently from "AvailableDate" in `RegattaTask`, so the two types cannot read each
    // other's JSON for this field.
    f("AvaliableDate", availableDate);
    f("GoalAmount", goalAmount);
    f("Score", score);
    f("GameDataTaskId", gameDataTaskId);
  }
};

struct RegattaTask {
  std::string id;
  int gameDataTaskId = 0;
  DateTime availableDate;
  int goalAmount = 0;
  int score = 0;
  /// Who works on it; empty for nobody.
  std::string playerId;
  /// In minutes.
  double duration = 0;
  /// The minimum date until it is started.
  DateTime startDate;
  bool isCompleted = false;

  // Gives the new task a fresh id from `random`, as the dto has none.
  [[nodiscard]] static RegattaTask FromDTO(const RegattaTaskDTO& dto, Random& random);
  [[nodiscard]] DateTime ExpirationDate() const {
    // A task started at 10:00 with 45 minutes expires at 10:45. One not yet started returns the
    // default date; without this test the minutes would be added to the minimum date and look like
    // an expiry long past.
    return startDate.isMin() ? DateTime() : startDate + TimeSpan::FromMinutes(duration);
  }
  void Describe(Fields& f) {
    f("Id", id);
    f("GameDataTaskId", gameDataTaskId);
    f("AvailableDate", availableDate);
    f("GoalAmount", goalAmount);
    f("Score", score);
    f("PlayerId", playerId);
    f("Duration", duration);
    f("StartDate", startDate);
    f("IsCompleted", isCompleted);
    // Worked out from `startDate` and `duration` each time, with no member behind it, so it cannot
    // drift from them.
    Derived(f, "ExpirationDate", ExpirationDate());
  }
};

/// Counters of a guild's tasks, by name.
struct RegattaTasksInfo {
  OrderedMap<std::string, int> info;
  // The counters sit one level down, inside "Info", and not directly in the object.
  void Describe(Fields& f) { f("Info", info); }
};

}  // namespace qf::veltrane
