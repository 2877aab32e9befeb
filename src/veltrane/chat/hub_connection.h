#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "veltrane/chat/web_socket.h"
#include "veltrane/http/call.h"

namespace qf {
class HttpCall;
class HttpClient;
}  // namespace qf

namespace qf::veltrane {

enum class ConnectionState {
  Initial,
  Authenticating,
  Negotiating,
  Redirected,
  Reconnecting,
  Connected,
  CloseInitiated,
  Closed
};

/// A connection to a hub, in the hub protocol's JSON encoding: it negotiates over HTTP, shakes hands over a WebSocket,
/// pings, and reconnects after a drop. Every signal, handler and callback runs from `Update`.
class HubConnection {
 public:
  static constexpr Millis kPingInterval = 15 * kSecond;
  /// How long the server may be silent, whether connecting, connected or closing.
  static constexpr Millis kSilenceLimit = 30 * kSecond;
  /// The waits before each try to reconnect. After the last, the connection ends with an error.
  static constexpr std::array<Millis, 4> kReconnectDelays{0, 2 * kSecond, 10 * kSecond, 30 * kSecond};

  HubConnection(HttpClient& http, const Clock& clock) : m_http(http), m_clock(clock) {}

  /// For a connection that is new or closed.
  void StartConnect(std::string url);
  void StartClose();
  /// Once a frame, after `HttpClient::Poll`.
  void Update();

  [[nodiscard]] ConnectionState state() const { return m_state; }

  /// Sets what the server's calls of `method` do with their one argument.
  void On(std::string_view method, std::function<void(const Json& argument)> handler);

  /// Calls a method without asking for its result. Succeeds once it is sent.
  Call<NoData> Send(const Lifetime& owner, std::string_view method, Json argument, Millis timeout) {
    return Begin<NoData>(owner, method, std::move(argument), timeout, Reply::None);
  }

  template <class Result>
  Call<Result> Invoke(const Lifetime& owner, std::string_view method, Json argument, Millis timeout) {
    return Begin<Result>(owner, method, std::move(argument), timeout, Reply::Awaited);
  }

  [[nodiscard]] const Signal<>& OnConnected() const { return m_onConnected; }
  [[nodiscard]] const Signal<const std::string&>& OnReconnecting() const { return m_onReconnecting; }
  [[nodiscard]] const Signal<>& OnReconnected() const { return m_onReconnected; }
  /// Each connection ends with exactly one of these two.
  [[nodiscard]] const Signal<>& OnClosed() const { return m_onClosed; }
  [[nodiscard]] const Signal<const std::string&>& OnError() const { return m_onError; }

 private:
  enum class Reply { None, Awaited };

  struct PendingCall {
    std::shared_ptr<Completion> completion;
    Millis deadline = 0;
  };

  template <class Result>
  Call<Result> Begin(const Lifetime& owner, std::string_view method, Json argument, Millis timeout, Reply reply) {
    const auto completion = std::make_shared<CompletionOf<Result>>(owner, std::string(method));
    SendInvocation(method, std::move(argument), {completion, Now() + timeout}, reply);
    return Call(completion);
  }

  void Negotiate(const std::string& url, const std::string& token, int redirectsLeft);
  void OnNegotiated(const HttpCall& call, const std::string& url, const std::string& token, int redirectsLeft);
  void OpenSocket(const std::string& url, const std::string& token);
  void OnText(const std::string& text);
  void OnHandshake(const Json& answer);
  void OnMessage(const Json& message);
  void Write(const Json& message, std::function<void()> onSent = {});
  void CheckTimers();

  void SendInvocation(std::string_view method, Json argument, PendingCall call, Reply reply);
  void CompleteCall(std::int64_t id, const Json& message);
  void FailCall(std::shared_ptr<Completion> completion, std::string message, VeltraneErrorCode code);

  /// The line is gone: reconnects where that is due, and otherwise ends.
  void OnDropped(const std::string& error);
  void End(const std::string& error);
  void EndAttempt();
  /// Callers' code runs as an action of its own, so it never finds the connection halfway through a change.
  void Notify(std::function<void()> notice);
  [[nodiscard]] Millis Now() const;

  HttpClient& m_http;
  const Clock& m_clock;
  std::string m_url;
  ConnectionState m_state = ConnectionState::Initial;
  std::map<std::string, std::function<void(const Json&)>> m_handlers;
  std::map<std::int64_t, PendingCall> m_pendingCalls;
  std::int64_t m_lastCallId = 0;

  std::size_t m_reconnects = 0;
  std::optional<Millis> m_reconnectAt;
  Millis m_lastHeard = 0;
  Millis m_lastSent = 0;
  /// The start of a message whose end has not come yet.
  std::string m_unread;

  ActionQueue m_queue;
  std::unique_ptr<WebSocket> m_socket;
  /// Owns one negotiation and its socket's reports.
  Lifetime m_attempt;
  Lifetime m_lifetime;
  Signal<> m_onConnected;
  Signal<const std::string&> m_onReconnecting;
  Signal<> m_onReconnected;
  Signal<> m_onClosed;
  Signal<const std::string&> m_onError;
};

}  // namespace qf::veltrane
