#pragma once

#include "server/api/call.h"

// A social identity belongs to one player, and is how a save reaches a second device. Connecting or migrating takes
// the proof that the sign-in gave the device, in a header; the id alone is no credential.
namespace qf::server {

inline constexpr const char* kIdentityProofHeader = "X-Identity-Proof";

Json ConnectIdentity(Call& call);
Json DisconnectIdentity(Call& call);
Json ListIdentities(Call& call);
Json MigrateDevice(Call& call);

}  // namespace qf::server
