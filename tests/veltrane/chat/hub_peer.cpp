/*
 * Plays the hub's side of negotiation and WebSocket traffic with Boost.Beast on a single
 * io_context. Each accepted socket is read as plain HTTP first; an upgrade turns it into the open
 * line, and other requests get the negotiation answer or a 403. The handlers run inside `Poll`, on
 * the caller's thread, so the peer's public fields need no lock.
 */
#include "veltrane/chat/hub_peer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "base/format.h"
#include "base/text.h"

namespace qf::veltrane {

namespace beast = boost::beast;
namespace http = beast::http;
using Tcp = boost::asio::ip::tcp;

struct HubPeer::Sockets {
  struct Line {
    explicit Line(Tcp::socket socket) : stream(std::move(socket)) {}

    beast::websocket::stream<Tcp::socket, false> stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
  };

  explicit Sockets(HubPeer& owner) : peer(owner) { Accept(); }

  void Accept() {
    acceptor.async_accept([this](beast::error_code, Tcp::socket socket) {
      // The pending handlers share ownership of the line, which closes once the last of them lets
      // go.
      const auto line = std::make_shared<Line>(std::move(socket));
      http::async_read(line->stream.next_layer(), line->buffer, line->request,
                       [this, line](beast::error_code error, std::size_t) {
                         if (!error) Serve(line);
                       });
      Accept();
    });
  }

  void Serve(const std::shared_ptr<Line>& line) {
    const auto& request = line->request;
    peer.requests.emplace_back(
        Trim(Format("{0} {1} {2}", std::string(request.method_string()), std::string(request.target()),
                    std::string(request[http::field::authorization]))));
    beast::error_code gone;
    if (beast::websocket::is_upgrade(request)) {
      // The upgrade request has already been read from the socket, so it is handed over instead of
      // being read again.
      line->stream.accept(request, gone);
      open = line;
      return Read(line);
    }
    http::response<http::string_body> answer(peer.refusing ? http::status::forbidden : http::status::ok, 11);
    answer.body() =
        R"({"connectionId":"id","connectionToken":"t+1","availableTransports":[{"transport":"WebSockets"}]})";
    answer.prepare_payload();
    http::write(line->stream.next_layer(), answer, gone);
  }

  void Read(const std::shared_ptr<Line>& line) {
    // A read appends to the buffer, so the previous message must go first.
    line->buffer.clear();
    line->stream.async_read(line->buffer, [this, line](beast::error_code error, std::size_t) {
      if (error) return;
      peer.received.push_back(ReplaceAll(beast::buffers_to_string(line->buffer.data()), "\x1e", "|"));
      // The handshake is recognised by its "protocol" field and answered at once, within the same
      // poll.
      if (Contains(peer.received.back(), "protocol")) peer.Send(peer.handshakeAnswer);
      Read(line);
    });
  }

  HubPeer& peer;
  // Declared before the acceptor and the line, whose sockets depend on it and are destroyed first.
  boost::asio::io_context io;
  Tcp::acceptor acceptor{io, {boost::asio::ip::address_v4::loopback(), 0}};
  std::shared_ptr<Line> open;
};

HubPeer::HubPeer() : m_sockets(std::make_unique<Sockets>(*this)) {}
HubPeer::~HubPeer() = default;

std::string HubPeer::url() const { return Format("http://127.0.0.1:{0}", m_sockets->acceptor.local_endpoint().port()); }
// An accept is always pending, so the context does not run out of work and needs no restart
// between polls.
void HubPeer::Poll() { m_sockets->io.run_for(std::chrono::milliseconds(1)); }
// Needs an upgraded connection, as does `Drop`: `open` is empty until one has been served.
void HubPeer::Send(const std::string& text) {
  m_sockets->open->stream.write(boost::asio::buffer(ReplaceAll(text, "|", "\x1e")));
}
// Closes the TCP socket beneath the WebSocket, so the client gets no close frame.
void HubPeer::Drop() { m_sockets->open->stream.next_layer().close(); }

}  // namespace qf::veltrane
