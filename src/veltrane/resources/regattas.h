/*
 * Defines the requests about regattas, their guilds, members, tasks and groups, and three
 * controllers that send them. Requests that need the same ids inherit them, with their `Describe`,
 * from `GuildInRegatta` or `MemberInRegatta`, and related requests share one `Response`. Several
 * paths serve two requests that differ in verb alone, so verb and path have to be read together.
 * The controllers keep no state of their own here: they arrange their arguments into a request
 * struct and pass it to `m_http.DoRequest`.
 */
#pragma once

#include "veltrane/resources/controller.h"
#include "veltrane/resources/regatta_records.h"

namespace qf::veltrane {

namespace api {

// The bodies and answers that several requests share.
struct GuildInRegatta {
  // The regatta comes first, so a derived request is written `{{regattaId, guildId}}`, with the
  // inner braces filling this base.
  int regattaId = 0;
  std::string guildId;

  void Describe(Fields& f) {
    f("RegattaId", regattaId);
    f("GuildId", guildId);
  }
};

// The player comes first here, while the controller methods take regatta, guild, player. Player
// and guild ids are both text, so a wrong order in the initialiser would compile and send them
// swapped.
struct MemberInRegatta {
  std::string playerId;
  int regattaId = 0;
  std::string guildId;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("RegattaId", regattaId);
    f("GuildId", guildId);
  }
};

// The answer of the requests that list, create, start, speed up, complete or discard tasks. Even
// an action on one task answers with a list.
struct RegattaTaskList {
  std::vector<RegattaTask> tasks;
  void Describe(Fields& f) { f("Tasks", tasks); }
};

struct GetLastRegatta {
  [[nodiscard]] Route route() const { return {Verb::Get, "regattas"}; }

  // Reused by the requests for a regatta by id and for a guild's current one. `regatta` is none
  // when the answer holds no regatta, which callers must test for.
  struct Response {
    std::optional<RegattaDTO> regatta;
    void Describe(Fields& f) { f("Regatta", regatta); }
  };
};

struct GetRegattaById {
  int id = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "regattas/{0}", id}; }
  void Describe(Fields& f) { f("Id", id); }
  using Response = GetLastRegatta::Response;
};

struct GetAllRegattaByGuild {
  std::string guildId;

  [[nodiscard]] Route route() const { return {Verb::Get, "regattas/guilds/{0}", guildId}; }
  // The guild's id is sent under the plain name "Id", as it is in `GetCurrentRegattaByGuild`; in
  // `GetRegattaById` the same name holds a regatta's id.
  void Describe(Fields& f) { f("Id", guildId); }

  struct Response {
    std::vector<RegattaDTO> regattas;
    // A list under the singular name that `GetLastRegatta` uses for a single regatta, so the two
    // answers are not interchangeable.
    void Describe(Fields& f) { f("Regatta", regattas); }
  };
};

struct GetCurrentRegattaByGuild {
  std::string guildId;

  [[nodiscard]] Route route() const { return {Verb::Get, "regattaguilds/{0}/current", guildId}; }
  void Describe(Fields& f) { f("Id", guildId); }
  using Response = GetLastRegatta::Response;
};

struct GetAllRegattaPlayersByGuild : GuildInRegatta {
  // Regatta 3 and guild "g1" give `regattaguilds/3/g1/players`.
  [[nodiscard]] Route route() const { return {Verb::Get, "regattaguilds/{0}/{1}/players", regattaId, guildId}; }

  struct Response {
    std::vector<RegattaPlayer> regattaPlayers;
    void Describe(Fields& f) { f("RegattaPlayers", regattaPlayers); }
  };
};

struct GetRegattaPlayer : MemberInRegatta {
  [[nodiscard]] Route route() const {
    // The placeholders follow the argument order given here, not the order of the base's fields,
    // where the player comes first. Regatta 3, guild "g1" and player "p1" give
    // `regattaguilds/3/g1/players/p1`.
    return {Verb::Get, "regattaguilds/{0}/{1}/players/{2}", regattaId, guildId, playerId};
  }

  struct Response {
    std::optional<RegattaPlayer> regattaPlayer;
    void Describe(Fields& f) { f("RegattaPlayer", regattaPlayer); }
  };
};

struct GetRegattaTaskById {
  int regattaId = 0;
  std::string guildId;
  std::string taskId;

  [[nodiscard]] Route route() const {
    // The segment is "task" in this path, whereas the requests that start or speed up a task use
    // "tasks".
    return {Verb::Get, "regattaguilds/{0}/{1}/task/{2}", regattaId, guildId, taskId};
  }
  void Describe(Fields& f) {
    f("RegattaId", regattaId);
    f("GuildId", guildId);
    f("TaskId", taskId);
  }

  struct Response {
    std::optional<RegattaTask> task;
    void Describe(Fields& f) { f("Task", task); }
  };
};

struct GetRegattaTasksInfo : GuildInRegatta {
  [[nodiscard]] Route route() const { return {Verb::Get, "regattaguilds/{0}/{1}/tasksinfo", regattaId, guildId}; }

  struct Response {
    RegattaTasksInfo regattaTasksInfo;
    // The counters end up two levels deep: "RegattaTasksInfo", and "Info" within it.
    void Describe(Fields& f) { f("RegattaTasksInfo", regattaTasksInfo); }
  };
};

struct GetAllGroups {
  int regattaId = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "regattagroups/{0}", regattaId}; }
  void Describe(Fields& f) { f("RegattaId", regattaId); }

  struct Response {
    std::vector<RegattaGroup> regattaGroups;
    // Holds many groups under the same name that `GetGroupByGroupId` uses for one.
    void Describe(Fields& f) { f("RegattaGroup", regattaGroups); }
  };
};

struct GetAllGuildsFinishRegatta {
  int regattaId = 0;
  std::string groupId;
  std::string guildId;

  // Group comes before guild, both as text, and the controller fills the struct in this same
  // order. Regatta 3, group "a" and guild "g1" give `regattagroups/3/a/g1`.
  [[nodiscard]] Route route() const { return {Verb::Get, "regattagroups/{0}/{1}/{2}", regattaId, groupId, guildId}; }
  void Describe(Fields& f) {
    f("RegattaId", regattaId);
    f("GroupId", groupId);
    f("GuildId", guildId);
  }

  struct Response {
    std::vector<RegattaGuild> regattaGuildItems;
    void Describe(Fields& f) { f("RegattaGuildItems", regattaGuildItems); }
  };
};

struct GetGroupByGroupId {
  int regattaId = 0;
  std::string groupId;

  // The fixed "group" segment sets this apart from the lookup by guild: group "a" of regatta 3 is
  // `regattagroups/3/group/a`, while guild "g1" is `regattagroups/3/g1`.
  [[nodiscard]] Route route() const { return {Verb::Get, "regattagroups/{0}/group/{1}", regattaId, groupId}; }
  void Describe(Fields& f) {
    f("RegattaId", regattaId);
    f("GroupId", groupId);
  }

  struct Response {
    std::optional<RegattaGroup> regattaGroup;
    void Describe(Fields& f) { f("RegattaGroup", regattaGroup); }
  };
};

struct GetGroupByRegattaAndGuild : GuildInRegatta {
  [[nodiscard]] Route route() const { return {Verb::Get, "regattagroups/{0}/{1}", regattaId, guildId}; }
  using Response = GetGroupByGroupId::Response;
};

struct JoinRegatta : GuildInRegatta {
  // The same path as `GetGroupByRegattaAndGuild`, so the verb is what makes this a join and not a
  // lookup. Both answer with the guild's group, if there is one.
  [[nodiscard]] Route route() const { return {Verb::Put, "regattagroups/{0}/{1}", regattaId, guildId}; }
  using Response = GetGroupByGroupId::Response;
};

struct GetRegattaGuild : GuildInRegatta {
  [[nodiscard]] Route route() const { return {Verb::Get, "regattaguilds/{0}/{1}", regattaId, guildId}; }

  struct Response {
    std::optional<RegattaGuild> regattaGuild;
    void Describe(Fields& f) { f("RegattaGuild", regattaGuild); }
  };
};

struct GetAllRegattaTasks : GuildInRegatta {
  [[nodiscard]] Route route() const { return {Verb::Get, "regattaguilds/{0}/{1}/tasks", regattaId, guildId}; }
  using Response = RegattaTaskList;
};

// Callers fill this themselves and hand it to `CreateAllTasks`. The tasks are in the form without
// ids; the answer lists full `RegattaTask` records, which have them.
struct CreateAllRegattaTasks {
  std::vector<RegattaTaskDTO> tasks;
  int regattaId = 0;
  std::string guildId;
  RegattaTasksInfo tasksInfo;
  // Stays false unless the caller sets it, as `CreateAllTasks` passes the request on unchanged.
  bool needOverride = false;

  [[nodiscard]] Route route() const { return {Verb::Post, "regattaguilds/{0}/{1}/tasks", regattaId, guildId}; }
  void Describe(Fields& f) {
    f("Tasks", tasks);
    f("RegattaId", regattaId);
    f("GuildId", guildId);
    f("RegattaTasksInfo", tasksInfo);
    f("NeedOverride", needOverride);
  }
  using Response = RegattaTaskList;
};

// Carries two different tasks: `taskGuid` names an existing one and fills the path, while
// `newTask` describes one to create and has no id yet. The counters travel along in `tasksInfo`.
struct PlayerStartTask {
  std::string playerId;
  RegattaTaskDTO newTask;
  std::string taskGuid;
  int regattaId = 0;
  std::string guildId;
  RegattaTasksInfo tasksInfo;

  [[nodiscard]] Route route() const {
    // `PlayerSpeedUpTask` uses this path too; Post starts the task and Put speeds it up.
    return {Verb::Post, "regattaguilds/{0}/{1}/tasks/{2}", regattaId, guildId, taskGuid};
  }
  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("NewTask", newTask);
    f("TaskGuid", taskGuid);
    f("RegattaId", regattaId);
    f("GuildId", guildId);
    f("RegattaTasksInfo", tasksInfo);
  }
  using Response = RegattaTaskList;
};

// The task id stands before the guild id here, unlike in the path and in the parameters of
// `SpeedUpTask`. Both are text, so the initialiser there has to keep this order. No player is
// named.
struct PlayerSpeedUpTask {
  int regattaId = 0;
  std::string taskGuid;
  std::string guildId;

  [[nodiscard]] Route route() const {
    return {Verb::Put, "regattaguilds/{0}/{1}/tasks/{2}", regattaId, guildId, taskGuid};
  }
  void Describe(Fields& f) {
    f("RegattaId", regattaId);
    f("TaskGuid", taskGuid);
    f("GuildId", guildId);
  }
  using Response = RegattaTaskList;
};

struct PlayerCompleteTask : MemberInRegatta {
  [[nodiscard]] Route route() const {
    // The path ends in the player and "tasks" with no task id, so the request says whose task is
    // completed and not which one. `PlayerDiscardTask` has the same path with Delete.
    return {Verb::Put, "regattaguilds/{0}/{1}/{2}/tasks", regattaId, guildId, playerId};
  }
  using Response = RegattaTaskList;
};

struct PlayerDiscardTask : MemberInRegatta {
  [[nodiscard]] Route route() const {
    return {Verb::Delete, "regattaguilds/{0}/{1}/{2}/tasks", regattaId, guildId, playerId};
  }
  using Response = RegattaTaskList;
};

// Repeats the fields of `MemberInRegatta` instead of inheriting them, because its regatta id has
// another type.
struct AddMember {
  std::string playerId;
  /// A text in this request alone.
  std::string regattaId;
  std::string guildId;

  [[nodiscard]] Route route() const {
    // Adding goes through "players", while `RemoveMember` goes through "members".
    return {Verb::Post, "regattaguilds/{0}/{1}/players/{2}", regattaId, guildId, playerId};
  }
  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("RegattaId", regattaId);
    f("GuildId", guildId);
  }
  using Response = NoData;
};

struct RemoveMember : MemberInRegatta {
  [[nodiscard]] Route route() const {
    return {Verb::Delete, "regattaguilds/{0}/{1}/members/{2}", regattaId, guildId, playerId};
  }
  using Response = NoData;
};

}  // namespace api

class RegattaController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetRegattaById> GetRegattaById(const Lifetime& owner, int regattaId) {
    return m_http.DoRequest(owner, api::GetRegattaById{regattaId});
  }
  CallFor<api::GetLastRegatta> GetLastRegatta(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetLastRegatta{});
  }
};

class RegattaGuildController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::PlayerCompleteTask> CompleteTask(const Lifetime& owner, int regattaId, const std::string& guildId,
                                                const std::string& playerId) {
    // Turns the parameter order regatta, guild, player into the player-first order of
    // `MemberInRegatta`. `DiscardTask` and `GetRegattaPlayer` do the same.
    return m_http.DoRequest(owner, api::PlayerCompleteTask{{playerId, regattaId, guildId}});
  }
  CallFor<api::CreateAllRegattaTasks> CreateAllTasks(const Lifetime& owner, const api::CreateAllRegattaTasks& request) {
    // Takes a finished request because it has lists and counters to fill; the ids inside it also
    // form the path, so they must be set beforehand.
    return m_http.DoRequest(owner, request);
  }
  CallFor<api::PlayerDiscardTask> DiscardTask(const Lifetime& owner, int regattaId, const std::string& guildId,
                                              const std::string& playerId) {
    return m_http.DoRequest(owner, api::PlayerDiscardTask{{playerId, regattaId, guildId}});
  }
  // Sent from this controller although its path lies under `regattas/guilds`. It lists a guild's
  // regattas; `GetCurrentRegattaByGuild` gives at most one.
  CallFor<api::GetAllRegattaByGuild> GetAllRegattaByGuild(const Lifetime& owner, const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetAllRegattaByGuild{guildId});
  }
  CallFor<api::GetRegattaTaskById> GetTaskById(const Lifetime& owner, int regattaId, const std::string& guildId,
                                               const std::string& taskId) {
    return m_http.DoRequest(owner, api::GetRegattaTaskById{regattaId, guildId, taskId});
  }
  CallFor<api::GetAllRegattaTasks> GetAllTasks(const Lifetime& owner, int regattaId, const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetAllRegattaTasks{{regattaId, guildId}});
  }
  CallFor<api::GetRegattaPlayer> GetRegattaPlayer(const Lifetime& owner, int regattaId, const std::string& guildId,
                                                  const std::string& playerId) {
    return m_http.DoRequest(owner, api::GetRegattaPlayer{{playerId, regattaId, guildId}});
  }
  CallFor<api::GetCurrentRegattaByGuild> GetCurrentRegattaByGuild(const Lifetime& owner, const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetCurrentRegattaByGuild{guildId});
  }
  CallFor<api::GetRegattaGuild> GetRegattaGuild(const Lifetime& owner, int regattaId, const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetRegattaGuild{{regattaId, guildId}});
  }
  CallFor<api::PlayerStartTask> PlayerStartTask(const Lifetime& owner, const api::PlayerStartTask& request) {
    // The regatta, guild and task ids must already be in the request, since the path is built from
    // them.
    return m_http.DoRequest(owner, request);
  }
  CallFor<api::PlayerSpeedUpTask> SpeedUpTask(const Lifetime& owner, int regattaId, const std::string& guildId,
                                              const std::string& taskGuid) {
    // The order differs from the parameter list on purpose of the struct: regatta, task, guild.
    return m_http.DoRequest(owner, api::PlayerSpeedUpTask{regattaId, taskGuid, guildId});
  }
  CallFor<api::GetRegattaTasksInfo> GetRegattaTasksInfo(const Lifetime& owner, int regattaId,
                                                        const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetRegattaTasksInfo{{regattaId, guildId}});
  }
  CallFor<api::GetAllRegattaPlayersByGuild> GetAllRegattaPlayersByGuild(const Lifetime& owner, int regattaId,
                                                                        const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetAllRegattaPlayersByGuild{{regattaId, guildId}});
  }
};

// Groups are reached in two ways here: by their own id, or through a guild that takes part in the
// regatta. `JoinRegatta` answers with the group as well, so a separate lookup is not needed when
// the answer holds one.
class RegattaGroupController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::JoinRegatta> JoinRegatta(const Lifetime& owner, int regattaId, const std::string& guildId) {
    return m_http.DoRequest(owner, api::JoinRegatta{{regattaId, guildId}});
  }
  CallFor<api::GetGroupByGroupId> GetGroupByGroupId(const Lifetime& owner, int regattaId, const std::string& groupId) {
    return m_http.DoRequest(owner, api::GetGroupByGroupId{regattaId, groupId});
  }
  CallFor<api::GetGroupByRegattaAndGuild> GetGroupByRegattaAndGuild(const Lifetime& owner, int regattaId,
                                                                    const std::string& guildId) {
    return m_http.DoRequest(owner, api::GetGroupByRegattaAndGuild{{regattaId, guildId}});
  }
  CallFor<api::GetAllGuildsFinishRegatta> GetAllGuildsFinishRegatta(const Lifetime& owner, int regattaId,
                                                                    const std::string& groupId,
                                                                    const std::string& guildId) {
    // Needs the group's id as well as the guild's; a caller that knows just the guild can get it
    // from `GetGroupByRegattaAndGuild`, in `RegattaGroup::groupId`.
    return m_http.DoRequest(owner, api::GetAllGuildsFinishRegatta{regattaId, groupId, guildId});
  }
};

}  // namespace qf::veltrane
