#pragma once

#include "server/api/call.h"

// Players found by their social identities, and the numbers that their friends' boards rank them by. The stand-in
// social network's friends "fen-friend-01" to "fen-friend-24" play: each has a player of its own here, whose
// numbers of a live event are made up from its id and the number's name, so that every board is full and the same
// at every run.
namespace qf::server {

inline constexpr int kSeededFriends = 24;

/// Makes the friends' players and gives them their identities, whoever has claimed one. Run as the server starts, so
/// that no one can claim a friend's identity before it exists.
void SeedFriends(Database& db);

/// A made-up player's number of a live event, named "{content}.{edition}.{number}": the same for the same player,
/// name and time. None for any other name.
[[nodiscard]] std::optional<double> SeededEventValue(std::string_view player, std::string_view name, Millis now);

/// Answers the identities that belong to a player, in the order asked, each with its "PlayerId".
Json FindPlayersByIdentities(Call& call);
/// Lasting attributes of the players named, by name: for each player in the order asked, the names in that order.
Json ReadManyAttributes(Call& call);

}  // namespace qf::server
