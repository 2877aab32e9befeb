#pragma once

#include "server/api/call.h"

namespace qf::server {

/// Records each receipt once, and answers its player's repeats with the same purchase. No store stands behind the
/// stand-in, so a receipt of the platform's store that names the order and a completed purchase is a valid one.
Json SavePurchase(Call& call);

}  // namespace qf::server
