#pragma once

#include "server/api/call.h"

namespace qf::server {

[[nodiscard]] std::optional<std::string> PlayerOf(Database& db, std::string_view deviceId);
/// Refuses a device that has no player.
[[nodiscard]] std::string RequirePlayerOf(Database& db, std::string_view deviceId);

/// The player as the wire has it, for the calling device. A device's id is all that it shows to be that device, so
/// "LastSaveDeviceId" is the caller's own id when it saved last, `kAnotherDevice` when another did, and null when none
/// has.
[[nodiscard]] Json PlayerRecord(const Call& call, std::string_view player);

/// Never a device's id, since a device must name itself.
inline constexpr std::string_view kAnotherDevice = "another device";

/// A refusal that shows the device a competing save, so that its player can choose between the two.
[[nodiscard]] Refusal SaveConflict(const Call& call, int errorCode, std::string_view player);

Json LoginPlayer(Call& call);
Json UpdatePlayer(Call& call);
Json UpdateNickname(Call& call);
Json ReportNickname(Call& call);
Json GetDebugger(Call& call);
Json DeletePlayer(Call& call);

}  // namespace qf::server
