#pragma once

#include "veltrane/resources/controller.h"

namespace qf::veltrane {

/// A leaderboard as it is defined for an edition. The back end splits its players into boards of `capacity`.
struct LeaderboardDefinition {
  int id = 0;
  std::string name;
  std::optional<int> capacity;
  bool autoJoin = false;
  std::optional<int> eventId;

  /// The attributes that make up a score. They are kept joined by ';', as the back end keeps them, so there is always
  /// at least one, if empty.
  [[nodiscard]] std::vector<std::string> attributeNames() const;
  void SetAttributeNames(const std::vector<std::string>& names);
  void Describe(Fields& f);

 private:
  std::string m_attributeNames;
};

/// One player's row.
struct Score {
  std::string playerId;
  std::string nickname;
  std::string leaderboardKey;
  OrderedMap<std::string, double> attributes;

  void Describe(Fields& f) {
    Derived(f, "DeviceId", playerId);
    f("PlayerId", playerId);
    f("Nickname", nickname);
    f("Attributes", attributes);
    f("LeaderboardKey", leaderboardKey);
  }
};

struct Leaderboard {
  int leaderboardDefinitionId = 0;
  std::string key;
  std::string name;
  /// Absent, as opposed to empty, when the board is not to be shown.
  std::optional<std::vector<Score>> scores;

  void Describe(Fields& f) {
    f("LeaderboardDefinitionId", leaderboardDefinitionId);
    f("Key", key);
    f("Name", name);
    f("Scores", scores);
  }
};

namespace api {

struct GetEventLeaderboards {
  int eventId = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "events/{0}/leaderboards", eventId}; }
  void Describe(Fields& f) { f("EventId", eventId); }

  struct Response {
    std::vector<Leaderboard> leaderboards;
    void Describe(Fields& f) { f("Leaderboards", leaderboards); }
  };
};

struct JoinManyLeaderboardsByEventId {
  int eventId = 0;

  [[nodiscard]] Route route() const { return {Verb::Post, "events/{0}/leaderboards", eventId}; }
  void Describe(Fields& f) { f("EventId", eventId); }

  struct Response {
    std::vector<std::string> keys;
    void Describe(Fields& f) { f("Keys", keys); }
  };
};

struct JoinLeaderboardByDefinitionId {
  int leaderboardDefinitionId = 0;

  [[nodiscard]] Route route() const {
    return {Verb::Post, "leaderboards/definitions/{0}/leaderboards", leaderboardDefinitionId};
  }
  void Describe(Fields& f) { f("LeaderboardDefinitionId", leaderboardDefinitionId); }

  struct Response {
    std::string leaderboardKey;
    void Describe(Fields& f) { f("LeaderboardKey", leaderboardKey); }
  };
};

/// A blank name throws `ArgumentError`, here and in the next.
struct JoinLeaderboardByEventIdAndName {
  int eventId = 0;
  std::string leaderboardName;

  [[nodiscard]] Route route() const;
  void Describe(Fields& f) {
    f("EventId", eventId);
    f("LeaderboardName", leaderboardName);
  }
  using Response = JoinLeaderboardByDefinitionId::Response;
};

struct GetLeaderboardByEventIdAndName {
  int eventId = 0;
  std::string leaderboardName;

  [[nodiscard]] Route route() const;
  void Describe(Fields& f) {
    f("EventId", eventId);
    f("LeaderboardName", leaderboardName);
  }

  struct Response {
    std::optional<Leaderboard> leaderboard;
    void Describe(Fields& f) { f("Type", leaderboard); }
  };
};

}  // namespace api

class LeaderboardsController : public Controller {
 public:
  using Controller::Controller;

  CallFor<api::GetEventLeaderboards> GetLeaderboardsByEvent(const Lifetime& owner, int eventId) {
    return m_http.DoRequest(owner, api::GetEventLeaderboards{eventId});
  }
  CallFor<api::JoinLeaderboardByDefinitionId> JoinLeaderboardByDefinitionId(const Lifetime& owner, int definitionId) {
    return m_http.DoRequest(owner, api::JoinLeaderboardByDefinitionId{definitionId});
  }
  CallFor<api::JoinLeaderboardByEventIdAndName> JoinLeaderboardByEventIdAndName(const Lifetime& owner, int eventId,
                                                                                const std::string& name) {
    return m_http.DoRequest(owner, api::JoinLeaderboardByEventIdAndName{eventId, name});
  }
  CallFor<api::JoinManyLeaderboardsByEventId> JoinManyLeaderboardsByEventId(const Lifetime& owner, int eventId) {
    return m_http.DoRequest(owner, api::JoinManyLeaderboardsByEventId{eventId});
  }
};

}  // namespace qf::veltrane
