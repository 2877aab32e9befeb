#pragma once

#include "server/api/call.h"

namespace qf::server {

/// Accepts each receipt once. No store stands behind the stand-in, so a complete receipt is a valid one.
Json SavePurchase(Call& call);

}  // namespace qf::server
