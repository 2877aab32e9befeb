/*
 * Runs a WebSocket client on a thread of its own and reports to the owner through an
 * `ActionQueue`. The steps form a chain of asynchronous operations: resolve, connect, TLS where
 * the address asks for it, upgrade, then one read after another. `Then` links them and sends any
 * error to `End`, which reports the close once. `Send` and `Close` post to the same thread, where
 * `m_outgoing` keeps them in order.
 */
#include "veltrane/chat/web_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <regex>
#include <thread>

#include "base/text.h"
#include "veltrane/http/veltrane_error.h"

namespace qf::veltrane {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;
using SecureSocket = asio::ssl::stream<Tcp::socket>;

constexpr std::size_t kMaxMessageBytes = 4 << 20;

struct Address {
  bool secure = false;
  /// The host and the port, as they were written.
  std::string authority;
  std::string host;
  std::string port;
  std::string target;
};

Address ParseAddress(const std::string& url) {
  const std::size_t pathStart = std::min(url.find('/', url.find("//") + 2), url.size());
  // Only the origin is put in lower case, since paths may depend on case. The cut at 300
  // characters bounds the work of the regular expression.
  const std::string origin = ToLower(url.substr(0, std::min<std::size_t>(pathStart, 300)));
  // The groups are the "s" of a secure scheme, the authority, an IPv6 address without its
  // brackets, a host name, and the port. Only one of the third and fourth can match, so joining
  // them gives the host.
  const std::regex pattern(R"(http(s?)://((?:\[([0-9a-f:.]+)\]|([\w.-]+))(?::(\d+))?))");
  std::smatch match;
  if (!std::regex_match(origin, match, pattern)) throw ArgumentError("The hub's address is not a web address");
  const bool secure = match.length(1) > 0;
  return {.secure = secure,
          .authority = match.str(2),
          .host = match.str(3) + match.str(4),
          .port = match[5].matched ? match.str(5)
                  : secure         ? "443"
                                   : "80",
          .target = pathStart < url.size() ? url.substr(pathStart) : "/"};
}

/// Apart from construction, destruction and the two posts, all of it runs on its own thread.
template <class Socket>
class BeastWebSocket final : public WebSocket {
 public:
  BeastWebSocket(Address address, const std::string& bearerToken, ActionQueue& queue, Handlers handlers)
      : m_address(std::move(address)), m_queue(queue), m_handlers(std::move(handlers)), m_stream(MakeStream()) {
    m_stream.read_message_max(kMaxMessageBytes);
    m_stream.set_option(websocket::stream_base::decorator([bearerToken](websocket::request_type& request) {
      if (!bearerToken.empty()) request.set(beast::http::field::authorization, "Bearer " + bearerToken);
    }));
    // Started before the thread, because `run` returns at once when it has no work.
    m_resolver.async_resolve(m_address.host, m_address.port, Then(&BeastWebSocket::Connect));
    m_thread = std::thread([this] {
      if (!RunContained([this] { m_io.run(); })) End("The connection failed");
    });
  }

  ~BeastWebSocket() override {
    // Stopping abandons unfinished operations without waiting for them. The join must come before
    // the members go, as the thread uses them.
    m_io.stop();
    m_thread.join();
  }

  void Send(std::string text, std::function<void()> onSent) override { Post({std::move(text), std::move(onSent)}); }
  void Close() override { Post({.close = true}); }

 private:
  static constexpr bool kSecure = std::is_same_v<Socket, SecureSocket>;

  struct Outgoing {
    std::string text;
    std::function<void()> onSent;
    bool close = false;
  };

  // Called from the constructor's initialiser list, so `m_address`, `m_tls` and `m_io` must stay
  // declared before `m_stream`.
  websocket::stream<Socket, false> MakeStream() {
    if constexpr (kSecure) {
      m_tls.emplace(asio::ssl::context::tls_client);
      m_tls->set_default_verify_paths();
      m_tls->set_verify_mode(asio::ssl::verify_peer);
      // A valid certificate chain is not enough: the certificate must also be for this host.
      m_tls->set_verify_callback(asio::ssl::host_name_verification(m_address.host));
      return websocket::stream<Socket, false>(m_io, *m_tls);
    } else {
      return websocket::stream<Socket, false>(m_io);
    }
  }

  /// A completion handler that goes on to `next`, or ends the socket after an error.
  template <class... Results>
  auto Then(void (BeastWebSocket::*next)(Results...)) {
    return [this, next](beast::error_code error, [[maybe_unused]] auto... results) {
      // A close handshake from the server ends with `closed`, which is passed on as an empty error
      // to mean a clean close.
      if (error) return End(error == websocket::error::closed ? "" : error.message());
      if constexpr (sizeof...(Results) == 0) {
        (this->*next)();
      } else {
        (this->*next)(results...);
      }
    };
  }

  void Connect(Tcp::resolver::results_type endpoints) {
    asio::async_connect(beast::get_lowest_layer(m_stream), endpoints, Then(&BeastWebSocket::Secure));
  }

  void Secure() {
    if constexpr (kSecure) {
      // Names the host inside the TLS handshake, so it must be set before that begins. Servers
      // with several names use it to pick a certificate.
      SSL_set_tlsext_host_name(m_stream.next_layer().native_handle(), m_address.host.c_str());
      m_stream.next_layer().async_handshake(asio::ssl::stream_base::client, Then(&BeastWebSocket::Upgrade));
    } else {
      Upgrade();
    }
  }

  void Upgrade() { m_stream.async_handshake(m_address.authority, m_address.target, Then(&BeastWebSocket::OnOpen)); }

  void OnOpen() {
    // Queued before the first read starts, so the owner sees `onOpen` ahead of any text.
    m_queue.EnqueueAction(m_handlers.onOpen);
    Read();
  }

  void Read() { m_stream.async_read(m_incoming, Then(&BeastWebSocket::OnRead)); }

  void OnRead() {
    m_queue.EnqueueAction(std::bind_front(m_handlers.onText, beast::buffers_to_string(m_incoming.data())));
    m_incoming.clear();
    Read();
  }

  void Post(Outgoing outgoing) {
    asio::post(m_io, [this, outgoing = std::move(outgoing)]() mutable {
      m_outgoing.push_back(std::move(outgoing));
      // One write runs at a time. With A under way, B makes the size 2 and waits until `OnWritten`
      // removes A. `Write` expects an upgraded stream, so the first `Send` belongs in `onOpen` or
      // later.
      if (m_outgoing.size() == 1) Write();
    });
  }

  void Write() {
    if (m_outgoing.front().close) {
      // A close waits its turn behind earlier messages and is never removed, so nothing is sent
      // after it. Its result is ignored: a close that was asked for counts as clean.
      m_stream.async_close(websocket::close_code::normal, [this](beast::error_code) { End(""); });
    } else {
      m_stream.async_write(asio::buffer(m_outgoing.front().text), Then(&BeastWebSocket::OnWritten));
    }
  }

  void OnWritten() {
    // Means the text was written to the stream, not that the server has handled it.
    if (m_outgoing.front().onSent) m_queue.EnqueueAction(std::move(m_outgoing.front().onSent));
    m_outgoing.pop_front();
    if (!m_outgoing.empty()) Write();
  }

  void End(std::string error) {
    // The pending read and a write can both fail, and only the first end is reported.
    if (std::exchange(m_ended, true)) return;
    m_queue.EnqueueAction(std::bind_front(m_handlers.onClosed, std::move(error)));
  }

  const Address m_address;
  // Must outlive the socket, whose thread adds to it until the destructor has joined.
  ActionQueue& m_queue;
  const Handlers m_handlers;
  // The buffers come before the context, which destroys the unfinished operations that point into them.
  beast::flat_buffer m_incoming;
  std::deque<Outgoing> m_outgoing;
  std::optional<asio::ssl::context> m_tls;
  asio::io_context m_io;
  Tcp::resolver m_resolver{m_io};
  websocket::stream<Socket, false> m_stream;
  bool m_ended = false;
  std::thread m_thread;
};

}  // namespace

std::unique_ptr<WebSocket> WebSocket::Open(const std::string& url, const std::string& bearerToken, ActionQueue& queue,
                                           Handlers handlers) {
  // Parsed before any thread exists, so a bad address throws straight to the caller.
  const Address address = ParseAddress(url);
  if (address.secure)
    return std::make_unique<BeastWebSocket<SecureSocket>>(address, bearerToken, queue, std::move(handlers));
  return std::make_unique<BeastWebSocket<Tcp::socket>>(address, bearerToken, queue, std::move(handlers));
}

}  // namespace qf::veltrane
