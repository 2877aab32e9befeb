#include "server/http_listener.h"

#include <httplib.h>

#include <future>

#include "base/error.h"
#include "base/format.h"
#include "base/text.h"

namespace qf::server {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr std::size_t kMaxBodyBytes = 16 << 20;
constexpr const char* kTrueMethod = "X-True-Method";

std::optional<std::string> Find(const NamedValues& values, std::string_view name) {
  const auto found =
      std::ranges::find_if(values, [&](const auto& value) { return EqualsIgnoreCase(value.first, name); });
  return found == values.end() ? std::nullopt : std::optional(found->second);
}

/// A fixed pool could be used up by stalled answers.
class ThreadPerConnection final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> serve) override {
    std::erase_if(m_running, [](const auto& connection) {
      return connection.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    m_running.push_back(std::async(std::launch::async, std::move(serve)));
  }

  void shutdown() override { m_running.clear(); }

 private:
  std::vector<std::future<void>> m_running;
};

/// The library has no way to leave a request unanswered, nor to tell a handler its socket.
class DroppingServer final : public httplib::Server {
 public:
  /// From a handler: breaks its connection.
  static void Drop() { ::shutdown(t_socket, SHUT_RDWR); }

 private:
  bool process_and_close_socket(int socket) override {
    t_socket = socket;
    const bool served = httplib::detail::process_client_socket(
        socket, read_timeout_sec_, 0, write_timeout_sec_, 0, [this](httplib::Stream& stream) {
          bool closed = false;
          return process_request(stream, /*close_connection=*/true, closed, nullptr);
        });
    Drop();
    ::close(socket);
    return served;
  }

  static inline thread_local int t_socket = -1;
};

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

HttpListener::HttpListener(int port, Handler handler, Rejecter reject) : m_state(std::make_unique<State>()) {
  httplib::Server& server = m_state->server;
  server.new_task_queue = [] { return new ThreadPerConnection; };
  server.set_tcp_nodelay(true).set_payload_max_length(kMaxBodyBytes);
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
