/*
 * Keeps the players' records: login, profile and nickname changes, reports of nicknames, the
 * debugger permission and deletion. A device id leads to its player through the devices table, and
 * LoginPlayer is what makes both rows, so the other calls need a login first. The calls that
 * change a profile answer with the whole record as PlayerRecord builds it after the write.
 * SaveConflict uses the same record to describe another player's save in a refusal.
 */
#include "server/api/players.h"

#include <algorithm>

#include "base/random.h"
#include "base/text.h"
#include "server/api/attributes.h"
#include "server/api/leaderboards.h"
#include "server/api/nicknames.h"

namespace qf::server {
namespace {

// Sent as "LastSaveGame" for a player who has not saved yet.
constexpr const char* kNever = "0001-01-01T00:00:00";

Json PlayerAnswer(Call& call, std::string_view player) {
  return Json::Object{{"m_player", PlayerRecord(call, player)}};
}

}  // namespace

// None for a device that has no player, which callers treat as a normal case; RequirePlayerOf
// turns it into a 404.
std::optional<std::string> PlayerOf(Database& db, std::string_view deviceId) {
  const auto device = db.First("SELECT player FROM devices WHERE id = ?", {deviceId});
  return device ? std::optional((*device)["player"].AsString()) : std::nullopt;
}

std::string RequirePlayerOf(Database& db, std::string_view deviceId) {
  auto player = PlayerOf(db, deviceId);
  if (!player) throw Refusal("PLAYER_NOT_EXISTS", 404);
  return std::move(*player);
}

// The player must exist: value() throws on a missing row, and that is not a Refusal.
Json PlayerRecord(const Call& call, std::string_view player) {
  const Json row = call.db.First("SELECT * FROM players WHERE id = ?", {player}).value();
  const auto flag = [&](std::string_view column) { return row[column].AsInteger() != 0; };
  Json lastSaver = row["saved_by"];
  // A device sees its own id here but not another's, which is replaced by a fixed mark. It can
  // still tell that the last save was made elsewhere. Null stays null, for a player with no saver
  // on record.
  if (!lastSaver.isNull() && lastSaver.AsString() != call.deviceId()) lastSaver = std::string(kAnotherDevice);
  return Json::Object{
      {"PlayerId", player},
      {"Nickname", row["nickname"]},
      {"SocialId", nullptr},
      {"CreationDate", ToIso8601(row["created"].AsInteger())},
      {"LastSaveGame", row["saved"].isNull() ? kNever : ToIso8601(row["saved"].AsInteger())},
      {"LastSaveDeviceId", lastSaver},
      {"LastEventId", row["last_event"]},
      {"Language", row["language"]},
      {"IsHacker", false},
      {"DeviceCacheInvalid", flag("cache_invalid")},
      {"IsLocalPersistenceOutdated", flag("save_edited")},
      {"IsFTUE", flag("first_time")},
  };
}

// Gives the refusal back for the caller to throw. `player` is the owner of the other save, not the
// one who is asking.
Refusal SaveConflict(const Call& call, int errorCode, std::string_view player) {
  // The other save is told apart by its summary: the refusal names no device at all.
  Json record = PlayerRecord(call, player);
  // PlayerRecord would leave a mark or the asking device's own id here, so it is cleared.
  record.Set("LastSaveDeviceId", nullptr);
  const Json conflict = Json::Object{
      {"ErrorCode", errorCode},
      {"Player", std::move(record)},
      {"Attributes", LastingAttributes(call.db, player)},
  };
  // The refusal's text is itself JSON, so the client has to parse it to get at the error code, the
  // record and the attributes.
  return Refusal(conflict.Dump(), 409);
}

// Works without Authenticate, since a new device has no player yet. A known device keeps its
// player and an unknown one gets a new id.
Json LoginPlayer(Call& call) {
  const std::string device = call.deviceId();
  const auto language = call.Get<std::string>("m_language");
  const std::string player = PlayerOf(call.db, device).value_or(Random().NewGuid());
  // For a player who is already there only the language changes; the creation date, nickname and
  // save stay as they were.
  call.db.Run(
      "INSERT INTO players (id, language, created) VALUES (?, ?, ?) "
      "ON CONFLICT DO UPDATE SET language = excluded.language",
      {player, language, call.now});
  // Written at each login, so a changed device model is picked up too.
  call.db.Run("REPLACE INTO devices VALUES (?, ?, ?)", {device, player, call.Get<std::string>("m_deviceModel")});
  return PlayerAnswer(call, player);
}

// The dates and the outdated flag that come along are the device's copies, which may be stale; ours stand.
Json UpdatePlayer(Call& call) {
  const std::string player = call.Authenticate();
  call.db.Run("UPDATE players SET last_event = ?, language = ?, cache_invalid = ?, first_time = ? WHERE id = ?",
              {ToJson(call.Get<std::optional<int>>("m_lastEventId")), call.Get<std::string>("m_language"),
               call.Get<bool>("m_deviceCacheInvalid"), call.Get<bool>("m_isFTUE"), player});
  return PlayerAnswer(call, player);
}

Json UpdateNickname(Call& call) {
  const std::string player = call.Authenticate();
  // PlainNickname throws on a name it refuses, before the update, so the old nickname then stays.
  const std::string nickname = PlainNickname(call.Get<std::string>("m_nickname"));
  call.db.Run("UPDATE players SET nickname = ? WHERE id = ?", {nickname, player});
  return PlayerAnswer(call, player);
}

// One report counts from each player; the path's segment is not read, since the client sends it unfilled.
Json ReportNickname(Call& call) {
  const std::string reporter = call.Authenticate();
  const std::string reported = call.RequiredText("m_reportedPlayerId");
  if (reported == reporter) throw Refusal("A player cannot report their own nickname");
  // The rivals that fill the reporter's board are no players, but their names are shown like players' names.
  const bool rival = IsRivalOf(call.db, reported, reporter);
  // A rival has no row in players, so without the first test reporting one would end in the 404.
  if (!rival && !call.db.First("SELECT id FROM players WHERE id = ?", {reported})) {
    throw Refusal("PLAYER_NOT_EXISTS", 404);
  }
  if (rival) {
    // Rivals have a table of their own for reports. In both tables a repeated report is ignored
    // and the call still succeeds.
    call.db.Run("INSERT OR IGNORE INTO rival_nickname_reports VALUES (?, ?)", {reported, reporter});
  } else {
    call.db.Run("INSERT OR IGNORE INTO nickname_reports VALUES (?, ?)", {reported, reporter});
  }
  // Counted after the insert, so the answer includes this report. COUNT gives a row even when
  // nothing matches, so the result can be dereferenced.
  const auto count =
      rival ? call.db.First("SELECT COUNT(*) AS n FROM rival_nickname_reports WHERE reported = ?", {reported})
            : call.db.First("SELECT COUNT(*) AS n FROM nickname_reports WHERE reported = ?", {reported});
  return Json::Object{{"m_reportCount", (*count)["n"]}};
}

Json GetDebugger(Call& call) {
  const std::string player = call.Authenticate();
  const auto debuggers = FromJson<std::vector<std::string>>(call.content.BackEndSetting("debuggers"));
  // An entry "*" in the setting allows every player.
  const bool allowed = std::ranges::any_of(debuggers, [&](const auto& id) { return id == player || id == "*"; });
  // The time is in seconds: a day, 86400, for a player who is allowed, and -1 for one who is not.
  return Json::Object{{"m_playerDebuggerTTL", allowed ? static_cast<double>(kDay) / kSecond : -1.0}};
}

// The device is looked up before Authenticate is called, so one whose player is already gone gets
// the same empty answer as the first time.
Json DeletePlayer(Call& call) {
  // A device that lost the first answer asks again, and must still get to wipe its own save.
  if (PlayerOf(call.db, call.deviceId())) call.db.Run("DELETE FROM players WHERE id = ?", {call.Authenticate()});
  return Json::Object{};
}

}  // namespace qf::server
