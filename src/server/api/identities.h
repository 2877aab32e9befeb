#pragma once

#include "server/api/call.h"

// A social identity belongs to one player, and is how a save reaches a second device. No sign-in service stands
// behind the stand-in, so an identity is taken at the device's word.
namespace qf::server {

Json ConnectIdentity(Call& call);
Json DisconnectIdentity(Call& call);
Json ListIdentities(Call& call);
Json MigrateDevice(Call& call);

}  // namespace qf::server
