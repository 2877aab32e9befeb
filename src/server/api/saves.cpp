#include "server/api/saves.h"

#include "base/format.h"
#include "server/api/attributes.h"
#include "server/api/players.h"

namespace qf::server {
namespace {

constexpr int kOutdatedDevice = 1006;

using Records = std::vector<PersistenceItem>;
using Attributes = std::vector<AttributeItem>;

bool IsForced(const Call& call) {
  const std::string force = call.request.parameter("forceSave").value_or("False");
  if (force != "True" && force != "False") throw Refusal("forceSave is neither True nor False");
  return force == "True";
}

void RefuseStaleDevice(const Call& call, std::string_view player) {
  const bool forced = IsForced(call);
  const Json record =
      call.db.First("SELECT save_edited, cache_invalid, saved_by FROM players WHERE id = ?", {player}).value();
  // The game compares these two texts exactly, misspelling included.
  if (record["save_edited"].AsInteger() != 0) throw Refusal("IS_LOCAL_PERCISTENCE_OUTDATED", 409);
  if (record["cache_invalid"].AsInteger() != 0) throw Refusal("INVALID_LOCAL_DEVICE_CACHE", 409);
  const Json& holder = record["saved_by"];
  if (!forced && !holder.isNull() && holder.AsString() != call.deviceId()) {
    throw SaveConflict(call, kOutdatedDevice, player);
  }
}

void Merge(Database& db, std::string_view player, const Records& records, const Attributes& attributes) {
  for (const PersistenceItem& item : records) StoreRecord(db, player, item);
  for (const AttributeItem& item : attributes) StoreAttribute(db, player, item);
}

}  // namespace

Records RecordsOf(Database& db, std::string_view player) {
  return FromJson<Records>(
      db.All("SELECT key AS Key, value AS Value FROM records WHERE player = ? ORDER BY key", {player}));
}

void StoreRecord(Database& db, std::string_view player, const PersistenceItem& item) {
  if (item.deleted) {
    db.Run("DELETE FROM records WHERE player = ? AND key = ?", {player, item.key});
  } else {
    db.Run("REPLACE INTO records VALUES (?, ?, ?)", {player, item.key, item.value});
  }
}

void MarkSaveEdited(Database& db, std::string_view player, Millis now) {
  db.Run("UPDATE players SET save_edited = 1, saved = ? WHERE id = ?", {now, player});
}

Json ReadSave(Call& call) {
  const std::string player = call.Authenticate();
  // A device that reads an edited save takes it over, and so is the one that may save next.
  call.db.Run("UPDATE players SET save_edited = 0, saved_by = ? WHERE id = ? AND save_edited",
              {call.deviceId(), player});
  return Json::Object{
      {"Attributes", LastingAttributes(call.db, player)},
      {"AttributesConfigs", AttributeConfigs()},
      {"Events", Json::Array{}},
      {"Player", PlayerRecord(call, player)},
      {"Persistences", ToJson(RecordsOf(call.db, player))},
      {"Offers", Json::Array{}},
      {"Messages", Json::Array{}},
  };
}

Json WriteSave(Call& call) {
  const std::string player = call.Authenticate();
  const auto records = call.Get<Records>("Persistence");
  for (const PersistenceItem& item : records) {
    if (!IsSafePathComponent(item.key)) throw Refusal("The key of a record must be usable as a file name");
  }
  RefuseStaleDevice(call, player);
  Merge(call.db, player, records, call.Get<Attributes>("Attributes"));
  call.db.Run("UPDATE players SET saved = ?, saved_by = ? WHERE id = ?", {call.now, call.deviceId(), player});
  return Json::Object{{"Player", PlayerRecord(call, player)}};
}

Json DeleteRecords(Call& call) {
  const std::string player = call.Authenticate();
  for (const PersistenceItem& item : call.Get<Records>("m_playerPersistences")) {
    StoreRecord(call.db, player, {.key = item.key, .deleted = true});
  }
  return Json::Object{{"m_isDelete", true}};
}

Json CreateSnapshot(Call& call) {
  const std::string player = call.Authenticate();
  const auto snapshot = call.db.First(
      "INSERT INTO snapshots (player, description, records, attributes) VALUES (?, ?, ?, ?) RETURNING key",
      {player, call.Get<std::string>("m_description"), ToJson(RecordsOf(call.db, player)).Dump(),
       LastingAttributes(call.db, player).Dump()});
  return Json::Object{{"m_snapshotKey", ToText(snapshot.value()["key"].AsInteger())}};
}

// The one server stands in for every environment, so "m_snapshotEnvironment" is not read.
Json LoadSnapshot(Call& call) {
  const std::string player = call.Authenticate();
  const auto snapshot =
      call.db.First("SELECT * FROM snapshots WHERE key = ? AND player = ?", {call.Get<int>("m_snapshotKey"), player});
  if (snapshot) {
    const auto stored = [&](std::string_view column) { return Json::Parse((*snapshot)[column].AsString()); };
    call.db.Run("DELETE FROM records WHERE player = ?", {player});
    call.db.Run("DELETE FROM attributes WHERE player = ? AND expires IS NULL", {player});
    Merge(call.db, player, FromJson<Records>(stored("records")), FromJson<Attributes>(stored("attributes")));
    MarkSaveEdited(call.db, player, call.now);
  }
  return Json::Object{{"m_isLoaded", snapshot.has_value()}};
}

}  // namespace qf::server
