#pragma once

#include "server/api/call.h"

// The boards of a live event's edition: one board, under one key, for all who are put in it, whether by joining the
// edition or by reading its boards. Each board is filled up to its capacity with rivals, made-up players whose names
// come from a list of substitute names and whose numbers follow from their id, so that every board is full and the
// same at every run.
namespace qf::server {

/// A board holds at most this many rows, however large its capacity.
inline constexpr int kLeaderboardSize = 30;

/// The caller's board of each leaderboard of the edition in the path, with its definition's id and name, its key and
/// its scores, the caller first. A caller who is on none yet is put on it, as joining would. An edition that the
/// schedule does not list has none.
Json ListEventLeaderboards(Call& call);

/// Whether the id is one of the rivals that fill a board that `player` is on.
[[nodiscard]] bool IsRivalOf(Database& db, std::string_view rival, std::string_view player);

}  // namespace qf::server
