/*
 * Keeps players' named numbers in one table, where the expiry column tells the two kinds apart:
 * null for lasting attributes, a time for timed ones. StoreAttribute is the common way in for
 * both. The request handlers set, test and delete attributes for the calling device's player.
 */
#include "server/api/attributes.h"

#include <cmath>

#include "base/numeric.h"
#include "server/api/players.h"

namespace qf::server {
namespace {

Json Config(int id, const char* name, const char* record, const char* path, const char* pattern) {
  return Json::Object{
      {"Id", id},         {"Name", name},         {"JsonPathExpression", path}, {"PersistenceKeyName", record},
      {"Regex", pattern}, {"ValueType", "double"}};
}

}  // namespace

Json AttributeConfigs() {
  return Json::Array{
      Config(1, "current_stage", "main_game", "._currentStageId", "[0-9]+"),
      Config(2, "hard_currency", "hard_currency", "._amount", ""),
      Config(3, "main_game_soft_currency", "main_game_soft_currency", "._amount", ""),
  };
}

Json LastingAttributes(Database& db, std::string_view player) {
  // The expiry can be a constant NULL here because the condition admits no other rows.
  return db.All(
      "SELECT player AS PlayerId, name AS Name, value AS Value, NULL AS ExpirationDate FROM attributes "
      "WHERE player = ? AND expires IS NULL ORDER BY name",
      {player});
}

void StoreAttribute(Database& db, std::string_view player, const AttributeItem& item, std::optional<Millis> expires) {
  // NaN and infinity are turned away before they reach the table, as JSON has no way to write
  // them.
  if (item.name.empty() || !std::isfinite(item.value)) throw Refusal("An attribute needs a name and a finite value");
  db.Run("REPLACE INTO attributes VALUES (?, ?, ?, ?)", {player, item.name, item.value, ToJson(expires)});
}

Json AddTimedAttribute(Call& call) {
  const std::string player = call.Authenticate();
  // Saturating arithmetic holds a huge duration at the limit; plain multiplication could overflow
  // and put the expiry in the past.
  const Millis timeToLive = SaturatingMultiply(call.Get<std::int64_t>("TimedToLive"), kSecond);
  StoreAttribute(call.db, player, {call.Get<std::string>("AttributeKey"), call.Get<double>("Value")},
                 SaturatingAdd(call.now, timeToLive));
  return Json::Object{};
}

Json HasTimedAttribute(Call& call) {
  // Comparing NULL with a time is not true in SQL, so a lasting attribute never counts here. A
  // timed one whose expiry equals the present moment has already run out.
  const auto running = call.db.First("SELECT 1 FROM attributes WHERE player = ? AND name = ? AND expires > ?",
                                     {call.Authenticate(), call.pathValue, call.now});
  return Json::Object{{"HasTimedAttribute", running.has_value()}};
}

// The name "*" means every timed attribute.
Json DeleteAttribute(Call& call) {
  // The game asks this just after it has deleted its player, and needs it to succeed.
  if (PlayerOf(call.db, call.deviceId())) {
    // A plain name deletes the attribute whether lasting or timed, whereas "*" spares the lasting
    // ones. Authenticate still refuses a device that names another player.
    call.db.Run("DELETE FROM attributes WHERE player = ?1 AND (name = ?2 OR (?2 = '*' AND expires IS NOT NULL))",
                {call.Authenticate(), call.pathValue});
  }
  return Json::Object{};
}

}  // namespace qf::server
