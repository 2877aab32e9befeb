#pragma once

#include "server/api/call.h"

// Every player gets each message of the setting "messages" from its "AvailableDate" until its "Expiration" has passed
// or they have collected it.
namespace qf::server {

Json ListMessages(Call& call);
Json CollectMessages(Call& call);

}  // namespace qf::server
