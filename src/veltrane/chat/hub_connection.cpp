/*
 * Drives a hub connection as a state machine that advances only from `Update`, which queues a
 * timer check and drains `m_queue`. An attempt goes from HTTP negotiation through any redirects to
 * a WebSocket, whose first text answers the handshake; after that, numbered invocations are
 * matched to completions through `m_pendingCalls`. The socket's reports and the notices to callers
 * pass through the same queue, so they run in the order they were queued. Failures meet in
 * `OnDropped`, which plans another try or calls `End`, while `EndAttempt` clears whatever belonged
 * to the old socket.
 */
#include "veltrane/chat/hub_connection.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"

namespace qf::veltrane {
namespace {

constexpr char kRecordSeparator = '\x1e';
// Counted afresh for each attempt: the tenth redirect is still followed and the eleventh throws.
constexpr int kMaxRedirects = 10;
// Limits only the unfinished tail that `OnText` keeps, not the complete records that came before
// it.
constexpr std::size_t kMaxUnreadBytes = 8 << 20;

enum MessageType { kInvocation = 1, kCompletion = 3, kPing = 6, kClose = 7 };

struct Negotiation {
  struct Transport {
    std::string name;
    void Describe(Fields& f) { f("transport", name); }
  };

  std::string error;
  std::string redirectUrl;
  std::string accessToken;
  std::string connection;
  std::vector<Transport> transports;

  void Describe(Fields& f) {
    f("error", error);
    f("url", redirectUrl);
    f("accessToken", accessToken);
    // Servers of the first protocol version give only the id; later ones want their token instead.
    f("connectionId", connection);
    f("connectionToken", connection);
    f("availableTransports", transports);
  }
};

/// Throws `Error` for an answer that leads nowhere.
Negotiation ReadNegotiation(const HttpCall& call) {
  if (!call.answered()) throw Error(call.error());
  if (!call.isSuccess()) throw Error(Format("HTTP {0}", call.status()));
  auto answer = FromJson<Negotiation>(Json::Parse(call.body()), kWireOptions);
  if (!answer.error.empty()) throw Error(answer.error);
  // Transports matter only in a final answer, since a redirect sends the client on to ask
  // elsewhere.
  if (answer.redirectUrl.empty() &&
      std::ranges::count(answer.transports, "WebSockets", &Negotiation::Transport::name) == 0) {
    throw Error("The hub offers no WebSocket");
  }
  return answer;
}

/// Adds a step to the path and a parameter to the query, keeping the query that is there.
std::string Extend(std::string_view url, std::string_view step, std::string_view parameter) {
  // With no '?', `find` gives `npos` and the whole url is path. For example, "/chat/?a=1" with
  // step "/negotiate" and parameter "b=2" becomes "/chat/negotiate?a=1&b=2"; with an empty step
  // the trailing slash stays.
  std::string_view path = url.substr(0, url.find('?'));
  const std::string_view query = url.substr(path.size());
  if (!step.empty() && path.ends_with('/')) path.remove_suffix(1);
  return Format("{0}{1}{2}{3}{4}", path, step, query, query.empty() ? "?" : "&", parameter);
}

std::string ErrorOf(const Json& message) { return FromJson<std::string>(message["error"]); }

}  // namespace

void HubConnection::StartConnect(std::string url) {
  // Kept because each reconnect negotiates from this address again, not from one it was redirected
  // to.
  m_url = std::move(url);
  m_state = ConnectionState::Negotiating;
  Negotiate(m_url, "", kMaxRedirects);
}

void HubConnection::StartClose() {
  using enum ConnectionState;
  if (m_state == Initial || m_state == CloseInitiated || m_state == Closed) return;
  // Before the handshake is answered, or between tries, there is nothing to close politely, so the
  // connection ends at once. Once connected, the end waits for the socket's `onClosed` or the
  // silence limit.
  if (m_state != Connected) return End("");
  m_state = CloseInitiated;
  m_socket->Close();
}

void HubConnection::Update() {
  // Behind what has arrived, so that a long frame is not mistaken for a silent server.
  Notify([this] { CheckTimers(); });
  m_queue.Drain();
}

void HubConnection::On(std::string_view method, std::function<void(const Json&)> handler) {
  // Lower case here and in `OnMessage` makes names match whatever their case. A second handler for
  // a name replaces the first.
  m_handlers[ToLower(method)] = std::move(handler);
}

void HubConnection::Negotiate(const std::string& url, const std::string& token, int redirectsLeft) {
  // Restarts the silence limit. Without this, a try made after the 30 second wait would be judged
  // silent at the next timer check.
  m_lastHeard = Now();
  HttpRequest request{.method = "POST", .url = Extend(url, "/negotiate", "negotiateVersion=1")};
  if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
  m_http.Send(std::move(request), m_attempt, [=, this](const HttpCall& call) {
    // A bad answer, a useless redirect or an address the socket refuses all throw, and all count
    // as a drop.
    try {
      OnNegotiated(call, url, token, redirectsLeft);
    } catch (const std::exception& error) {
      OnDropped(Format("Negotiation failed: {0}", error.what()));
    }
  });
}

void HubConnection::OnNegotiated(const HttpCall& call, const std::string& url, const std::string& token,
                                 int redirectsLeft) {
  const Negotiation answer = ReadNegotiation(call);
  if (answer.redirectUrl.empty()) return OpenSocket(Extend(url, "", "id=" + PercentEncode(answer.connection)), token);

  const std::optional<std::string> next = ResolveUrl(url, answer.redirectUrl);
  if (!next || redirectsLeft == 0) throw Error("The hub's redirections lead nowhere");
  // `Reconnecting` must survive a redirect: `OnDropped` reads it to allow more tries, and
  // `OnHandshake` to choose the signal.
  if (m_state != ConnectionState::Reconnecting) m_state = ConnectionState::Redirected;
  Negotiate(*next, answer.accessToken, redirectsLeft - 1);
}

void HubConnection::OpenSocket(const std::string& url, const std::string& token) {
  m_socket = WebSocket::Open(url, token, m_queue,
                             {.onOpen = m_attempt.Guard([this] {
                                Write(Json::Object{{"protocol", "json"}, {"version", 1}});
                              }),
                              .onText = m_attempt.Guard([this](const std::string& text) { OnText(text); }),
                              .onClosed = m_attempt.Guard([this](const std::string& error) {
                                // A clean close by the server ends a working connection without a
                                // retry. Before the handshake is answered it counts as a failed
                                // try instead.
                                if (error.empty() && m_state == ConnectionState::Connected) return End("");
                                OnDropped(error.empty() ? "The hub closed the connection" : error);
                              })});
}

void HubConnection::OnText(const std::string& text) {
  m_lastHeard = Now();
  // Frames need not line up with records. An unread `{"ty` followed by `pe":6}`, a separator and
  // `{"t` gives one whole record, and `{"t` is kept for the next text.
  std::vector<std::string> records = Split(m_unread + text, kRecordSeparator);
  m_unread = std::move(records.back());
  records.pop_back();
  if (m_unread.size() > kMaxUnreadBytes) return End("The hub sent an unreadable message: it has no end");
  try {
    // A record may end the attempt, which resets `m_socket`; the records behind it are then
    // dropped. The state is read anew for each one, because the handshake answer and the first
    // messages can share a text.
    for (std::size_t i = 0; i < records.size() && m_socket; ++i) {
      const Json message = Json::Parse(records[i]);
      if (m_state == ConnectionState::Connected || m_state == ConnectionState::CloseInitiated) {
        OnMessage(message);
      } else {
        OnHandshake(message);
      }
    }
  } catch (const JsonError& error) {
    End(Format("The hub sent an unreadable message: {0}", error.what()));
  }
}

void HubConnection::OnHandshake(const Json& answer) {
  if (const std::string error = ErrorOf(answer); !error.empty()) return OnDropped(error);
  const bool again = std::exchange(m_state, ConnectionState::Connected) == ConnectionState::Reconnecting;
  // Only an answered handshake restores the full set of delays; an opened socket alone does not.
  m_reconnects = 0;
  Notify([this, again] { (again ? m_onReconnected : m_onConnected).Emit(); });
}

void HubConnection::OnMessage(const Json& message) {
  switch (message["type"].AsInteger()) {
    case kInvocation: {
      const auto handler = m_handlers.find(ToLower(message["target"].AsString()));
      const Json::Array& arguments = message["arguments"].AsArray();
      // Calls without a handler are dropped. The handler is copied into the notice, so replacing
      // it later does not affect a call already queued.
      if (handler != m_handlers.end())
        Notify(std::bind_front(handler->second, arguments.empty() ? Json() : arguments[0]));
      return;
    }
    case kCompletion:
      // Ids start at 1, so an id that cannot be read as a number becomes 0 and matches no call.
      return CompleteCall(ParseNumber<std::int64_t>(message["invocationId"].AsString()).value_or(0), message);
    case kClose: return message["allowReconnect"] == Json(true) ? OnDropped(ErrorOf(message)) : End(ErrorOf(message));
    default: return;  // A ping has done its work by arriving, and later kinds are to be ignored.
  }
}

void HubConnection::Write(const Json& message, std::function<void()> onSent) {
  m_lastSent = Now();
  m_socket->Send(message.Dump() + kRecordSeparator, std::move(onSent));
}

void HubConnection::CheckTimers() {
  const Millis now = Now();
  // Overdue calls are failed in every state. Their entries go too, so an answer that comes late
  // finds nothing to complete.
  std::erase_if(m_pendingCalls, [&](const auto& entry) {
    if (now < entry.second.deadline) return false;
    FailCall(entry.second.completion, "The call was canceled: it timed out", VeltraneErrorCode::CONNECTION_ERROR);
    return true;
  });

  if (m_state == ConnectionState::Initial || m_state == ConnectionState::Closed) return;
  // Silence is not measured while waiting for the next try. The time is cleared before
  // negotiating, so later checks watch that try instead of starting another.
  if (m_reconnectAt) {
    if (now < *m_reconnectAt) return;
    m_reconnectAt.reset();
    Negotiate(m_url, "", kMaxRedirects);
  } else if (now - m_lastHeard >= kSilenceLimit) {
    // This also bounds connecting and closing; in `CloseInitiated` it leads to an ordinary close
    // without an error.
    OnDropped("The hub has gone silent");
  } else if (m_state == ConnectionState::Connected && now - m_lastSent >= kPingInterval) {
    Write(Json::Object{{"type", int{kPing}}});
  }
}

void HubConnection::SendInvocation(std::string_view method, Json argument, PendingCall call, Reply reply) {
  if (m_state != ConnectionState::Connected) {
    return FailCall(call.completion, "The hub is not connected", VeltraneErrorCode::CONNECTION_ERROR);
  }
  const std::int64_t id = ++m_lastCallId;
  Json message = Json::Object{{"type", int{kInvocation}}};
  std::function<void()> onSent;
  if (reply == Reply::Awaited) {
    message.Set("invocationId", ToText(id));
  } else {
    // No id goes on the wire, so the server has nothing to answer. The local id lets the sent
    // notice complete the call, with an empty message standing for success.
    onSent = m_attempt.Guard([this, id] { CompleteCall(id, Json()); });
  }
  message.Set("target", method);
  message.Set("arguments", Json::Array{std::move(argument)});
  Write(message, std::move(onSent));
  // Adding the entry after the write is in time, since both the answer and `onSent` arrive as
  // later actions of the queue.
  m_pendingCalls.emplace(id, std::move(call));
}

void HubConnection::CompleteCall(std::int64_t id, const Json& message) {
  const std::string error = ErrorOf(message);
  // Taking the entry out means that a call completes at most once, whichever of answer, timeout or
  // drop comes first.
  const auto entry = m_pendingCalls.extract(id);
  if (!entry) return;
  const std::shared_ptr<Completion>& completion = entry.mapped().completion;
  if (!error.empty()) return FailCall(completion, error, VeltraneErrorCode::CRITICAL_ERROR);
  try {
    // The result is read before success is announced. An unreadable one fails this call alone,
    // whereas a `JsonError` reaching `OnText` would end the connection.
    completion->Read(message["result"]);
    Notify([completion] { completion->Succeed(); });
  } catch (const JsonError& unreadable) {
    FailCall(completion, unreadable.what(), VeltraneErrorCode::SERIALIZATION_ERROR);
  }
}

void HubConnection::FailCall(std::shared_ptr<Completion> completion, std::string message, VeltraneErrorCode code) {
  Notify([completion = std::move(completion), error = VeltraneError{.message = std::move(message), .code = code}] {
    completion->Fail(error);
  });
}

void HubConnection::OnDropped(const std::string& error) {
  using enum ConnectionState;
  if (m_state == CloseInitiated) return End("");
  // A first connection is not retried. After a drop the waits are 0, 2, 10 and 30 seconds; if the
  // fourth try fails too, `m_reconnects` is 4 and the connection ends.
  if ((m_state != Connected && m_state != Reconnecting) || m_reconnects == kReconnectDelays.size()) return End(error);

  EndAttempt();
  m_reconnectAt = Now() + kReconnectDelays[m_reconnects++];
  // Announced only when leaving `Connected`, so one drop gives one signal however many tries fail.
  if (std::exchange(m_state, Reconnecting) == Connected) Notify([this, error] { m_onReconnecting.Emit(error); });
}

void HubConnection::End(const std::string& error) {
  EndAttempt();
  m_state = ConnectionState::Closed;
  m_reconnects = 0;
  m_reconnectAt.reset();
  Notify([this, error] { error.empty() ? m_onClosed.Emit() : m_onError.Emit(error); });
}

void HubConnection::EndAttempt() {
  m_attempt.End();
  m_socket.reset();
  // Half a message from the old socket must not be joined to the first text of the next.
  m_unread.clear();
  for (const auto& [id, call] : std::exchange(m_pendingCalls, {})) {
    FailCall(call.completion, "The connection has ended", VeltraneErrorCode::CONNECTION_ERROR);
  }
}

// Tied to `m_lifetime` rather than `m_attempt`, because `End` and `OnDropped` queue their notices
// after the attempt has ended.
void HubConnection::Notify(std::function<void()> notice) { m_queue.EnqueueAction(m_lifetime.Guard(std::move(notice))); }

Millis HubConnection::Now() const { return ClampCast<Millis>(std::round(m_clock.RealSeconds() * kSecond)); }

}  // namespace qf::veltrane
