/*
 * Declares plain records for listings, players, snapshots, event schedules, scaling rules and
 * messages, most of which only hold data. `Describe` pairs each member with its key in the
 * serialized form, so a key can change only together with the other side that reads it. `Describe`
 * is not virtual: a derived record hides its base's version and calls it explicitly to include the
 * inherited members. The event, message and persistence records come from the other resource
 * headers, and the schedule and message types here convert or extend them.
 */
#pragma once

#include "base/random.h"
#include "veltrane/resources/events.h"
#include "veltrane/resources/messages.h"
#include "veltrane/resources/persistence.h"
#include "veltrane/resources/social_medias.h"

namespace qf::veltrane {

// The records that the client shares with the back end's own tools, and that none of its requests carries.

/// One condition of a listing. The key is kept in lower case.
struct QueryFilter {
  // Only the key is lowered; the parameter keeps its case: `Nickname` with `Ana` gives `nickname`
  // and `Ana`. A later direct assignment to `key` is not lowered.
  QueryFilter(std::string_view name, std::string value) : key(ToLower(name)), parameter(std::move(value)) {}

  std::string key;
  std::string parameter;
};

/// The order of a listing. Key and direction are kept in lower case.
struct SortOption {
  // Neither text is checked against a list of known names: `CreationDate` and `DESC` simply become
  // `creationdate` and `desc`. `parameter` is optional, so that a missing value stays distinct
  // from 0.
  SortOption(std::string_view name, std::string_view order, std::optional<std::int64_t> value = {})
      : key(ToLower(name)), direction(ToLower(order)), parameter(value) {}

  std::string key;
  std::string direction;
  std::optional<std::int64_t> parameter;
};

// The outcome of a lookup of several entries: what was found, as `T`, and what was not, as
// strings. A caller can load the misses and leave the hits alone.
template <class T>
struct CacheOptionalList {
  std::vector<T> cacheHit;
  std::vector<std::string> cacheMiss;

  void Describe(Fields& f) {
    f("CacheHit", cacheHit);
    f("CacheMiss", cacheMiss);
  }
};

struct TimeToLiveRequest {
  std::string deviceId;
  // The key says `Timed`, not `Time`, and has to match letter for letter.
  std::int64_t timedToLive = 0;

  void Describe(Fields& f) {
    f("DeviceId", deviceId);
    f("TimedToLive", timedToLive);
  }
};

struct ApiVersionDTO {
  std::string platform;
  int version = 0;

  void Describe(Fields& f) {
    f("Platform", platform);
    f("Version", version);
  }
};

// Narrower than `FilterExpression`: the value can only be a number. The member is called
// `comparison` because `operator` is a C++ keyword, while the key is still `Operator`.
struct AttributeFilter {
  std::string name;
  std::string comparison;
  double value = 0;

  void Describe(Fields& f) {
    f("Name", name);
    f("Operator", comparison);
    f("Value", value);
  }
};

struct PlayerIds {
  std::vector<std::string> ids;
  void Describe(Fields& f) { f("Ids", ids); }
};

struct PlayerListingDTO {
  std::string playerId;
  std::string nickname;
  DateTime creationDate;
  bool isHacker = false;
  std::string language;
  double totalSpent = 0;
  std::vector<std::string> devices;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Nickname", nickname);
    f("CreationDate", creationDate);
    f("IsHacker", isHacker);
    f("Language", language);
    f("TotalSpent", totalSpent);
    f("Devices", devices);
  }
};

/// A reported nickname.
struct BadName {
  std::string playerId;
  std::string name;
  // Optional, so that an unknown count differs from zero votes.
  std::optional<int> votes;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("Name", name);
    f("Votes", votes);
  }
};

struct PlayerDeleteRequestListingDTO {
  std::string playerId;
  DateTime playerCreationDate;
  DateTime creationDate;

  void Describe(Fields& f) {
    f("PlayerId", playerId);
    f("PlayerCreationDate", playerCreationDate);
    f("CreationDate", creationDate);
  }
};

// Adds the request's own id to the listing form.
struct PlayerDeleteRequest : PlayerDeleteRequestListingDTO {
  int id = 0;

  void Describe(Fields& f) {
    f("Id", id);
    // Needed because this `Describe` hides the inherited one; without the call the player and both
    // dates would be left out.
    PlayerDeleteRequestListingDTO::Describe(f);
  }
};

// Holds both a text and a number; neither is optional, so an unset one is an empty text or 0.
struct PlayerAction {
  int id = 0;
  std::string name;
  std::string stringValue;
  double numberValue = 0;
  std::string playerId;

  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("StringValue", stringValue);
    f("NumberValue", numberValue);
    f("PlayerId", playerId);
  }
};

struct PlayerSpecialOffer {
  int specialOfferId = 0;
  std::string playerId;
  bool consumed = false;

  void Describe(Fields& f) {
    f("SpecialOfferId", specialOfferId);
    f("PlayerId", playerId);
    f("Consumed", consumed);
  }
};

struct GroupPlayer {
  std::string groupKey;
  std::string playerId;
  // A flag on the record itself, so a removed member can still be listed.
  bool removed = false;

  void Describe(Fields& f) {
    f("GroupKey", groupKey);
    f("PlayerId", playerId);
    f("Removed", removed);
  }
};

enum class SnapshotType { MANUAL, RESET, MIGRATION };

/// A stored copy of a player's save.
struct Snapshot {
  int key = 0;
  std::string playerId;
  std::string description;
  DateTime creationDate;
  std::optional<DateTime> expirationDate;
  int loadCount = 0;
  std::optional<SnapshotType> type;

  [[nodiscard]] static Snapshot Make(Millis now);
  void Describe(Fields& f) {
    f("Key", key);
    f("PlayerId", playerId);
    f("Description", description);
    f("CreationDate", creationDate);
    f("ExpirationDate", expirationDate);
    f("LoadCount", loadCount);
    f("Type", type);
  }
};

// Keeps a snapshot's own data apart from the saved items that belong to it, so a list of snapshots
// need not carry the saves.
struct SnapshotTuple {
  Snapshot snapshot;
  std::vector<PersistenceItem> persistence;

  void Describe(Fields& f) {
    f("Snapshot", snapshot);
    f("Persistence", persistence);
  }
};

/// The link of a social identity to a player.
struct SocialMediaIdentifier {
  std::string id;
  SocialMediaPlatform platform = {};
  DateTime creationDate;
  std::string playerId;
  // The full record is optional; `playerId` alone makes the link.
  std::optional<Player> player;

  /// Throws `ArgumentError` for a blank id.
  void ChangePlayer(const std::string& newPlayerId);
  // Drops the creation date and the player record, keeping the three members that identify the
  // link.
  [[nodiscard]] SocialMediaDTO ToDTO() const { return {id, platform, playerId}; }
  void Describe(Fields& f) {
    f("Id", id);
    f("Platform", platform);
    f("CreationDate", creationDate);
    f("PlayerId", playerId);
    f("Player", player);
  }
};

/// A schedule that several editions share.
struct EventProfile {
  int id = 0;
  std::string name;
  int taskCount = 0;
  /// Minutes ahead of each edition.
  int offset = 0;
  bool deregistered = false;
  std::vector<Event> events;

  // The start and the end shift by the same offset, so the length of the edition is unchanged
  // unless `GetStartDate` replaces an expired start.
  [[nodiscard]] DateTime GetStartDateWithOffset(const Event& event) const;
  [[nodiscard]] bool IsStartDateExpired(const Event& event, Millis now) const;
  /// A minute from now, once the proper start has passed.
  [[nodiscard]] DateTime GetStartDate(const Event& event, Millis now) const;
  [[nodiscard]] DateTime GetEndDate(const Event& event) const;
  void Describe(Fields& f) {
    f("Id", id);
    f("Name", name);
    f("TaskCount", taskCount);
    f("Offset", offset);
    f("Deregistered", deregistered);
    f("Events", events);
  }
};

/// At `scheduledTime`, the back end is to run `targetTaskCount` tasks for an edition.
struct ScalingRule {
  // `Make` fills the record by position, and id, arn and name are all strings: reordering them
  // would still compile but would mix them up.
  std::string id;
  std::string arn;
  std::string name;
  DateTime scheduledTime;
  int targetTaskCount = 0;
  int eventId = 0;
  DateTime eventEnd;

  [[nodiscard]] static ScalingRule Make(Random& random, DateTime scheduledTime, int targetTaskCount, int eventId,
                                        DateTime eventEnd);
  // Built from `scheduledTime` on each call, so it follows a later change of that time.
  [[nodiscard]] std::string CronExp() const;
  void Describe(Fields& f) {
    f("Id", id);
    f("Arn", arn);
    f("Name", name);
    f("ScheduledTime", scheduledTime);
    f("TargetTaskCount", targetTaskCount);
    f("EventId", eventId);
    f("EventEnd", eventEnd);
  }
};

// The keys `Item1` and `Item2` are the names that a .NET tuple gives its members. Nothing here
// checks that `lowest` is not above `highest`.
struct AttributeRange {
  double lowest = 0;
  double highest = 0;

  void Describe(Fields& f) {
    f("Item1", lowest);
    f("Item2", highest);
  }
};

/// Made-up players for trying a leaderboard out.
struct MockPlayerForLeaderboardDto {
  int eventId = 0;
  int numberOfPlayerToMock = 0;
  // Maps the name of an attribute to the range for its made-up values.
  OrderedMap<std::string, AttributeRange> attributesRange;

  void Describe(Fields& f) {
    f("EventId", eventId);
    f("NumberOfPlayerToMock", numberOfPlayerToMock);
    f("AttributesRange", attributesRange);
  }
};

/// A message for one player, for several or for everyone.
struct MessageDTO {
  std::string msgId;
  std::string playerId;
  std::vector<std::string> playerIds;
  DateTime availableDate;
  std::string message;
  /// In the ticks of a `TimeSpan`.
  std::int64_t expiration = 0;
  std::vector<Gift> gifts;
  bool automaticDisplay = false;
  std::string externalLink;
  std::string imageUrl;
  std::string title;
  std::optional<bool> collected;
  std::optional<DateTime> creationDate;

  [[nodiscard]] static MessageDTO From(const Message& source);
  [[nodiscard]] static MessageDTO From(const api::CreatePlayerMessage& request);
  [[nodiscard]] Message ToMessage(std::string id, Millis now) const;

  // A blank id, such as one of spaces only, counts as no player.
  [[nodiscard]] bool IsPlayerMessage() const { return !IsBlank(playerId); }
  [[nodiscard]] bool IsMultiPlayerMessage() const { return !playerIds.empty(); }
  // Global means that neither kind of recipient is set. The other two kinds do not exclude each
  // other: a message with both a player and a list is of both kinds.
  [[nodiscard]] bool IsGlobalMessage() const { return !IsPlayerMessage() && !IsMultiPlayerMessage(); }
  [[nodiscard]] std::optional<TimeSpan> RealExpiration() const;
  void Describe(Fields& f) {
    f("MsgId", msgId);
    f("PlayerId", playerId);
    f("PlayerIds", playerIds);
    f("AvailableDate", availableDate);
    f("Message", message);
    f("Expiration", expiration);
    f("Gifts", gifts);
    f("AutomaticDisplay", automaticDisplay);
    f("ExternalLink", externalLink);
    f("ImageURL", imageUrl);
    f("Title", title);
    f("Collected", collected);
    f("CreationDate", creationDate);
    // Worked out at the time of the call and not stored, so it follows the dates and `expiration`.
    // It is empty without a creation date.
    Derived(f, "RealExpiration", RealExpiration());
  }
};

struct CreateMessageDTO {
  std::string content;
  std::string from;

  void Describe(Fields& f) {
    f("Content", content);
    f("From", from);
  }
};

struct CreateMessagesDTO : CreateMessageDTO {
  // Adds the target channels to a message that otherwise has the same content and sender.
  std::vector<std::string> channels;

  void Describe(Fields& f) {
    f("Channels", channels);
    // The channels come first, then the inherited members, which would be missing without this
    // call.
    CreateMessageDTO::Describe(f);
  }
};

// Unlike most records here, its keys carry the `m_` prefix, and the members do not.
struct CollectMessageRequest {
  std::string playerId;
  std::string messageId;

  void Describe(Fields& f) {
    f("m_playerId", playerId);
    f("m_messageId", messageId);
  }
};

}  // namespace qf::veltrane
