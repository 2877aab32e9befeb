#include "server/api/routes.h"

#include "base/format.h"
#include "base/random.h"
#include "base/text.h"
#include "server/api/attributes.h"
#include "server/api/events.h"
#include "server/api/friends.h"
#include "server/api/identities.h"
#include "server/api/leaderboards.h"
#include "server/api/messages.h"
#include "server/api/players.h"
#include "server/api/purchases.h"
#include "server/api/saves.h"

namespace qf::server {
namespace {

constexpr const char* kContentBucket = "dev/1.0";
constexpr int kKeptUploads = 20;

Json MatchApi(Call& call) {
  const auto build = ParseNumber<int>(call.pathValue);
  if (!build) throw Refusal("The build number is not a number");
  Json match = Json::Object{
      {"BuildNumber", *build},
      {"Platform", call.request.header("platform").value_or("")},
      {"Version", 1},
      {"StaticRoute", false},
      {"ContentEnvironment", kContentBucket},
      {"IsStaging", false},
      {"UpdateRequired", false},
      {"DebuggerBuild", false},
      {"Description", ""},
  };
  if (const Json changes = call.content.BackEndSetting("api_match"); !changes.isNull()) {
    for (const auto& [name, value] : changes.AsObject()) match.Set(name, value);
  }
  return Json::Object{{"m_apiMatch", std::move(match)}};
}

Json TellTime(Call& call) { return Json::Object{{"m_time", ToIso8601(call.now)}}; }

Response StoreUpload(Call& call) {
  const std::string id = Random().NewGuid();
  call.db.Run("INSERT INTO uploads VALUES (?, ?, ?, ?)",
              {id, call.RequiredText("App"), call.RequiredText("DeviceId"), call.Get<std::string>("Data")});
  call.db.Run("DELETE FROM uploads WHERE rowid <= last_insert_rowid() - ?", {kKeptUploads});
  return JsonResponse(
      Json::Object{{"Url", Format("http://{0}/store/{1}", call.request.header("Host").value_or(""), id)}});
}

Response FetchUpload(Call& call) {
  const auto upload = call.db.First("SELECT data FROM uploads WHERE id = ?", {call.pathValue});
  if (!upload) throw Refusal("There is no such upload", 404);
  return {.body = (*upload)["data"].AsString(), .headers = {{"Content-Type", "text/plain; charset=utf-8"}}};
}

Response ExportSheet(Call& call) { return call.content.ServeSheet(call.request.parameter("sheet").value_or("")); }

Response Probe(Call&) { return {}; }

template <Json (*Handle)(Call&)>
Response Enveloped(Call& call) {
  return JsonResponse(Json::Object{{"data", Handle(call)}});
}

struct Route {
  /// The method and the path, in which one '*' may stand for a value.
  std::string_view pattern;
  Response (*answer)(Call&);
};

constexpr Route kRoutes[] = {
    {"GET /api/apimatch/*", Enveloped<MatchApi>},
    {"GET /api/time", Enveloped<TellTime>},
    {"PUT /api/players/loginplayer", Enveloped<LoginPlayer>},
    {"PUT /api/players/updateplayer", Enveloped<UpdatePlayer>},
    {"PUT /api/players/nickname", Enveloped<UpdateNickname>},
    {"PUT /api/players/*/reportname", Enveloped<ReportNickname>},
    {"GET /api/players/debugger", Enveloped<GetDebugger>},
    {"DELETE /api/players", Enveloped<DeletePlayer>},
    {"GET /api/sync", Enveloped<ReadSave>},
    {"PUT /api/sync", Enveloped<WriteSave>},
    {"DELETE /api/playerpersistence", Enveloped<DeleteRecords>},
    {"POST /api/snapshots", Enveloped<CreateSnapshot>},
    {"PUT /api/snapshots", Enveloped<LoadSnapshot>},
    {"POST /api/attributes", Enveloped<AddTimedAttribute>},
    {"GET /api/attributes/timed/*", Enveloped<HasTimedAttribute>},
    {"POST /api/attributes/multiple", Enveloped<ReadManyAttributes>},
    {"DELETE /api/attributes/*", Enveloped<DeleteAttribute>},
    {"POST /api/social-medias/connect", Enveloped<ConnectIdentity>},
    {"DELETE /api/social-medias/disconnect", Enveloped<DisconnectIdentity>},
    {"GET /api/social-medias/players", Enveloped<ListIdentities>},
    {"POST /api/social-medias", Enveloped<FindPlayersByIdentities>},
    {"PUT /api/devices/migrate", Enveloped<MigrateDevice>},
    {"POST /api/purchases", Enveloped<SavePurchase>},
    {"GET /api/messages", Enveloped<ListMessages>},
    {"POST /api/messages/collect", Enveloped<CollectMessages>},
    {"GET /api/events/static-range", Enveloped<ListEvents>},
    {"PUT /api/eventplayers/*/players", Enveloped<JoinEvent>},
    {"GET /api/events/*/leaderboards", Enveloped<ListEventLeaderboards>},
    {"GET /spreadsheets/d/*/gviz/tq", ExportSheet},
    {"GET /probe", Probe},
    {"PUT /store", StoreUpload},
    {"GET /store/*", FetchUpload},
};

/// What stands for the pattern's '*', or empty when it has none; none when the line does not fit.
std::optional<std::string_view> Match(std::string_view pattern, std::string_view line) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return line == pattern ? std::optional(std::string_view()) : std::nullopt;
  const std::string_view after = pattern.substr(star + 1);
  if (line.size() < pattern.size() || !line.starts_with(pattern.substr(0, star)) || !line.ends_with(after)) {
    return std::nullopt;
  }
  return line.substr(star, line.size() - star - after.size());
}

Json ReadBody(const Request& request) {
  auto body = request.body.empty() ? Json(Json::Object{}) : Json::TryParse(request.body);
  if (!body || !body->isObject()) throw Refusal("The body is not a JSON object");
  return std::move(*body);
}

Response Dispatch(const Request& request, Database& db, const ContentNetwork& content, Millis now) {
  const std::string line = request.method + " " + request.path;
  for (const auto pattern : {"GET /cdn/*", "HEAD /cdn/*"}) {
    if (const auto file = Match(pattern, line)) return content.ServeFile(*file);
  }

  for (const Route& route : kRoutes) {
    const auto value = Match(route.pattern, line);
    if (!value) continue;
    Call call{db, content, request, now, ReadBody(request), std::string(*value)};
    Response response;
    db.Transact([&] { response = route.answer(call); });
    return response;
  }
  throw Refusal("There is no such route", 404);
}

}  // namespace

Response Answer(const Request& request, Database& db, const ContentNetwork& content, Millis now) {
  try {
    return Dispatch(request, db, content, now);
  } catch (const Refusal& refusal) {
    return ErrorResponse(refusal.status(), refusal.what());
  } catch (const std::exception&) {
    LogCurrentException();
    return ErrorResponse(500, "The server failed");
  }
}

}  // namespace qf::server
