/*
 * Finds the players behind a list of social identities and reads a few live event numbers of many
 * players in one call. The player ids that the first answers can be sent on to the second.
 * SeedFriends fills the tables that both read and marks its players in seeded_friends, which is
 * how ReadManyAttributes knows whose absent numbers it may make up. Those are worked out from a
 * digest at each request and not written to the database.
 */
#include "server/api/friends.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/format.h"
#include "server/api/digest.h"

namespace qf::server {
namespace {

/// More than any network lets a player have.
constexpr std::size_t kMaxAsked = 5001;
constexpr int kFacebook = 1;

struct Identifier {
  std::string id;
  int platform = 0;

  void Describe(Fields& f) {
    f("Id", id);
    f("Platform", platform);
  }
};

// Pads to two digits: 7 gives "07" and 24 gives "24".
std::string NumberOf(int friendNumber) { return Format("{0}{1}", friendNumber < 10 ? "0" : "", friendNumber); }

template <class T>
std::vector<T> Bounded(const Call& call, std::string_view member) {
  // The whole list is read before its length is checked; one of exactly kMaxAsked entries still
  // passes.
  auto values = call.Get<std::vector<T>>(member);
  if (values.size() > kMaxAsked) throw Refusal(Format("{0}: too many", member));
  return values;
}

/// A number between 0 and 1 that only the player and the name decide.
double Draw(std::string_view player, std::string_view name) {
  // Twelve hex digits are 48 bits, which a double holds exactly, so the division by 2^48 gives at
  // least 0 and less than 1.
  const std::string digest = Sha256Hex(Format("{0}\n{1}", player, name));
  return static_cast<double>(std::stoull(digest.substr(0, 12), nullptr, 16)) / static_cast<double>(1ULL << 48);
}

/// The four numbers of a live event that every sync shares with the player's friends; no other attribute of another
/// player is anyone else's to read.
bool IsSharedEventAttribute(std::string_view name) {
  return std::ranges::any_of(
      std::array<std::string_view, 4>{".attributes_timestamp", ".currency_per_second", ".currency_amount",
                                      ".boost_milliseconds_remaining"},
      [&](std::string_view suffix) { return name.size() > suffix.size() && name.ends_with(suffix); });
}

}  // namespace

void SeedFriends(Database& db) {
  for (int number = 1; number <= kSeededFriends; ++number) {
    const std::string player = "seeded-friend-" + NumberOf(number);
    const std::string identity = "fen-friend-" + NumberOf(number);
    db.Run("INSERT OR IGNORE INTO players (id, language, created) VALUES (?, 'en', 0)", {player});
    db.Run("INSERT OR IGNORE INTO seeded_friends VALUES (?)", {player});
    // The identity is the friend's alone: one that another player took, with whatever proof, goes back to it.
    db.Run("REPLACE INTO identities VALUES (?, ?, ?)", {identity, kFacebook, player});
    // The proof on record goes too, or the one that an earlier claimant showed would still be
    // accepted for this identity.
    db.Run("DELETE FROM identity_keys WHERE id = ? AND platform = ?", {identity, kFacebook});
  }
}

std::optional<double> SeededEventValue(std::string_view player, std::string_view name, Millis now) {
  const double draw = Draw(player, name);
  // A draw of 0.5 puts the last sync three hours before `now`. This number moves with the clock;
  // the others stay fixed.
  if (name.ends_with(".attributes_timestamp")) return static_cast<double>(now - static_cast<Millis>(draw * 6 * kHour));
  if (name.ends_with(".currency_per_second")) return std::round(1 + draw * 400);
  if (name.ends_with(".currency_amount")) return std::round(500 + draw * 250000);
  // Draws below a quarter give a boost, shorter than an hour: 0.2 gives 0.2 * 4 hours, which is 48
  // minutes.
  if (name.ends_with(".boost_milliseconds_remaining")) return draw < 0.25 ? std::round(draw * 4 * kHour) : 0.0;
  return std::nullopt;
}

Json FindPlayersByIdentities(Call& call) {
  std::ignore = call.Authenticate();
  Json::Array found;
  for (const Identifier& identity : Bounded<Identifier>(call, "Identifiers")) {
    const auto owner =
        call.db.First("SELECT player FROM identities WHERE id = ? AND platform = ?", {identity.id, identity.platform});
    if (!owner) continue;
    found.push_back(
        Json::Object{{"Id", identity.id}, {"Platform", identity.platform}, {"PlayerId", (*owner)["player"]}});
  }
  return Json::Object{{"Identifiers", std::move(found)}};
}

Json ReadManyAttributes(Call& call) {
  std::ignore = call.Authenticate();
  auto names = Bounded<std::string>(call, "AttributeNames");
  // Names that are not shared are dropped without a refusal, so the caller just gets no row for
  // them.
  std::erase_if(names, [](const std::string& name) { return !IsSharedEventAttribute(name); });
  Json::Array attributes;
  for (const std::string& player : Bounded<std::string>(call, "PlayerIds")) {
    const bool seeded = call.db.First("SELECT 1 FROM seeded_friends WHERE player = ?", {player}).has_value();
    for (const std::string& name : names) {
      const auto stored = call.db.First(
          "SELECT value FROM attributes WHERE player = ? AND name = ? AND (expires IS NULL OR expires > ?)",
          {player, name, call.now});
      // A stored value wins even for a seeded friend. The names left all end in a suffix that
      // SeededEventValue knows, so only a player who is not seeded can come out empty.
      const std::optional<double> value = stored   ? std::optional((*stored)["value"].AsDouble())
                                          : seeded ? SeededEventValue(player, name, call.now)
                                                   : std::nullopt;
      if (!value) continue;
      attributes.push_back(
          Json::Object{{"PlayerId", player}, {"Name", name}, {"Value", *value}, {"ExpirationDate", Json()}});
    }
  }
  return Json::Object{{"Attributes", std::move(attributes)}};
}

}  // namespace qf::server
