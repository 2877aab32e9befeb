#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "veltrane/http/call.h"
#include "veltrane/http/route.h"

namespace qf {
class Device;
class HttpCall;
class HttpClient;
class Preferences;
}  // namespace qf

// A request kind is a struct in `api`, named after the call. It says where it goes, what its body holds and what
// comes back. One without `Describe` sends "{}"; one with `kConfidential` keeps its answers out of the log.
//
//     struct GetDevice {
//       std::string deviceId;
//
//       Route route() const { return {Verb::Get, "devices/{0}", deviceId}; }
//       void Describe(Fields& f) { f("DeviceId", deviceId); }
//       struct Response { ... };
//     };
//
// The member names are the back end's, misspellings included.
namespace qf::veltrane {

template <class Kind>
concept ConfidentialKind = Kind::kConfidential;

template <class Kind>
concept KindWithBody = std::is_member_function_pointer_v<decltype(&Kind::Describe)>;

template <class Kind>
using CallFor = Call<typename Kind::Response>;

/// What an error's `action` says for a request kind.
template <class Kind>
[[nodiscard]] std::string ActionOf() {
  return "Veltrane.Models." + TypeName<Kind>() + "+Response";
}

/// What the client needs of the application. All of it must outlive the client.
struct Host {
  HttpClient& http;
  const Device& device;
  const Preferences& preferences;
  const Clock& clock;
};

/// One line of the request history.
struct RequestData {
  /// Seconds since the start.
  float time = 0;
  std::string url;
  std::string method;
  OrderedMap<std::string, std::vector<std::string>> headers;
  /// Only its size, as "(12 bytes)": bodies hold receipts and whole saves, and the history can be uploaded.
  std::string body;

  void Describe(Fields& f);
};

/// The one road to the back end: URL, headers and body on the way out; status and envelope on the way back.
class VeltraneHttp {
 public:
  static constexpr int kTimeoutSeconds = 20;
  static constexpr std::int64_t kMaxAnswerBytes = 16 << 20;
  static constexpr std::size_t kMaxHistory = 200;

  /// What earlier answers have settled, and every later request repeats in its headers.
  struct Session {
    std::string playerId;
    std::optional<int> apiVersion;
  };

  VeltraneHttp(Host host, std::string probeUrl, std::function<Session()> session);

  /// The request is delivered even if `owner` ends meanwhile, so that a save outlives the scene that sent it.
  /// `keep` is the client's own use of a good answer: it runs before the callbacks, with or without the owner.
  template <class Kind>
  CallFor<Kind> DoRequest(const Lifetime& owner, const Kind& request,
                          std::function<void(const typename Kind::Response&)> keep = {}) {
    const auto completion = std::make_shared<CompletionOf<typename Kind::Response>>(owner, ActionOf<Kind>());
    Exchange exchange{.completion = completion, .confidential = ConfidentialKind<Kind>};
    if (keep) exchange.keep = [keep = std::move(keep), &response = completion->response] { keep(response); };
    if constexpr (KindWithBody<Kind>) {
      Send(request.route(), ToJson(request), std::move(exchange));
    } else {
      Send(request.route(), Json::Object{}, std::move(exchange));
    }
    return Call(completion);
  }

  /// The latest `kMaxHistory` requests, oldest first.
  [[nodiscard]] std::vector<RequestData> GetRequestHistory() const { return {m_history.begin(), m_history.end()}; }

  /// Until it is set, every request fails as one that got no answer.
  std::string baseUrl;
  std::string apiEnvironment = "live";
  std::uint32_t buildNumber = 0;

 private:
  struct Exchange {
    std::shared_ptr<Completion> completion;
    std::function<void()> keep;
    bool confidential = false;
  };

  void Send(const Route& route, const Json& body, Exchange exchange);
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> Headers() const;
  void HasInternet(std::function<void(bool)> onKnown);
  void OnTransportDone(const HttpCall& attempt, const Exchange& exchange);
  static void ReadAnswer(int status, const std::string& body, const Exchange& exchange);

  Host m_host;
  std::string m_probeUrl;
  std::function<Session()> m_session;
  std::deque<RequestData> m_history;
  Lifetime m_lifetime;
};

}  // namespace qf::veltrane
