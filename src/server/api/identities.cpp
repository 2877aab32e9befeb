#include "server/api/identities.h"

#include "base/format.h"
#include "base/text.h"
#include "server/api/digest.h"
#include "server/api/players.h"

namespace qf::server {
namespace {

constexpr int kDuplicateSocialId = 1005;
constexpr int kLastPlatform = 4;

struct Identity {
  std::string id;
  int platform = 0;
};

Identity ReadIdentity(const Call& call, std::string_view idMember) {
  Identity identity{call.RequiredText(idMember), call.Get<int>("Platform")};
  if (identity.platform < 1 || identity.platform > kLastPlatform) throw Refusal("Platform is not known");
  return identity;
}

std::optional<std::string> OwnerOf(Database& db, const Identity& identity) {
  const auto row =
      db.First("SELECT player FROM identities WHERE id = ? AND platform = ?", {identity.id, identity.platform});
  return row ? std::optional((*row)["player"].AsString()) : std::nullopt;
}

void Link(Database& db, const Identity& identity, std::string_view player) {
  db.Run("REPLACE INTO identities VALUES (?, ?, ?)", {identity.id, identity.platform, player});
}

/// Refuses a request that does not show the identity's proof. An identity that has none on record takes the first
/// one shown, but only from a device of its own player or while it has none: knowing its id gives nothing else.
void Prove(const Call& call, const Identity& identity, std::string_view player) {
  const std::string proof = call.request.header(kIdentityProofHeader).value_or("");
  if (IsBlank(proof)) throw Refusal("The identity is not proven", 403);
  const std::string digest = Sha256Hex(Format("{0}\n{1}\n{2}", identity.platform, identity.id, proof));
  const auto known =
      call.db.First("SELECT digest FROM identity_keys WHERE id = ? AND platform = ?", {identity.id, identity.platform});
  if (known) {
    if ((*known)["digest"].AsString() != digest) throw Refusal("The identity is not proven", 403);
    return;
  }
  if (OwnerOf(call.db, identity).value_or(std::string(player)) != player) {
    throw Refusal("The identity is not proven", 403);
  }
  call.db.Run("INSERT INTO identity_keys VALUES (?, ?, ?)", {identity.id, identity.platform, digest});
}

}  // namespace

Json ConnectIdentity(Call& call) {
  const std::string player = call.Authenticate();
  const Identity identity = ReadIdentity(call, "Id");
  Prove(call, identity, player);
  const std::string owner = OwnerOf(call.db, identity).value_or(player);
  if (owner != player) throw SaveConflict(call, kDuplicateSocialId, owner);
  Link(call.db, identity, player);
  return Json::Object{};
}

Json DisconnectIdentity(Call& call) {
  const std::string player = call.Authenticate();
  const Identity identity = ReadIdentity(call, "Id");
  call.db.Run("DELETE FROM identities WHERE id = ? AND platform = ? AND player = ?",
              {identity.id, identity.platform, player});
  return Json::Object{};
}

Json ListIdentities(Call& call) {
  return Json::Object{{"Medias", call.db.All("SELECT id AS Id, platform AS Platform, player AS PlayerId "
                                             "FROM identities WHERE player = ? ORDER BY platform, id",
                                             {call.Authenticate()})}};
}

// With "OverrideAccount" the device goes to the identity's player; without, the identity comes to the device's.
Json MigrateDevice(Call& call) {
  const std::string device = call.deviceId();
  if (call.RequiredText("DeviceId") != device) throw Refusal("A device can migrate only itself", 403);
  const Identity identity = ReadIdentity(call, "SocialId");
  const auto owner = OwnerOf(call.db, identity);
  if (!owner) throw Refusal("PLAYER_NOT_EXISTS", 404);
  Prove(call, identity, PlayerOf(call.db, device).value_or(""));

  // A device that lost the first answer asks again, in the name of the player that it has left.
  if (owner != PlayerOf(call.db, device)) {
    const std::string player = call.Authenticate();
    if (call.Get<bool>("OverrideAccount")) {
      call.db.Run("UPDATE devices SET player = ? WHERE id = ?", {*owner, device});
      // The device is about to restore that save, so it is the one that may save next.
      call.db.Run("UPDATE players SET saved_by = ? WHERE id = ?", {device, *owner});
    } else {
      Link(call.db, identity, player);
    }
  }
  const auto migrated =
      call.db.First("SELECT player AS PlayerId, id AS DeviceId, model AS Model FROM devices WHERE id = ?", {device});
  return Json::Object{{"Device", migrated.value()}};
}

}  // namespace qf::server
