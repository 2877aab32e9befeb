/*
 * Keeps two sets of values: the active one, loaded from the file at construction, and a fetched
 * one that waits in memory. `Fetch` fills only the second; `Activate` moves it over the first and
 * writes it to the file, where the next construction finds it.
 */
#include "vendors/remote_settings.h"

#include "base/fields.h"
#include "base/log.h"
#include "engine/net/http_client.h"

namespace qf::vendors {
namespace {

// The start waits for the fetch, and can do without it.
constexpr int kFetchTimeoutSeconds = 10;

// Texts are taken without their JSON quotes, others dumped: `{"a": "x", "n": 5}` gives `x` and
// `5`.
IRemoteSettings::Values ParseValues(std::string_view text) {
  IRemoteSettings::Values values;
  const Json json = Json::Parse(text);
  for (const auto& [key, value] : json.AsObject()) values[key] = value.isString() ? value.AsString() : value.Dump();
  return values;
}

}  // namespace

HttpRemoteSettings::HttpRemoteSettings(HttpClient& http, std::string url, Path file, Flush flush)
    : m_http(http), m_url(std::move(url)), m_file(std::move(file)), m_flush(flush) {
  try {
    if (const auto text = ReadOwnFile(m_file)) m_active = ParseValues(*text);
  } catch (const Error& error) {
    LogWarning("The stored remote settings cannot be read: {0}", error.what());
  }
}

void HttpRemoteSettings::CheckDependencies(OnDone onDone) {
  onDone(m_url.starts_with("http") ? std::nullopt : std::optional<std::string>("UnavailableNoAddress"));
}

void HttpRemoteSettings::Fetch(OnDone onDone) {
  const auto onAnswer = [this, onDone = std::move(onDone)](const HttpCall& call) {
    if (!call.answered()) return onDone(call.error());
    if (call.status() != 200) return onDone(Format("{0} {1}", call.status(), call.statusText()));
    try {
      // Parsing throws before the assignment, so a malformed answer leaves an earlier fetch
      // waiting.
      m_fetched = ParseValues(call.body());
    } catch (const JsonError& error) {
      return onDone(error.what());
    }
    onDone(std::nullopt);
  };
  m_http.Send({.url = m_url, .timeoutSeconds = kFetchTimeoutSeconds}, m_lifetime, onAnswer);
}

void HttpRemoteSettings::Activate() {
  if (!m_fetched) return;
  // The exchange empties `m_fetched`, so a repeated call returns early and writes nothing.
  m_active = *std::exchange(m_fetched, std::nullopt);
  RunContained([this] { WriteFileAtomically(m_file, ToJson(m_active).Dump(), m_flush); });
}

}  // namespace qf::vendors
