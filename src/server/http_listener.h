#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time.h"

namespace qf::server {

using NamedValues = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;
  /// The path and query as they were sent, still encoded.
  std::string target;
  /// Decoded, without the query.
  std::string path;
  NamedValues query;
  NamedValues headers;
  std::string body;

  // Whatever the case of the name.
  [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> parameter(std::string_view name) const;
};

enum class Delivery {
  Whole,
  /// Nothing is sent until `Release`.
  Stalled,
  /// Half of the body is sent, and the rest after `Release`.
  StalledHalfway,
  /// The connection is closed after half of the body, which must not be empty.
  CutOff,
  /// The connection is closed with nothing sent.
  Dropped,
};

struct Response {
  int status = 200;
  std::string body;
  NamedValues headers;
  Delivery delivery = Delivery::Whole;
};

/// How much a listener takes on at once, and how long it waits for a request.
struct ListenerLimits {
  /// Each connection is served on a thread of its own, so that a stalled answer holds up no other. Past this many, a
  /// newcomer that has not begun its request is refused with a 503, and one that has takes the place of the one that
  /// has been reading its request longest; when none is still reading, it is refused too.
  int connections = 128;
  /// A connection that sends nothing for this long is cut;
  Millis silence = 5 * kSecond;
  /// and so is one whose request has not come whole in this time, however it trickles.
  Millis request = 15 * kSecond;
};

/// Serves HTTP on a loopback port for as long as it exists, one request a connection. A body is read with any method.
/// A connection that cannot be served, for want of room or of a thread, is refused alone.
class HttpListener {
 public:
  /// Runs on the connection's own thread.
  using Handler = std::function<Response(const Request&)>;
  /// Words the answer to a request that is too malformed or too large to reach the handler.
  using Rejecter = std::function<Response(int status)>;

  /// Port 0 picks a free one. Throws `Error` when the port is taken.
  HttpListener(int port, Handler handler, Rejecter reject = {}, ListenerLimits limits = {});
  ~HttpListener();

  /// "http://127.0.0.1:<port>".
  [[nodiscard]] const std::string& url() const { return m_url; }

  /// Lets stalled answers go on, now and until `Hold`.
  void Release();
  void Hold();

 private:
  struct State;

  std::unique_ptr<State> m_state;
  std::string m_url;
};

}  // namespace qf::server
