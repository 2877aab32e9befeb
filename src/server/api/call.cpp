/*
 * Holds what the request handlers share: JSON responses, the error envelope, and checks that throw
 * a Refusal instead of returning a failure. Identity goes from the device header to the player
 * bound to that device.
 */
#include "server/api/call.h"

#include "base/text.h"
#include "server/api/players.h"

namespace qf::server {
namespace {

constexpr std::size_t kMaxDeviceIdBytes = 128;

}  // namespace

Response JsonResponse(const Json& body, int status) {
  return {.status = status, .body = body.Dump(), .headers = {{"Content-Type", "application/json; charset=utf-8"}}};
}

Response ErrorResponse(int status, std::string_view message) {
  return JsonResponse(Json::Object{{"data", Json::Object{{"Message", message}}}}, status);
}

std::string Call::RequiredText(std::string_view name) const {
  auto text = Get<std::string>(name);
  if (IsBlank(text)) throw Refusal(std::string(name) + " is null or empty");
  return text;
}

std::string Call::deviceId() const {
  std::string id = request.header("X-Device-Id").value_or("");
  // The length is limited in bytes, and the status is 401 instead of the default 400.
  if (id.empty() || id.size() > kMaxDeviceIdBytes) throw Refusal("X-Device-Id is missing or malformed", 401);
  return id;
}

std::string Call::Authenticate() const {
  // X-Player-Id is optional: without it the comparison below falls back to the device's own player
  // and passes.
  std::string player = RequirePlayerOf(db, deviceId());
  // This also keeps a save that is sent just after a migration out of the device's new player.
  if (request.header("X-Player-Id").value_or(player) != player) throw Refusal("The device has another player", 403);
  return player;
}

}  // namespace qf::server
