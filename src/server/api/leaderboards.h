#pragma once

#include "server/api/call.h"

// The boards of a live event's edition. Its players are dealt into a few groups by a digest of their id, so that a
// player keeps one group; each group is filled up with rivals, made-up players whose names come from a list of
// substitute names and whose numbers follow from their id, so that every board is full and the same at every run.
namespace qf::server {

inline constexpr int kLeaderboardGroups = 4;
inline constexpr int kLeaderboardSize = 30;

/// The calling player's board of the edition in the path: one leaderboard with its key and scores. The players are
/// those who have synced the edition's score; the edition's content comes from the schedule, or for an edition it
/// does not list from the numbers synced, and until either names it the board holds the caller alone.
Json ListEventLeaderboards(Call& call);

/// Whether the id is one of the rivals that fill `player`'s own board of some edition.
[[nodiscard]] bool IsRivalOf(std::string_view rival, std::string_view player);

}  // namespace qf::server
