#pragma once

#include <optional>

#include "server/api/call.h"

// Live events follow the setting "events": a list of editions, each
// {"Id", "Content", "StartDate", "Duration" (hours), "RepeatEveryHours", "Deleted", "Leaderboards": [{"Name",
// "Capacity", "AttributeNames"}], and optionally "RivalsPerSecond"}. One that repeats is followed by editions Id + 1,
// Id + 2… that start that many hours apart. An edition runs from just after its start until just before its end, on the
// server's clock.
namespace qf::server {

/// The editions whose windows reach into the fortnight around the present, by start.
Json ListEvents(Call& call);
/// Joins the caller to an edition that is running and to each of its leaderboards, and answers their keys.
Json JoinEvent(Call& call);
/// One leaderboard of an edition. Its players are put in boards of `capacity` (0: one board), filled in the order
/// that they come.
struct EditionBoard {
  int definitionId = 0;
  std::string name;
  int capacity = 0;
};

struct ScheduledEdition {
  std::string content;
  std::vector<EditionBoard> boards;
};

/// The edition `id` of the schedule, whether it is running, over or yet to start within the static range's reach.
[[nodiscard]] std::optional<ScheduledEdition> ScheduledEditionOf(const Call& call, int id);

/// The key of the player's board of that leaderboard: the one that the player was put in, or else the first with
/// room, which the player is put in now. "ID-NAME-N", for the `N`th board.
std::string SeatOf(const Call& call, std::string_view player, int edition, const EditionBoard& board);

/// How the rivals of an edition's boards keep up: from its start, "RivalsPerSecond" of the schedule for a middling
/// one. None for an edition that gives none, whose rivals have fixed numbers.
struct RivalsPace {
  Millis start = 0;
  double perSecond = 0;
};
std::optional<RivalsPace> RivalsPaceOf(const Call& call, int id);

}  // namespace qf::server
