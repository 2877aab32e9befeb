/*
 * Lets the makers choose the API version and environment for the next start, and share the request
 * history for support. The choices go to the preferences beside their override switches, while the
 * maintenance switch changes the running game's access object. SaveRequestHistory copies the
 * history, writes it to a local file, passes the copy through Redact and only then uploads it. The
 * answer's link ends up in the log and on the clipboard.
 */
#include <algorithm>

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/services/debug_access.h"
#include "veltrane/http/store_endpoint.h"
#include "veltrane/http/veltrane_http.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr std::string_view kVersionKey = "api_ver";
// The stored value is a position in Environments(), so reordering that list would change what
// saved choices mean.
constexpr std::string_view kEnvironmentKey = "api_env";

/// The API's own order: staging is 2 here, though it is 1 among the snapshots' environments.
std::vector<std::string> Environments() { return {"dev", "live", "staging"}; }

// Read at the next start, which the button brings about.
struct APIInfoOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void SaveRequestHistory();
};

using Row = OptionRow<APIInfoOptions>;
constexpr Row kRows[] = {
    {.name = "APIVersion",
     .kind = DebugKind::Integer,
     .get = [](APIInfoOptions& g) { return Format("{0}", g.game.prefs().GetInt(kVersionKey)); },
     .set =
         [](APIInfoOptions& g, std::string_view typed) {
           const auto version = ParseNumber<int>(Trim(typed));
           // Throws before the write, so the version stored earlier stays.
           if (!version) throw Error("not a version");
           g.game.prefs().SetInt(kVersionKey, *version);
         }},
    {.name = "APIVersionOverride", .kind = DebugKind::Toggle, .deviceKey = "override_api_ver"},
    {.name = "APIEnvironment",
     .kind = DebugKind::Choice,
     .get =
         [](APIInfoOptions& g) {
           const auto environments = Environments();
           // A stored number may lie outside the list: 7 shows as "staging" and -1 as "dev". The
           // preference itself is not corrected.
           const int index =
               std::clamp(g.game.prefs().GetInt(kEnvironmentKey), 0, static_cast<int>(environments.size()) - 1);
           return environments[static_cast<std::size_t>(index)];
         },
     .set =
         [](APIInfoOptions& g, std::string_view typed) {
           const auto environments = Environments();
           const auto found = std::ranges::find(environments, typed);
           if (found == environments.end()) throw Error("no such environment");
           // The distance from the start is the index, so "live" is stored as 1.
           g.game.prefs().SetInt(kEnvironmentKey, static_cast<int>(found - environments.begin()));
         },
     .choices = Environments},
    {.name = "APIEnvironmentOverride", .kind = DebugKind::Toggle, .deviceKey = "override_api_env"},
    {.name = "SkipMaintenanceStep",
     .kind = DebugKind::Toggle,
     .get = [](APIInfoOptions& g) { return FromBool(g.game.access().SkipMaintenanceStep); },
     .set = [](APIInfoOptions& g, std::string_view on) { g.game.access().SkipMaintenanceStep = ToBool(on); }},
    {.name = "OverrideApply", .press = [](APIInfoOptions& g) { g.game.app().RequestQuit(); }, .anyScene = true},
    {.name = "SaveRequestHistory", .press = [](APIInfoOptions& g) { g.SaveRequestHistory(); }, .anyScene = true},
};

void APIInfoOptions::SaveRequestHistory() {
  Application& application = game.app();
  auto& sdk = application.container().Resolve<veltrane::VeltraneSDK>();
  // A copy of its own: Redact changes the entries in place, and the SDK's history must keep its
  // values.
  std::vector<veltrane::RequestData> history = sdk.http().GetRequestHistory();
  // The whole history stays on the device, for whoever holds it.
  const Path local = application.device().dataFolder() / "request_history.json";
  try {
    // Has to come before Redact, or the local file would lose the ids as well.
    WriteFileAtomically(local, ToJson(history).Dump(2));
    LogInfo("[DebugOptions.SaveRequestHistory] The whole history is in {0}", local.string());
  } catch (const FileError& error) {
    // A failed write is only logged, and the upload still goes on.
    LogException(error);
  }
  const std::string deviceId = game.device().GetPlayerUniqueIdentifier();
  const auto& player = sdk.player().player();
  // Without a player the id is empty, and Redact skips it while still treating the device id.
  DebugOptions::Redact(history, player ? player->playerId : "", application.device().id());
  // The identifier from the preferences can differ from the device's own, and then needs a second
  // pass. The player's id was dealt with in the first.
  if (deviceId != application.device().id()) DebugOptions::Redact(history, "", deviceId);
  DebugPanel& panel = application.debugPanel();
  // The request is tied to the options' lifetime, so its answer is not awaited once they are gone.
  sdk.debugUpload()
      .Send(game.requests(), {.app = "Quillfens_VT", .deviceId = deviceId, .data = ToJson(history).Dump()})
      .OnSuccess([&panel](const veltrane::StoreEndpoint::Response& response) {
        LogInfo("{0}", response.url);
        panel.CopyToClipboard(response.url);
      })
      .OnFailure([](const veltrane::VeltraneError& error) { LogError("{0}", error.message); });
}

}  // namespace

void DebugOptions::Redact(std::vector<veltrane::RequestData>& history, std::string_view playerId,
                          std::string_view deviceId) {
  constexpr std::string_view kWithheld = "(withheld)";
  for (veltrane::RequestData& request : history) {
    for (const std::string_view header : {"X-Player-Id", "X-Device-Id"}) {
      // Overwrites each value in place, so a header keeps its number of values.
      if (auto* values = request.headers.Find(header)) std::ranges::fill(*values, std::string(kWithheld));
    }
    std::string& url = request.url;
    for (const std::string_view id : {playerId, deviceId}) {
      // An empty id would match at every position, and the loop below would insert text without
      // end.
      if (id.empty()) continue;
      // The search goes on behind the inserted text, so an id that is itself part of "(withheld)"
      // cannot match there again. With the id "p42", "/players/p42/items" becomes
      // "/players/(withheld)/items".
      for (std::size_t at = url.find(id); at != std::string::npos; at = url.find(id, at + kWithheld.size()))
        url.replace(at, id.size(), kWithheld);
    }
    // A social network's id is the segment after "social/".
    constexpr std::string_view kSocial = "/social/";
    if (const std::size_t at = url.find(kSocial); at != std::string::npos) {
      const std::size_t from = at + kSocial.size();
      const std::size_t to = url.find_first_of("/?#", from);
      // The segment ends at '/', '?' or '#', or else at the end of the text: "/social/abc?x=1"
      // becomes "/social/(withheld)?x=1".
      url.replace(from, (to == std::string::npos ? url.size() : to) - from, kWithheld);
    }
  }
}

const OptionGroupKind& APIInfoGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("API Info");
  return kKind;
}

}  // namespace qf::game
