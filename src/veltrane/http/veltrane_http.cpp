#include "veltrane/http/veltrane_http.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "veltrane/http/transport.h"

namespace qf::veltrane {
namespace {

constexpr std::array kVerbNames{"Get", "Post", "Put", "Delete"};
constexpr std::size_t kMaxLoggedBytes = 2000;

struct ErrorAnswer {
  std::string message;
  void Describe(Fields& f) { f("Message", message); }
};

/// Hands the envelope's "data" to `read`. Logs why not, and answers false, if either step fails.
bool ReadEnvelope(std::string_view body, std::string_view loggedBody, std::string_view expected,
                  const std::function<void(const Json&)>& read) {
  std::string failure = "The answer has no \"data\"";
  try {
    const Json envelope = Json::Parse(body);
    if (const Json* data = envelope.Find("data")) {
      read(*data);
      return true;
    }
  } catch (const JsonError& error) {
    failure = error.what();
  }
  LogError("Could not deserialize web request response into {0}!\n{1}\n{2}\n", expected, loggedBody, failure);
  return false;
}

}  // namespace

void RequestData::Describe(Fields& f) {
  f("Time", time);
  f("Url", url);
  f("Method", method);
  f("Headers", headers);
  f("Body", body);
}

VeltraneHttp::VeltraneHttp(Host host, std::string probeUrl, std::function<Session()> session)
    : m_host(host), m_probeUrl(std::move(probeUrl)), m_session(std::move(session)) {}

void VeltraneHttp::Send(const Route& route, const Json& body, Exchange exchange) {
  const char* verb = kVerbNames.at(static_cast<std::size_t>(route.verb));
  HttpRequest request{.method = ToUpper(verb),
                      .url = Format("{0}/{1}", baseUrl, route.endPoint),
                      .headers = Headers(),
                      .body = body.Dump(),
                      .timeoutSeconds = kTimeoutSeconds,
                      .maxAnswerBytes = kMaxAnswerBytes};

  RequestData record{.time = static_cast<float>(m_host.clock.RealSeconds()),
                     .url = request.url,
                     .method = verb,
                     .body = Format("({0} bytes)", request.body.size())};
  for (const auto& [name, value] : request.headers) record.headers[name].push_back(value);
  for (const auto& [name, value] : route.secretHeaders) {
    request.headers.emplace_back(name, value);
    record.headers[name].push_back("(withheld)");
  }
  if (m_history.size() == kMaxHistory) m_history.pop_front();
  m_history.push_back(std::move(record));

  SendWithFallback(
      m_host.http, std::move(request), m_lifetime,
      [this, exchange = std::move(exchange)](const HttpCall& attempt) { OnTransportDone(attempt, exchange); });
}

HttpHeaders VeltraneHttp::Headers() const {
  Session session = m_session();
  if (m_host.preferences.GetInt("override_api_ver") == 1) session.apiVersion = m_host.preferences.GetInt("api_ver");

  HttpHeaders headers{{"Content-Type", "application/json; charset=UTF-8"}, {"X-Device-Id", m_host.device.id()}};
  if (!session.playerId.empty()) headers.emplace_back("X-Player-Id", session.playerId);
  headers.emplace_back("version", session.apiVersion ? Format("v{0}", *session.apiVersion) : "latest");
  headers.emplace_back("buildNumber", ToText(buildNumber));
  headers.emplace_back("environment", apiEnvironment);
  headers.emplace_back("platform", "android");  // On every kind of phone.
  return headers;
}

void VeltraneHttp::HasInternet(std::function<void(bool)> onKnown) {
  if (m_host.device.reachability() == Reachability::NotReachable) return onKnown(false);
  SendWithFallback(m_host.http, {.url = m_probeUrl, .timeoutSeconds = kTimeoutSeconds}, m_lifetime,
                   [onKnown = std::move(onKnown)](const HttpCall& probe) { onKnown(probe.answered()); });
}

void VeltraneHttp::OnTransportDone(const HttpCall& attempt, const Exchange& exchange) {
  if (attempt.answered()) return ReadAnswer(attempt.status(), attempt.body(), exchange);
  HasInternet([exchange, reason = ErrorMessage(attempt)](bool online) {
    // A silent back end counts as an empty answer, which callers know as a serialization error.
    if (online) return ReadAnswer(0, "", exchange);
    LogError("Couldn't Finish WebRequest!\n{0}\nIs Device Online?: {1}", reason, online);
    exchange.completion->Fail({.message = reason, .code = VeltraneErrorCode::LOCAL_INTERNET_ERROR});
  });
}

void VeltraneHttp::ReadAnswer(int status, const std::string& body, const Exchange& exchange) {
  Completion& completion = *exchange.completion;
  const std::string_view logged =
      exchange.confidential ? "(withheld)" : std::string_view(body).substr(0, kMaxLoggedBytes);

  VeltraneErrorCode code = VeltraneErrorCode::SERIALIZATION_ERROR;
  if (status >= 400) {
    LogError("WebRequest returned an error!\nHTTP {0}\nRaw Response: {1}", status, logged);
    code = status < 500 ? VeltraneErrorCode::VALIDATION_ERROR : VeltraneErrorCode::CRITICAL_ERROR;
  } else if (ReadEnvelope(body, logged, completion.action(), [&](const Json& data) { completion.Read(data); })) {
    if (exchange.keep) exchange.keep();
    return completion.Succeed();
  }

  ErrorAnswer answer;
  ReadEnvelope(body, logged, "Veltrane.VeltraneError", [&](const Json& data) { ReadInto(data, answer, kWireOptions); });
  completion.Fail({.message = std::move(answer.message), .rawBody = body, .code = code});
}

}  // namespace qf::veltrane
