#pragma once

#include "base/time.h"
#include "server/content_network.h"
#include "server/database.h"
#include "server/http_listener.h"

namespace qf::server {

/// Answers any request of the game: to the back end, in one transaction, or to a service beside it.
[[nodiscard]] Response Answer(const Request& request, Database& db, const ContentNetwork& content, Millis now);

}  // namespace qf::server
