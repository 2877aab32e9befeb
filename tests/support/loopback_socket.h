#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qf {

/// A client's end of a loopback connection, for speaking to a server as no well-behaved client would: sending
/// nothing, or a byte at a time. Nothing it does waits longer than it is told.
class LoopbackSocket {
 public:
  /// From a URL that ends in ":PORT". `connected()` tells whether it worked.
  explicit LoopbackSocket(std::string_view url) : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{
        .sin_family = AF_INET,
        .sin_port = htons(static_cast<std::uint16_t>(std::stoi(std::string(url.substr(url.rfind(':') + 1)))))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket >= 0 && ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(std::exchange(m_socket, -1));
    }
  }
  LoopbackSocket(LoopbackSocket&& other) noexcept : m_socket(std::exchange(other.m_socket, -1)) {}
  LoopbackSocket& operator=(LoopbackSocket&&) = delete;
  ~LoopbackSocket() {
    if (m_socket >= 0) ::close(m_socket);
  }

  [[nodiscard]] bool connected() const { return m_socket >= 0; }

  /// False when the bytes could not all go at once.
  bool Send(std::string_view bytes) {
    return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
           static_cast<ssize_t>(bytes.size());
  }

  /// What the server sends until it closes its end, or until `patience` has passed; `closed()` tells which.
  std::string Receive(std::chrono::milliseconds patience) {
    std::string received;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!m_closed) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd ready{.fd = m_socket, .events = POLLIN};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t count = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
      if (count > 0) {
        received.append(buffer, static_cast<std::size_t>(count));
      } else {
        m_closed = count == 0 || errno != EAGAIN;
      }
    }
    return received;
  }

  [[nodiscard]] bool closed() const { return m_closed; }

 private:
  int m_socket = -1;
  bool m_closed = false;
};

}  // namespace qf
