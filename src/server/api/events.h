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
/// The content of the edition `id` that the schedule lists in the static range; empty when it lists none.
std::string ScheduledContentOf(const Call& call, int id);

/// How the rivals of an edition's boards keep up: from its start, "RivalsPerSecond" of the schedule for a middling
/// one. None for an edition that gives none, whose rivals have fixed numbers.
struct RivalsPace {
  Millis start = 0;
  double perSecond = 0;
};
std::optional<RivalsPace> RivalsPaceOf(const Call& call, int id);

}  // namespace qf::server
