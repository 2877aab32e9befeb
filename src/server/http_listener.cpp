#include "server/http_listener.h"

#include <httplib.h>

#include <array>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>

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
  explicit Connections(const ListenerLimits& limits) : m_limits(limits) {}

  /// On the accepting thread, before a connection's thread starts: whether it may be served, cutting the reader that
  /// has waited longest when that makes room. Each yes is followed by an `Entry` on the new thread, or by `Abandon`.
  bool Admit() {
    std::unique_lock lock(m_mutex);
    CutLate();
    const auto live = m_starting + std::ranges::count_if(m_open, [](const auto& open) { return !open.second.cut; });
    if (live >= m_limits.connections) {
      // Those still starting are readers too, but can be cut only once they have entered.
      m_entered.wait_for(lock, kEntering, [this] { return m_starting == 0; });
      Open* oldest = nullptr;
      for (auto& [id, open] : m_open) {
        if (open.reading && !open.cut && (!oldest || open.since < oldest->since)) oldest = &open;
      }
      if (!oldest) return false;
      Cut(*oldest);
    }
    // Those cut leave at once, but their threads are bounded all the same.
    if (m_starting + std::ssize(m_open) >= 2 * m_limits.connections) return false;
    ++m_starting;
    return true;
  }

  void Abandon() {
    const std::scoped_lock lock(m_mutex);
    --m_starting;
    m_entered.notify_all();
  }

  /// A connection on its own thread, from its start until just before its socket is closed, so that no cut reaches a
  /// socket that has been closed and opened again for another.
  class Entry {
   public:
    Entry(Connections& connections, int socket) : m_connections(connections) {
      const std::scoped_lock lock(connections.m_mutex);
      --connections.m_starting;
      t_id = ++connections.m_lastId;
      connections.m_open.emplace(t_id, Open{.socket = socket, .since = std::chrono::steady_clock::now()});
      connections.m_entered.notify_all();
    }
    ~Entry() {
      const std::scoped_lock lock(m_connections.m_mutex);
      m_connections.m_open.erase(std::exchange(t_id, 0));
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    Connections& m_connections;
  };

  /// From the connection's thread, once its request has come whole: false when it was cut meanwhile.
  bool Answering() {
    const std::scoped_lock lock(m_mutex);
    const auto open = m_open.find(t_id);
    if (open == m_open.end() || open->second.cut) return false;
    open->second.reading = false;
    return true;
  }

  void CutLateReaders() {
    const std::scoped_lock lock(m_mutex);
    CutLate();
  }

  void CutReaders() {
    const std::scoped_lock lock(m_mutex);
    for (auto& [id, open] : m_open) {
      if (open.reading) Cut(open);
    }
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

  void CutLate() {
    const Moment due = std::chrono::steady_clock::now() - std::chrono::milliseconds(m_limits.request);
    for (auto& [id, open] : m_open) {
      if (open.reading && !open.cut && open.since < due) Cut(open);
    }
  }

  static inline thread_local std::uint64_t t_id = 0;

  /// How long the accepting thread waits for new threads to start when it must make room.
  static constexpr auto kEntering = std::chrono::milliseconds(100);

  const ListenerLimits m_limits;
  std::mutex m_mutex;
  std::condition_variable m_entered;
  std::map<std::uint64_t, Open> m_open;
  std::uint64_t m_lastId = 0;
  std::int64_t m_starting = 0;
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
  void Refuse(Serve&& serve) {
    t_refusing = true;
    std::forward<Serve>(serve)();
    t_refusing = false;
  }

 private:
  bool process_and_close_socket(int socket) override {
    if (t_refusing) {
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
    bool served = false;
    {
      const Connections::Entry entry(m_connections, socket);
      t_socket = socket;
      served = httplib::detail::process_client_socket(socket, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_,
                                                      write_timeout_usec_, [this](httplib::Stream& stream) {
                                                        bool closed = false;
                                                        return process_request(stream, /*close_connection=*/true,
                                                                               closed, nullptr);
                                                      });
      Drop();
    }
    ::close(socket);
    return served;
  }

  Connections& m_connections;
  const std::string m_refusal;
  static inline thread_local int t_socket = -1;
  static inline thread_local bool t_refusing = false;
};

/// A thread for each connection, since a fixed pool could be used up by stalled answers.
class ThreadPerConnection final : public httplib::TaskQueue {
 public:
  ThreadPerConnection(Connections& connections, DroppingServer& server)
      : m_connections(connections), m_server(server) {}

  void enqueue(std::function<void()> serve) override {
    std::erase_if(m_running, [](const auto& connection) {
      return connection.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (m_connections.Admit()) {
      try {
        m_running.push_back(std::async(std::launch::async, serve));
        return;
      } catch (const std::exception& error) {
        m_connections.Abandon();
        if (!std::exchange(m_toldOfThreads, true))
          LogWarning("A connection is refused, for want of a thread: {0}", error.what());
      }
    }
    m_server.Refuse(serve);
  }

  void on_idle() override { m_connections.CutLateReaders(); }

  void shutdown() override {
    m_connections.CutReaders();
    m_running.clear();
  }

 private:
  Connections& m_connections;
  DroppingServer& m_server;
  std::vector<std::future<void>> m_running;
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
    return new ThreadPerConnection(state->connections, state->server);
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
  int listening = -1;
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
