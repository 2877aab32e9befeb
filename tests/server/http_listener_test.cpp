#include "server/http_listener.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace qf::server {
namespace {

/// A client that sends a body in chunks of a mebibyte, up to `bound` bytes or until the server answers or hangs up,
/// and then reads what it said.
struct ChunkedUpload {
  ChunkedUpload(const std::string& url, std::size_t bound) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(std::stoi(url.substr(url.rfind(':') + 1)))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval patience{.tv_sec = 10};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(socket);
      return;
    }
    const auto send = [socket](std::string_view bytes) {
      return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    };
    const auto answered = [socket] {
      pollfd ready{.fd = socket, .events = POLLIN};
      return ::poll(&ready, 1, 0) > 0;
    };
    const std::string chunk = "100000\r\n" + std::string(1 << 20, ' ') + "\r\n";
    if (send("PUT /api/sync HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n")) {
      while (sent < bound && !answered() && send(chunk)) sent += 1 << 20;
      if (sent >= bound) send("0\r\n\r\n");
    }
    char buffer[4096];
    while (const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0)) {
      if (count < 0) break;
      answer.append(buffer, count);
    }
    ::close(socket);
  }

  std::size_t sent = 0;
  std::string answer;
};

TEST(HttpListener, CountsABodyInChunksAsItComes) {
  std::atomic<int> handled = 0;
  const HttpListener listener(0, [&handled](const Request&) {
    ++handled;
    return Response{};
  });
  constexpr std::size_t kLimit = 16 << 20;
  const ChunkedUpload upload(listener.url(), 8 * kLimit);
  EXPECT_THAT(upload.answer, testing::StartsWith("HTTP/1.1 413"));
  EXPECT_LT(upload.sent, 2 * kLimit) << "the body was read on past the limit";
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace qf::server
