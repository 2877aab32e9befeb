/*
 * Builds the score boards of a live event's edition and recognises the ids of the rivals it makes
 * up for them. ListEventLeaderboards takes the edition's boards from the schedule and hands each
 * to Board, which seats the caller, lists the players under the same key and fills the rows left
 * over with rivals. Rivals are not stored here: their ids, names and numbers are worked out again
 * at each request from the board's key and a row number. IsRivalOf depends on that id format, so
 * the two must change together.
 */
#include "server/api/leaderboards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/format.h"
#include "base/text.h"
#include "server/api/digest.h"
#include "server/api/events.h"
#include "server/api/friends.h"

namespace qf::server {
namespace {

// Board puts the content and the edition before these. RivalValue and SeededEventValue choose a
// number by the same endings, so a new suffix needs a case in both.
constexpr std::array<std::string_view, 4> kSuffixes = {"attributes_timestamp", "currency_per_second", "currency_amount",
                                                       "boost_milliseconds_remaining"};

/// None of them is a name of the game's own cast, whom a rival would be taken for.
constexpr std::array<std::string_view, 32> kSubstituteNames = {
    "Bramble", "Tansy",  "Wicker",  "Cowslip",   "Rowan",  "Pipwort", "Bracken",  "Rushlight",
    "Quill",   "Moss",   "Fennel",  "Larkspur",  "Oriel",  "Tamsin",  "Reedling", "Cobble",
    "Wren",    "Alder",  "Juniper", "Burdock",   "Linnet", "Sorrel",  "Teasel",   "Sloe",
    "Mallow",  "Perrin", "Thistle", "Pennywort", "Clover", "Nettle",  "Osier",    "Yarrow"};

constexpr std::string_view kRivalPrefix = "rival-";

/// 0 to 2^48 - 1, decided by the text alone.
std::uint64_t Digest(std::string_view text) { return std::stoull(Sha256Hex(text).substr(0, 12), nullptr, 16); }

// Rival 3 of the board "12-gold-1" is "rival-12-gold-1-3".
std::string RivalId(std::string_view key, int number) { return Format("{0}{1}-{2}", kRivalPrefix, key, number); }

Json Row(std::string_view player, std::string_view nickname, std::string_view key, Json::Object attributes) {
  return Json::Object{{"DeviceId", std::string(player)},
                      {"PlayerId", std::string(player)},
                      {"Nickname", std::string(nickname)},
                      {"Attributes", std::move(attributes)},
                      {"LeaderboardKey", std::string(key)}};
}

/// The spread of the rivals around the middling pace: the slowest earns this much of it, the quickest the second.
constexpr double kSlowestRival = 0.35;
constexpr double kQuickestRival = 1.6;

/// A rival's numbers, `pace` from the edition's start: its own share of the pace, and a sync of the last half hour.
double RivalValue(std::string_view rival, std::string_view name, Millis now, const RivalsPace& pace) {
  // Hashing `what` along with the id gives each trait its own draw, so a quick rival is not bound
  // to have synced late or to have a boost.
  const auto draw = [&](std::string_view what) {
    return static_cast<double>(Digest(Format("{0}\n{1}", rival, what))) / static_cast<double>(1ULL << 48);
  };
  // A draw of 0.5 gives 0.35 + 0.5 * 1.25 = 0.975 of the middling pace.
  const double share = kSlowestRival + draw("pace") * (kQuickestRival - kSlowestRival);
  // Held to the start, so that a rival has not synced before the edition began and its amount
  // cannot fall below zero.
  const Millis synced = std::max(pace.start, now - static_cast<Millis>(draw("synced") * kHour / 2));
  // Rounded before the amount is worked out from it, so the two agree: 10 per second, synced an
  // hour after the start, makes 36000.
  const double perSecond = std::round(pace.perSecond * share);
  if (name.ends_with(".attributes_timestamp")) return static_cast<double>(synced);
  if (name.ends_with(".currency_per_second")) return perSecond;
  if (name.ends_with(".currency_amount"))
    return std::round(perSecond * static_cast<double>(synced - pace.start) / 1000);
  // Reached for the one suffix left, the boost.
  const double boost = draw("boost");
  return boost < 0.25 ? std::round(boost * 4 * kHour) : 0.0;
}

Json Board(const Call& call, std::string_view caller, int edition, const std::string& content,
           const EditionBoard& board) {
  // This may put the caller on a board now, and the key it gives decides which players the query
  // below finds.
  const std::string key = SeatOf(call, caller, edition, board);
  std::vector<std::string> names;
  for (const std::string_view suffix : kSuffixes) names.push_back(Format("{0}.{1}.{2}", content, edition, suffix));

  // The caller is put in first and skipped in the query's rows, so they are listed once whatever
  // their place in the join order.
  std::vector<std::string> members{std::string(caller)};
  for (const Json& row :
       call.db.All("SELECT player FROM leaderboard_players WHERE edition = ? AND board = ? AND key = ? "
                   "ORDER BY rowid",
                   {edition, board.name, key})) {
    if (row["player"].AsString() != caller) members.push_back(row["player"].AsString());
  }

  Json::Array scores;
  for (const std::string& player : members) {
    const auto found = call.db.First("SELECT nickname FROM players WHERE id = ?", {player});
    Json::Object attributes;
    for (const std::string& name : names) {
      const auto stored = call.db.First(
          "SELECT value FROM attributes WHERE player = ? AND name = ? AND (expires IS NULL OR expires > ?)",
          {player, name, call.now});
      // A number that a player has not stored, or that has expired, is left out of the row rather
      // than sent as 0.
      if (stored) attributes.emplace_back(name, (*stored)["value"]);
    }
    scores.push_back(Row(player, found ? (*found)["nickname"].AsString() : "", key, std::move(attributes)));
  }

  // No two rivals of a board share a name: one whose name is taken has the next free one.
  const std::optional<RivalsPace> pace = RivalsPaceOf(call, edition);
  // A capacity of 10 gives 10 rows; 50 or 0 gives kLeaderboardSize.
  const int size = board.capacity > 0 ? std::min(board.capacity, kLeaderboardSize) : kLeaderboardSize;
  std::array<bool, kSubstituteNames.size()> taken{};
  // Numbering starts at the count of players, so with 3 players and 30 rows the rivals are 3 to
  // 29. A player who joins takes the place of the lowest number, and the other rivals keep their
  // ids. A board with as many players as rows gets none.
  for (int rival = static_cast<int>(members.size()); rival < size; ++rival) {
    const std::string player = RivalId(key, rival);
    // The id picks where the search for a free name starts, and it wraps around the list. The
    // second test in the loop ends the search if every name is taken, which would otherwise run
    // forever.
    std::size_t index = Digest(player) % kSubstituteNames.size();
    while (taken[index] && std::ranges::find(taken, false) != taken.end()) index = (index + 1) % taken.size();
    taken[index] = true;
    Json::Object attributes;
    for (const std::string& name : names) {
      // Without a pace the numbers come from SeededEventValue, which has a value for each of these
      // names, so it can be dereferenced.
      attributes.emplace_back(
          name, pace ? RivalValue(player, name, call.now, *pace) : *SeededEventValue(player, name, call.now));
    }
    scores.push_back(Row(player, kSubstituteNames[index], key, std::move(attributes)));
  }

  return Json::Object{{"LeaderboardDefinitionId", board.definitionId},
                      {"Key", key},
                      {"Name", board.name},
                      {"Scores", std::move(scores)}};
}

}  // namespace

// Tries the key of each board that the player is on, since the id alone does not show where the
// key ends and the number starts.
bool IsRivalOf(Database& db, std::string_view rival, std::string_view player) {
  for (const Json& seat : db.All("SELECT key FROM leaderboard_players WHERE player = ?", {player})) {
    const std::string start = Format("{0}{1}-", kRivalPrefix, seat["key"].AsString());
    if (!rival.starts_with(start)) continue;
    // The limit is kLeaderboardSize, not the board's present rows, so a rival whose place a player
    // has since taken is still recognised.
    const auto number = ParseNumber<int>(rival.substr(start.size()));
    // Written back as they are made, so that one rival has one id; the caller is always the first row.
    if (number && *number >= 1 && *number < kLeaderboardSize && RivalId(seat["key"].AsString(), *number) == rival) {
      return true;
    }
  }
  return false;
}

Json ListEventLeaderboards(Call& call) {
  const std::string caller = call.Authenticate();
  const auto edition = ParseNumber<int>(call.pathValue);
  if (!edition) throw Refusal("The edition is not a number");
  Json::Array boards;
  // An edition that is not found gives an empty list, not a refusal.
  if (const auto scheduled = ScheduledEditionOf(call, *edition)) {
    for (const EditionBoard& board : scheduled->boards) {
      boards.push_back(Board(call, caller, *edition, scheduled->content, board));
    }
  }
  return Json::Object{{"Leaderboards", std::move(boards)}};
}

}  // namespace qf::server
