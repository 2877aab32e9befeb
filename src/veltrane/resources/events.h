/*
 * Declares live event editions, a player's part in them and the requests that list, join and leave
 * them. `EventController` covers the reading side and `EventPlayerController` joining and leaving;
 * both pass a filled request to `m_http.DoRequest` and return its call. An edition stores its
 * start and its length, and the end and the remaining times are derived from these. The methods
 * that depend on the clock take `now` as an argument, so one value can serve several checks.
 */
#pragma once

#include "veltrane/resources/controller.h"
#include "veltrane/resources/leaderboards.h"
#include "veltrane/resources/player_records.h"

namespace qf::veltrane {

/// One edition of a live event.
struct Event {
  /// The edition's number.
  int id = 0;
  /// The id of the content that it plays.
  std::string content;
  DateTime startDate;
  /// In hours.
  double duration = 0;
  bool deleted = false;
  // None when the edition belongs to no shared profile.
  std::optional<int> profileId;
  std::vector<LeaderboardDefinition> leaderboardDefinitions;

  // Fractions of an hour count: a start at 10:00 with a duration of 1.5 ends at 11:30.
  [[nodiscard]] DateTime EndDate() const { return startDate + TimeSpan::FromHours(duration); }
  // Falls to 0 at the start and is negative afterwards, so a countdown has to handle values below
  // zero.
  [[nodiscard]] Millis TimeToStart(Millis now) const { return (startDate - DateTime::FromUtc(now)).millis(); }
  // Negative once the edition is over. Like the other time methods, it does not look at `deleted`.
  [[nodiscard]] Millis TimeToEnd(Millis now) const { return (EndDate() - DateTime::FromUtc(now)).millis(); }
  // Strict: at the exact start this is still false, while `TimeToStart` is already 0.
  [[nodiscard]] bool Started(Millis now) const { return startDate < DateTime::FromUtc(now); }
  void Describe(Fields& f) {
    f("Id", id);
    f("Content", content);
    f("StartDate", startDate);
    f("Duration", duration);
    f("Deleted", deleted);
    f("ProfileId", profileId);
    f("LeaderboardDefinitionsArray", leaderboardDefinitions);
  }
};

/// The same edition as a player's list gives it, with another name for its leaderboards.
struct EventDTO : Event {
  void Describe(Fields& f) {
    // The base lists the leaderboards as `LeaderboardDefinitionsArray`, and the next line lists
    // the same inherited vector under the second key. No separate copy exists that could differ.
    Event::Describe(f);
    f("LeaderboardDefinitions", leaderboardDefinitions);
  }
};

/// A player's part in an edition.
struct EventPlayer {
  std::string playerId;
  int eventId = 0;
  DateTime creationDate;
  /// When the player was removed; none while taking part.
  std::optional<DateTime> remotionDate;
  // The edition and the player are optional extras; the two ids above already identify the entry.
  std::optional<Event> event;
  std::optional<Player> player;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("EventId", eventId);
    f("CreationDate", creationDate);
    f("RemotionDate", remotionDate);
    f("Event", event);
    f("Player", player);
  }
};

namespace api {

struct GetCurrentEvents {
  [[nodiscard]] Route route() const { return {Verb::Get, "events/current"}; }

  struct Response {
    std::vector<Event> events;
    void Describe(Fields& f) { PrefixOptional(f, "m_events", events); }
  };
};

// Reuses the reply of `GetCurrentEvents`, so a change to that type changes both calls.
struct GetStaticRange {
  [[nodiscard]] Route route() const { return {Verb::Get, "events/static-range"}; }
  using Response = GetCurrentEvents::Response;
};

struct GetPlayerEvents {
  // Without a date the query is still sent, with an empty `until=`.
  std::optional<DateTime> until;

  // The hour is converted to the 12-hour clock by `(hour + 11) % 12 + 1`: 0 gives 12 AM, 12 gives
  // 12 PM and 14 gives 2 PM.
  [[nodiscard]] Route route() const;
  void Describe(Fields& f) { f("m_until", until); }

  // Three separate lists, whose members are `EventDTO`, so each edition accepts either key for its
  // leaderboards.
  struct Response {
    std::vector<EventDTO> playerEvents;
    std::vector<EventDTO> currentEvents;
    std::vector<EventDTO> nextEvents;

    void Describe(Fields& f) {
      PrefixOptional(f, "m_playerEvents", playerEvents);
      PrefixOptional(f, "m_currentEvents", currentEvents);
      PrefixOptional(f, "m_nextEvents", nextEvents);
    }
  };
};

// Answers for the current player: the path carries the edition but no player id.
struct IsPlayerInEvent {
  int eventId = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "player/eventplayers/{0}/joined", eventId}; }
  void Describe(Fields& f) { f("EventId", eventId); }

  struct Response {
    bool isJoin = false;
    void Describe(Fields& f) { f("IsJoin", isJoin); }
  };
};

struct GetPlayerDivisionByEvent {
  int eventId = 0;

  [[nodiscard]] Route route() const { return {Verb::Get, "events/{0}/players/division", eventId}; }
  void Describe(Fields& f) { f("EventId", eventId); }

  struct Response {
    std::string divisionKey;
    void Describe(Fields& f) { f("DivisionKey", divisionKey); }
  };
};

// Joining is a PUT on the path that `LeaveEvent` uses with DELETE. The reply names the
// leaderboards by key, and one join can give several.
struct JoinEventAndLeaderboards {
  int eventId = 0;

  [[nodiscard]] Route route() const { return {Verb::Put, "eventplayers/{0}/players", eventId}; }
  void Describe(Fields& f) { f("EventId", eventId); }

  struct Response {
    int eventId = 0;
    std::vector<std::string> leaderboardKeys;

    void Describe(Fields& f) {
      f("EventId", eventId);
      f("LeaderboardKeys", leaderboardKeys);
    }
  };
};

struct LeaveEvent {
  int eventId = 0;

  [[nodiscard]] Route route() const { return {Verb::Delete, "eventplayers/{0}/players", eventId}; }
  // This key has the `m_` prefix, while the join request sends the same id as `EventId`.
  void Describe(Fields& f) { f("m_eventId", eventId); }
  using Response = NoData;
};

// Addresses the player by device id, unlike `LeaveEvent`, and names no edition.
struct DeletePlayerEvent {
  std::string deviceId;

  [[nodiscard]] Route route() const { return {Verb::Delete, "players/event/{0}", deviceId}; }
  void Describe(Fields& f) { f("DeviceId", deviceId); }
  using Response = NoData;
};

// Same path as `DeletePlayerEvent`, with PUT in place of DELETE. Only the device id is sent, so
// the choice of the edition lies with the back end.
struct PutCurrentEventToPlayer {
  std::string deviceId;

  [[nodiscard]] Route route() const { return {Verb::Put, "players/event/{0}", deviceId}; }
  void Describe(Fields& f) { f("DeviceId", deviceId); }
  using Response = NoData;
};

}  // namespace api

class EventController : public Controller {
 public:
  using Controller::Controller;

  // `until` may be left out, which sends the request without a limit date.
  CallFor<api::GetPlayerEvents> GetPlayerEvents(const Lifetime& owner, const std::optional<DateTime>& until = {}) {
    return m_http.DoRequest(owner, api::GetPlayerEvents{until});
  }
  CallFor<api::GetCurrentEvents> GetCurrentEvents(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetCurrentEvents{});
  }
  /// Every edition that the game may show.
  CallFor<api::GetStaticRange> GetStaticRangeEvents(const Lifetime& owner) {
    return m_http.DoRequest(owner, api::GetStaticRange{});
  }
  // The reply's `isJoin` holds the answer; the call itself succeeds or fails on its own.
  CallFor<api::IsPlayerInEvent> OnPlayerIsInTheEvent(const Lifetime& owner, int eventId) {
    return m_http.DoRequest(owner, api::IsPlayerInEvent{eventId});
  }
};

class EventPlayerController : public Controller {
 public:
  using Controller::Controller;

  // `api::` is needed here and in `LeaveEvent`, because each method has the name of its request
  // and would hide it.
  CallFor<api::JoinEventAndLeaderboards> JoinEventAndLeaderboards(const Lifetime& owner, int eventId) {
    return m_http.DoRequest(owner, api::JoinEventAndLeaderboards{eventId});
  }
  CallFor<api::LeaveEvent> LeaveEvent(const Lifetime& owner, int eventId) {
    return m_http.DoRequest(owner, api::LeaveEvent{eventId});
  }
};

}  // namespace qf::veltrane
