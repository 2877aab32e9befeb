#pragma once

#include "server/api/call.h"

namespace qf::server {

[[nodiscard]] std::optional<std::string> PlayerOf(Database& db, std::string_view deviceId);
/// Refuses a device that has no player.
[[nodiscard]] std::string RequirePlayerOf(Database& db, std::string_view deviceId);

/// The player as the wire has it.
[[nodiscard]] Json PlayerRecord(Database& db, std::string_view player);

/// A refusal that shows the device a competing save, so that its player can choose between the two.
[[nodiscard]] Refusal SaveConflict(const Call& call, int errorCode, std::string_view player);

Json LoginPlayer(Call& call);
Json UpdatePlayer(Call& call);
Json UpdateNickname(Call& call);
Json ReportNickname(Call& call);
Json GetDebugger(Call& call);
Json DeletePlayer(Call& call);

}  // namespace qf::server
