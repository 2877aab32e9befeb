#include "server/http_listener.h"

#include <httplib.h>
#include <poll.h>

#include <array>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "base/error.h"
#include "base/format.h"
#include "base/log.h"
#include "base/text.h"

namespace qf::server {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr std::size_t kMaxBodyBytes = 16 << 20;
constexpr const char* kTrueMethod = "X-True-Method";
constexpr int kIdleRounds = 250;

std::optional<std::string> Find(const NamedValues& values, std::string_view name) {
  const auto found =
      std::ranges::find_if(values, [&](const auto& value) { return EqualsIgnoreCase(value.first, name); });
  return found == values.end() ? std::nullopt : std::optional(found->second);
}

using Moment = std::chrono::steady_clock::time_point;

/// The connections being served, each on its own thread, within the listener's limits. A connection is reading until
/// its request has come whole, and is then answering.
class Connections {
 public:
  using Id = std::uint64_t;

  explicit Connections(const ListenerLimits& limits) : m_limits(limits) {}

  /// On the accepting thread: the id under which the connection may be served, cutting the reader that has waited
  /// longest when that makes room; none when it may not be. Each id is then `Enter`ed on a thread of its own, which
  /// `Leave`s before it closes the socket and then `Finish`es; or it is given back with `Abandon`.
  std::optional<Id> Admit(int socket) {
    std::unique_lock lock(m_mutex);
    CutLate();
    if (Live() >= m_limits.connections) {
      Open* oldest = nullptr;
      for (auto& [id, open] : m_open) {
        if (open.reading && !open.cut && (!oldest || open.since < oldest->since)) oldest = &open;
      }
      if (!oldest) return std::nullopt;
      Cut(*oldest);
    }
    // Those cut leave at once, but their threads are bounded all the same.
    const auto bounded = [this] { return m_threads < 2 * std::int64_t{m_limits.connections}; };
    if (!m_changed.wait_for(lock, kWaiting, bounded)) return std::nullopt;
    ++m_threads;
    m_open.emplace(++m_lastId, Open{.socket = socket, .since = std::chrono::steady_clock::now()});
    return m_lastId;
  }

  [[nodiscard]] bool Full() {
    const std::scoped_lock lock(m_mutex);
    return Live() >= m_limits.connections;
  }

  /// When its thread could not start.
  void Abandon(Id id) {
    const std::scoped_lock lock(m_mutex);
    m_open.erase(id);
    --m_threads;
    m_changed.notify_all();
  }

  static void Enter(Id id) { t_id = id; }

  /// From the connection's thread, once its request has come whole: false when it was cut meanwhile.
  bool Answering() {
    const std::scoped_lock lock(m_mutex);
    const auto open = m_open.find(t_id);
    if (open == m_open.end() || open->second.cut) return false;
    open->second.reading = false;
    return true;
  }

  /// Before the socket is closed, so that no cut reaches a socket that has been opened again for another.
  void Leave() {
    const std::scoped_lock lock(m_mutex);
    m_open.erase(std::exchange(t_id, 0));
  }

  /// The last that the thread does.
  void Finish() {
    const std::scoped_lock lock(m_mutex);
    --m_threads;
    m_changed.notify_all();
  }

  void CutLateReaders() {
    const std::scoped_lock lock(m_mutex);
    CutLate();
  }

  /// Cuts those that are reading, and waits for every thread to finish.
  void Close() {
    std::unique_lock lock(m_mutex);
    for (auto& [id, open] : m_open) {
      if (open.reading) Cut(open);
    }
    m_changed.wait(lock, [this] { return m_threads == 0; });
  }

 private:
  struct Open {
    int socket = -1;
    Moment since;
    bool reading = true;
    bool cut = false;
  };

  /// Its thread wakes from any read, and leaves.
  static void Cut(Open& open) {
    ::shutdown(open.socket, SHUT_RDWR);
    open.cut = true;
  }

  [[nodiscard]] std::int64_t Live() const {
    return std::ranges::count_if(m_open, [](const auto& open) { return !open.second.cut; });
  }

  void CutLate() {
    const Moment due = std::chrono::steady_clock::now() - std::chrono::milliseconds(m_limits.request);
    for (auto& [id, open] : m_open) {
      if (open.reading && !open.cut && open.since < due) Cut(open);
    }
  }

  static inline thread_local Id t_id = 0;

  /// How long the accepting thread waits for threads to finish when there are too many.
  static constexpr auto kWaiting = std::chrono::milliseconds(100);

  const ListenerLimits m_limits;
  std::mutex m_mutex;
  /// A thread has finished.
  std::condition_variable m_changed;
  std::map<Id, Open> m_open;
  Id m_lastId = 0;
  /// Admitted, and not yet finished.
  std::int64_t m_threads = 0;
};

/// The library has no way to leave a request unanswered, nor to tell a handler its socket, nor to refuse a connection.
class DroppingServer final : public httplib::Server {
 public:
  DroppingServer(Connections& connections, std::string refusal)
      : m_connections(connections), m_refusal(std::move(refusal)) {}

  /// From a handler: breaks its connection.
  static void Drop() { ::shutdown(t_socket, SHUT_RDWR); }

  /// Makes the library's call on this thread close the connection with the refusal and nothing else.
  template <class Serve>
  void Refuse(Serve& serve) {
    t_mode = Mode::Refuse;
    serve();
    t_mode = Mode::Serve;
  }

  /// The library hands the queue a call that serves a connection, and not its socket: made this way, the call only
  /// tells it.
  template <class Serve>
  int SocketOf(Serve& serve) {
    t_mode = Mode::Tell;
    serve();
    t_mode = Mode::Serve;
    return t_told;
  }

 private:
  enum class Mode { Serve, Refuse, Tell };

  bool process_and_close_socket(int socket) override {
    if (t_mode == Mode::Tell) {
      t_told = socket;
      return false;
    }
    if (t_mode == Mode::Refuse) {
      // The accepting thread must never wait on a client. What it has sent is taken first, or the close would reset
      // the connection before the refusal is read.
      std::ignore = ::send(socket, m_refusal.data(), m_refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      ::shutdown(socket, SHUT_WR);
      std::array<char, 4096> sent{};
      for (int round = 0; round < 16 && ::recv(socket, sent.data(), sent.size(), MSG_DONTWAIT) > 0; ++round) {
      }
      ::close(socket);
      return false;
    }
    t_socket = socket;
    const bool served = httplib::detail::process_client_socket(
        socket, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_, write_timeout_usec_,
        [this](httplib::Stream& stream) {
          bool closed = false;
          return process_request(stream, /*close_connection=*/true, closed, nullptr);
        });
    Drop();
    m_connections.Leave();
    ::close(socket);
    return served;
  }

  Connections& m_connections;
  const std::string m_refusal;
  static inline thread_local int t_socket = -1;
  static inline thread_local Mode t_mode = Mode::Serve;
  static inline thread_local int t_told = -1;
};

/// A thread for each connection, since a fixed pool could be used up by stalled answers.
class ThreadPerConnection final : public httplib::TaskQueue {
 public:
  ThreadPerConnection(Connections& connections, DroppingServer& server, int listening)
      : m_connections(connections), m_server(server), m_listening(listening) {}

  void enqueue(std::function<void()> serve) override {
    // Without room, one that has said nothing yet is not worth another's place: a flood of them is refused as fast as
    // it comes, with no thread each.
    const int socket = m_server.SocketOf(serve);
    if (m_connections.Full() && !Speaks(socket)) return m_server.Refuse(serve);
    if (const auto id = m_connections.Admit(socket)) {
      try {
        // Its own copy, so that the connection can still be refused when no thread starts.
        std::thread([&connections = m_connections, serve, id = *id]() mutable {
          Connections::Enter(id);
          serve();
          serve = nullptr;
          connections.Finish();
        }).detach();
        return;
      } catch (const std::exception& error) {
        m_connections.Abandon(*id);
        if (!std::exchange(m_toldOfThreads, true)) {
          LogWarning("A connection is refused, for want of a thread: {0}", error.what());
        }
      }
    }
    m_server.Refuse(serve);
  }

  void on_idle() override { m_connections.CutLateReaders(); }

  void shutdown() override { m_connections.Close(); }

 private:
  /// How long a client that has just come may take to begin, when no other is waiting to be accepted.
  static constexpr int kFirstWordsMs = 50;

  /// Whether the client has begun its request: by now while others wait to be accepted, else within a moment.
  [[nodiscard]] bool Speaks(int socket) const {
    pollfd client{.fd = socket, .events = POLLIN};
    if (::poll(&client, 1, 0) > 0) return true;
    pollfd waiting{.fd = m_listening, .events = POLLIN};
    if (::poll(&waiting, 1, 0) > 0) return false;
    return ::poll(&client, 1, kFirstWordsMs) > 0;
  }

  Connections& m_connections;
  DroppingServer& m_server;
  const int m_listening;
  bool m_toldOfThreads = false;
};

/// What a connection that cannot be served is told, before it is closed.
std::string BusyAnswer(const HttpListener::Rejecter& reject) {
  constexpr int kBusy = 503;
  Response response = reject ? reject(kBusy) : Response{.body = "The server is busy"};
  std::string raw = Format(
      "HTTP/1.1 {0} Service Unavailable\r\nServer: quillfens\r\nConnection: close\r\n"
      "Content-Length: {1}\r\n",
      kBusy, response.body.size());
  for (const auto& [name, value] : response.headers) raw += Format("{0}: {1}\r\n", name, value);
  return raw + "\r\n" + response.body;
}

// The library reads no body after a GET, so every request is routed as a POST and then given its method back.
// It lends its own mutable request as const.
httplib::Server::HandlerResponse DisguiseAsPost(const httplib::Request& lent, httplib::Response&) {
  auto& request = const_cast<httplib::Request&>(lent);
  request.headers.erase(kTrueMethod);
  request.set_header(kTrueMethod, std::exchange(request.method, "POST"));
  if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
    request.set_header("Content-Length", "0");
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

Request Unmask(const httplib::Request& lent, std::string body) {
  auto& request = const_cast<httplib::Request&>(lent);
  request.method = request.get_header_value(kTrueMethod);
  request.headers.erase(kTrueMethod);
  return {.method = request.method,
          .target = request.target,
          .path = request.path,
          .query = {request.params.begin(), request.params.end()},
          .headers = {request.headers.begin(), request.headers.end()},
          .body = std::move(body)};
}

}  // namespace

std::optional<std::string> Request::header(std::string_view name) const { return Find(headers, name); }

std::optional<std::string> Request::parameter(std::string_view name) const { return Find(query, name); }

struct HttpListener::State {
  State(const ListenerLimits& limits, const Rejecter& reject)
      : connections(limits), server(connections, BusyAnswer(reject)) {}

  Connections connections;
  DroppingServer server;
  std::thread thread;
  std::atomic<bool> holding = true;
  int listening = -1;

  void Send(Response response, httplib::Response& out) {
    if (response.delivery == Delivery::Stalled) holding.wait(true);
    if (response.delivery == Delivery::Dropped) DroppingServer::Drop();
    out.status = response.status;
    out.set_header("Server", "quillfens");
    const std::string type = Find(response.headers, "Content-Type").value_or("application/octet-stream");
    for (const auto& [name, value] : response.headers) {
      if (!EqualsIgnoreCase(name, "Content-Type")) out.set_header(name, value);
    }
    if (response.body.empty()) return;

    const std::size_t size = response.body.size();
    out.set_content_provider(
        size, type,
        [this, sent = std::move(response)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (offset >= sent.body.size()) return false;
          const std::string_view rest = std::string_view(sent.body).substr(offset, length);
          const std::size_t half = rest.size() / 2;
          if (!sink.write(rest.data(), half) || sent.delivery == Delivery::CutOff) return false;
          if (sent.delivery == Delivery::StalledHalfway) holding.wait(true);
          return sink.write(rest.data() + half, rest.size() - half);
        });
  }
};

HttpListener::HttpListener(int port, Handler handler, Rejecter reject, ListenerLimits limits)
    : m_state(std::make_unique<State>(limits, reject)) {
  DroppingServer& server = m_state->server;
  server.new_task_queue = [state = m_state.get()] {
    return new ThreadPerConnection(state->connections, state->server, state->listening);
  };
  const auto silence = std::chrono::milliseconds(limits.silence);
  server.set_tcp_nodelay(true).set_payload_max_length(kMaxBodyBytes).set_read_timeout(silence);
  // How often the late readers are looked for while no connection comes.
  server.set_idle_interval(std::chrono::milliseconds(kIdleRounds));
  server.set_pre_routing_handler(DisguiseAsPost);
  server.Post(".*", [this, handler = std::move(handler)](const httplib::Request& in, httplib::Response& out,
                                                         const httplib::ContentReader& read) {
    // The library bounds only an announced length, which a body in chunks does not have: that is counted as it
    // comes, so that it is refused before it fills the memory.
    std::string body;
    bool tooLarge = false;
    const bool whole = read([&](const char* data, std::size_t length) {
      tooLarge = length > kMaxBodyBytes - body.size();
      if (!tooLarge) body.append(data, length);
      return !tooLarge;
    });
    if (!whole) {
      out.status = tooLarge ? 413 : std::max(out.status, 400);
      return;
    }
    // One that was cut for its time or to make room is not carried out after all.
    if (!m_state->connections.Answering()) {
      out.status = 503;
      return;
    }
    Response response{.status = 500};
    RunContained([&] { response = handler(Unmask(in, std::move(body))); });
    m_state->Send(std::move(response), out);
  });
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [reject = std::move(reject)](const httplib::Request&, httplib::Response& out) {
        if (!reject || out.has_header("Server")) return httplib::Server::HandlerResponse::Unhandled;
        const Response response = reject(out.status);
        out.set_content(response.body, Find(response.headers, "Content-Type").value_or("text/plain"));
        return httplib::Server::HandlerResponse::Handled;
      }));

  // The library's own options would let two servers share a port, and its backlog is five connections.
  int& listening = m_state->listening;
  server.set_socket_options([&listening](int socket) {
    const int on = 1;
    ::setsockopt(listening = socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  const int bound = port == 0 ? server.bind_to_any_port(kLoopback) : server.bind_to_port(kLoopback, port) ? port : -1;
  if (bound < 0) throw Error(Format("Cannot listen on port {0}", port));
  ::listen(listening, SOMAXCONN);
  m_url = Format("http://{0}:{1}", kLoopback, bound);

  m_state->thread = std::thread([&server] { server.listen_after_bind(); });
  // A stop that came before the start would be lost.
  while (!server.is_running()) std::this_thread::yield();
}

HttpListener::~HttpListener() {
  Release();
  m_state->server.stop();
  m_state->thread.join();
}

void HttpListener::Release() {
  m_state->holding = false;
  m_state->holding.notify_all();
}

void HttpListener::Hold() { m_state->holding = true; }

}  // namespace qf::server
