/*
 * Turns the schedule in the back end's "events" setting into numbered editions, lists them and
 * lets players join. A schedule entry describes its first edition, and repeats are computed on
 * each call by shifting its id and start, so they are not stored. EditionsMeeting expands the
 * entries over a time range, while ScheduledEditionOf finds one edition by its id alone. JoinEvent
 * records the player and then takes a seat on each board through SeatOf. Only joins and seats are
 * kept in the database.
 */
#include "server/api/events.h"

#include <algorithm>
#include <cmath>

#include "base/files.h"
#include "base/format.h"
#include "base/text.h"

namespace qf::server {
namespace {

constexpr Millis kHour = 3'600'000;
/// How far back and ahead the static range reaches: an edition that ended lately is still listed, so that those who
/// played it can collect.
constexpr Millis kRangeReach = kHour * 24 * 7;
/// A bound on the editions that one entry may make in a range, whatever its numbers.
constexpr int kMostRepeats = 64;
/// Leaderboard definitions are numbered within their edition.
constexpr int kDefinitionsPerEdition = 100;

// One run of an event. The first edition of an entry serves as the pattern for its repeats, which
// differ from it in id and start alone.
struct Edition {
  int id = 0;
  std::string content;
  Millis start = 0;
  double hours = 0;
  bool deleted = false;
  Json::Array leaderboards;
  /// What a middling rival of its boards earns a second, from the start; 0 for rivals of fixed numbers.
  double rivalsPerSecond = 0;

  // Hours may be fractional: 1.5 becomes 5,400,000 milliseconds.
  [[nodiscard]] Millis end() const { return start + std::llround(hours * static_cast<double>(kHour)); }
  // Both bounds are exclusive, so an edition is not yet running in the very millisecond of its
  // start.
  [[nodiscard]] bool IsRunning(Millis now) const { return !deleted && start < now && now < end(); }
};

template <class T>
T Member(const Json& entry, std::string_view name) {
  try {
    return FromJson<T>(entry[name]);
  } catch (const JsonError& error) {
    // A plain Error and not a Refusal, because the mistake lies in the setting and not in the
    // player's request.
    throw Error(Format("The event setting's {0}: {1}", name, error.what()));
  }
}

/// An entry of the schedule: its first edition, and the time between repeats (0 for none).
std::pair<Edition, Millis> FirstEditionOf(const Json& entry) {
  // The values are matched by position, so they must stay in the order of Edition's members. A
  // start date that cannot be read becomes kMinDate.
  Edition first{Member<int>(entry, "Id"),
                Member<std::string>(entry, "Content"),
                ParseIso8601(Member<std::string>(entry, "StartDate")).value_or(kMinDate),
                Member<double>(entry, "Duration"),
                Member<bool>(entry, "Deleted"),
                Member<Json::Array>(entry, "Leaderboards"),
                entry.Find("RivalsPerSecond") ? Member<double>(entry, "RivalsPerSecond") : 0.0};
  if (!std::isfinite(first.rivalsPerSecond) || first.rivalsPerSecond < 0) first.rivalsPerSecond = 0;
  // One malformed entry throws, which fails the whole call and not just that entry.
  if (!IsSafePathComponent(first.content) || !std::isfinite(first.hours) || first.hours <= 0) {
    throw Error(Format("The event setting's edition {0} is malformed", first.id));
  }
  const double every = Member<double>(entry, "RepeatEveryHours");
  // Zero, negative and non-finite intervals all mean no repeats, and so does one too short to
  // round to a millisecond.
  const Millis period = std::isfinite(every) && every > 0 ? std::llround(every * static_cast<double>(kHour)) : 0;
  return {std::move(first), period};
}

/// The editions of the schedule whose windows meet [from, to), in the schedule's order.
std::vector<Edition> EditionsMeeting(const Call& call, Millis from, Millis to) {
  std::vector<Edition> editions;
  const Json schedule = call.content.BackEndSetting("events");
  if (schedule.isNull()) return editions;
  for (const Json& entry : schedule.AsArray()) {
    const auto [first, period] = FirstEditionOf(entry);
    // The first repeat that may still be running at `from`.
    long long k = period == 0 ? 0 : std::max<long long>(0, (from - first.end()) / period);
    // The division rounds down, so the loop may begin with an edition that is already over. If the
    // first ends at hour 10, the period is 24 hours and the range starts at hour 100, k begins at
    // 3, which ends at hour 82 and is dropped; k = 4 ends at hour 106 and is kept. Starting near
    // the range keeps long-past repeats from using up kMostRepeats.
    for (int made = 0; made < kMostRepeats; ++k, ++made) {
      Edition edition = first;
      // Repeats take consecutive ids: an entry with Id 5 yields 5, 6, 7 and so on, so entries need
      // enough room between their ids.
      edition.id = first.id + static_cast<int>(k);
      edition.start = first.start + k * period;
      // Later repeats start later still, so none of them can meet the range.
      if (edition.start >= to) break;
      if (edition.end() > from) editions.push_back(std::move(edition));
      if (period == 0) break;
    }
  }
  return editions;
}

std::string AttributeOf(const Edition& edition, std::string_view name) {
  // The edition's id is part of the name, so each repeat counts under names of its own: "score" in
  // edition 7 of "fair" becomes "fair.7.score".
  return Format("{0}.{1}.{2}", edition.content, edition.id, name);
}

Json DefinitionsOf(const Edition& edition) {
  Json::Array definitions;
  for (int index = 0; index < std::ssize(edition.leaderboards); ++index) {
    const Json& board = edition.leaderboards[index];
    Json::Array names;
    for (const auto& name : Member<std::vector<std::string>>(board, "AttributeNames")) {
      names.emplace_back(AttributeOf(edition, name));
    }
    const int capacity = Member<int>(board, "Capacity");
    // The third board of edition 7 gets the id 702. Ids stay distinct as long as an edition has no
    // more than kDefinitionsPerEdition boards. A capacity of zero or less is sent as null.
    definitions.emplace_back(Json::Object{
        {"Id", edition.id * kDefinitionsPerEdition + index},
        {"Name", Member<std::string>(board, "Name")},
        {"Capacity", capacity > 0 ? Json(capacity) : Json()},
        {"AutoJoin", true},
        {"EventId", edition.id},
        {"AttributeNames", std::move(names)},
    });
  }
  return definitions;
}

Json Described(const Edition& edition) {
  return Json::Object{
      {"Id", edition.id},
      {"Content", edition.content},
      {"StartDate", ToIso8601(edition.start)},
      {"Duration", edition.hours},
      {"Deleted", edition.deleted},
      {"ProfileId", nullptr},
      {"LeaderboardDefinitionsArray", DefinitionsOf(edition)},
  };
}

ScheduledEdition Summarised(const Edition& edition) {
  ScheduledEdition summary{.content = edition.content};
  for (int index = 0; index < std::ssize(edition.leaderboards); ++index) {
    const Json& board = edition.leaderboards[index];
    // The id must be formed just as in DefinitionsOf, or the two would disagree about a board. A
    // negative capacity becomes 0, which SeatOf takes as no limit.
    summary.boards.push_back({.definitionId = edition.id * kDefinitionsPerEdition + index,
                              .name = Member<std::string>(board, "Name"),
                              .capacity = std::max(0, Member<int>(board, "Capacity"))});
  }
  return summary;
}

}  // namespace

std::optional<ScheduledEdition> ScheduledEditionOf(const Call& call, int id) {
  const Json schedule = call.content.BackEndSetting("events");
  if (schedule.isNull()) return std::nullopt;
  for (const Json& entry : schedule.AsArray()) {
    const auto [first, period] = FirstEditionOf(entry);
    // The distance from the first id is the repeat's number: id 12 in an entry that starts at 10
    // is repeat 2. Widening first keeps the subtraction from overflowing.
    const long long repeat = static_cast<long long>(id) - first.id;
    if (repeat < 0 || (repeat > 0 && period == 0)) continue;
    // A later entry may use the numbers of this one's far repeats, which are yet to start.
    if (repeat > 0 && repeat > (call.now + kRangeReach - first.start) / period) continue;
    Edition edition = first;
    // The start is left at that of the first edition, as Summarised does not read it. Editions
    // that ended long ago are still found, since only the future is bounded.
    edition.id = id;
    return Summarised(edition);
  }
  return std::nullopt;
}

std::string SeatOf(const Call& call, std::string_view player, int edition, const EditionBoard& board) {
  // A player who already has a seat gets the same key again, so asking twice neither moves the
  // player nor counts twice. Seats are told apart by board name, which should therefore be unique
  // within an edition.
  if (const auto seat =
          call.db.First("SELECT key FROM leaderboard_players WHERE player = ? AND edition = ? AND board = ?",
                        {player, edition, board.name})) {
    return (*seat)["key"].AsString();
  }
  const auto seated = call.db.First("SELECT count(*) AS n FROM leaderboard_players WHERE edition = ? AND board = ?",
                                    {edition, board.name});
  // Players fill one group after another. With a capacity of 50, the count before this player is 0
  // to 49 for the first fifty, giving group 0, and 50 for the next, giving group 1. Without a
  // capacity everyone shares group 0.
  const std::int64_t number = board.capacity > 0 ? (*seated)["n"].AsInteger() / board.capacity : 0;
  std::string key = Format("{0}-{1}-{2}", edition, board.name, number);
  call.db.Run("INSERT INTO leaderboard_players VALUES (?, ?, ?, ?)", {player, edition, board.name, key});
  return key;
}

std::optional<RivalsPace> RivalsPaceOf(const Call& call, int id) {
  const std::vector<Edition> editions = EditionsMeeting(call, call.now - kRangeReach, call.now + kRangeReach);
  const auto edition = std::ranges::find(editions, id, &Edition::id);
  // An edition outside the range and one whose rivals have fixed numbers give the same answer:
  // none.
  if (edition == editions.end() || edition->rivalsPerSecond <= 0) return std::nullopt;
  return RivalsPace{edition->start, edition->rivalsPerSecond};
}

Json ListEvents(Call& call) {
  Json::Array events;
  std::vector<Edition> editions = EditionsMeeting(call, call.now - kRangeReach, call.now + kRangeReach);
  // The stable sort keeps editions with the same start in the schedule's order. Deleted editions
  // are listed too, marked by their flag.
  std::ranges::stable_sort(editions, {}, &Edition::start);
  for (const Edition& edition : editions) events.push_back(Described(edition));
  return Json::Object{{"m_events", std::move(events)}};
}

Json JoinEvent(Call& call) {
  const std::string player = call.Authenticate();
  const auto id = ParseNumber<int>(call.pathValue);
  if (!id) throw Refusal("The event id is not a number");
  // The range is one millisecond wide, which picks the editions whose window contains the present
  // moment.
  const auto editions = EditionsMeeting(call, call.now, call.now + 1);
  const auto edition = std::ranges::find(editions, *id, &Edition::id);
  // The range does not look at the deleted flag and admits an edition at its exact start, so
  // IsRunning has to decide.
  if (edition == editions.end() || !edition->IsRunning(call.now)) throw Refusal("EVENT_NOT_RUNNING", 404);
  // This check comes before any write, so a second join leaves the first join's time and seats as
  // they were.
  if (call.db.First("SELECT 1 FROM event_players WHERE player = ? AND edition = ?", {player, *id})) {
    throw Refusal("Player has already joined the event.", 409);
  }

  call.db.Run("INSERT INTO event_players VALUES (?, ?, ?)", {player, *id, call.now});
  Json::Array keys;
  // The reference to boards keeps the whole temporary summary alive until the loop ends. Keys come
  // out in the order of the edition's boards.
  for (const EditionBoard& board : Summarised(*edition).boards) {
    keys.emplace_back(SeatOf(call, player, *id, board));
  }
  call.db.Run("UPDATE players SET last_event = ? WHERE id = ?", {*id, player});
  return Json::Object{{"EventId", *id}, {"LeaderboardKeys", std::move(keys)}};
}

}  // namespace qf::server
