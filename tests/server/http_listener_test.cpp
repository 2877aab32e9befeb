/*
 * Tests the HTTP listener over real loopback sockets, mostly with clients that no HTTP library
 * would imitate: endless chunked bodies, silent or trickling senders, and more connections than
 * are allowed. Raw sockets control each byte and each pause, and a test then looks at the answer
 * and at whether the listener hung up. After each disturbance but the upload, a plain probe shows
 * that the listener still serves others. Timeouts bound the reads, so that a listener that fails
 * to answer ends in a failed check, not a hang.
 */
#include "server/http_listener.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/loopback_socket.h"

namespace qf::server {
namespace {

/// A client that sends a body in chunks of a mebibyte, up to `bound` bytes or until the server answers or hangs up,
/// and then reads what it said.
struct ChunkedUpload {
  ChunkedUpload(const std::string& url, std::size_t bound) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(std::stoi(url.substr(url.rfind(':') + 1)))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Ten seconds without data make recv return an error, which ends the reading loop below.
    const timeval patience{.tv_sec = 10};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(socket);
      return;
    }
    const auto send = [socket](std::string_view bytes) {
      // MSG_NOSIGNAL turns writing to a closed connection into a failed send; without it the
      // signal would end the test process. A partial write counts as a failure too.
      return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    };
    const auto answered = [socket] {
      pollfd ready{.fd = socket, .events = POLLIN};
      // A timeout of 0 only looks and does not wait. A connection closed by the server is reported
      // as readable as well, so both an answer and a hang-up stop the upload.
      return ::poll(&ready, 1, 0) > 0;
    };
    // The chunk's length is written in hexadecimal: 100000 is 1,048,576, the same mebibyte as 1 <<
    // 20.
    const std::string chunk = "100000\r\n" + std::string(1 << 20, ' ') + "\r\n";
    if (send("PUT /api/sync HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n")) {
      while (sent < bound && !answered() && send(chunk)) sent += 1 << 20;
      // The empty chunk that ends the body is sent only if the whole body went out; otherwise the
      // server has already answered or gone.
      if (sent >= bound) send("0\r\n\r\n");
    }
    char buffer[4096];
    // 0 means that the server closed the connection and all was read; a negative count is a
    // timeout or a reset, and keeps what came before it.
    while (const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0)) {
      if (count < 0) break;
      answer.append(buffer, count);
    }
    ::close(socket);
  }

  // Counts the body's bytes only, not the chunk framing.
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
  // Offers 128 MiB against a limit of 16 MiB. Some bytes are still on their way when the answer
  // comes, so up to 32 MiB may have left the client, but no more.
  const ChunkedUpload upload(listener.url(), 8 * kLimit);
  EXPECT_THAT(upload.answer, testing::StartsWith("HTTP/1.1 413"));
  EXPECT_LT(upload.sent, 2 * kLimit) << "the body was read on past the limit";
  // The handler must not see a request whose body was too large.
  EXPECT_EQ(handled, 0);
}

using namespace std::chrono_literals;
using testing::StartsWith;

constexpr std::string_view kProbe = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
constexpr auto kPatience = 5000ms;

// A fresh connection for each question, so the answer does not depend on the state of an earlier
// one.
std::string Ask(const HttpListener& listener) {
  LoopbackSocket asking(listener.url());
  asking.Send(kProbe);
  return asking.Receive(kPatience);
}

Response Hello(const Request&) { return {.body = "hello"}; }

TEST(HttpListener, CutsAReaderThatFallsSilentOrTrickles) {
  // The two limits are in milliseconds. The silent client runs into the 300 without a byte; the
  // trickling one sends every 100 and never does, so only the 1000 for a whole request can stop
  // it.
  const HttpListener listener(0, Hello, {}, {.connections = 8, .silence = 300, .request = 1000});
  LoopbackSocket silent(listener.url());
  LoopbackSocket trickling(listener.url());
  ASSERT_TRUE(silent.connected() && trickling.connected());
  // A byte each tenth of a second, which no read waits long for.
  const std::string request = "PUT /api/sync HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(40, 'x');
  std::size_t sent = 0;
  while (sent < request.size() && trickling.Send(request.substr(sent, 1)) && !trickling.closed()) {
    ++sent;
    // The wait for an answer doubles as the pause between bytes, and notices when the listener
    // hangs up.
    std::ignore = trickling.Receive(100ms);
  }
  EXPECT_TRUE(trickling.closed());
  EXPECT_LT(sent, request.size()) << "the request was read to its end";
  std::ignore = silent.Receive(kPatience);
  EXPECT_TRUE(silent.closed());
  EXPECT_THAT(Ask(listener), StartsWith("HTTP/1.1 200"));
}

TEST(HttpListener, AtItsCapCutsTheReaderThatWaitedLongestOrRefusesTheNewcomer) {
  std::atomic<int> stalled = 0;
  std::atomic<bool> stall = false;
  // Three connections at most. The handler answers at once or, when told to stall, has its answer
  // held back until Release.
  HttpListener listener(
      0,
      [&](const Request&) {
        if (!stall) return Response{.body = "hello"};
        ++stalled;
        return Response{.body = "late", .delivery = Delivery::Stalled};
      },
      [](int status) { return Response{.status = status, .body = "busy"}; }, {.connections = 3});
  std::vector<LoopbackSocket> idle;
  for (int i = 0; i < 3; ++i) idle.emplace_back(listener.url());
  // The three idle connections fill the cap, so this fourth one gets in at the cost of the oldest;
  // the newest idle one stays.
  EXPECT_THAT(Ask(listener), StartsWith("HTTP/1.1 200"));
  std::ignore = idle.front().Receive(kPatience);
  EXPECT_TRUE(idle.front().closed());
  EXPECT_FALSE(idle.back().closed());

  // Three that are being answered are never cut; the one after them is told why it is refused.
  stall = true;
  std::vector<LoopbackSocket> waiting;
  for (int i = 1; i <= 3; ++i) {
    waiting.emplace_back(listener.url());
    waiting.back().Send(kProbe);
    // Waits up to five seconds until the handler has this request. Until then its connection would
    // still count as a reader, which the next newcomer could push out.
    for (int round = 0; round < 500 && stalled < i; ++round) std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(stalled, 3);
  const std::string refusal = Ask(listener);
  EXPECT_THAT(refusal, StartsWith("HTTP/1.1 503"));
  EXPECT_THAT(refusal, testing::EndsWith("busy"));
  // The held answers still arrive complete, so refusing the newcomer did not disturb them.
  listener.Release();
  for (LoopbackSocket& answered : waiting) EXPECT_THAT(answered.Receive(kPatience), testing::EndsWith("late"));
}

/// The address space that the process has mapped.
rlim_t MappedBytes() {
  // The first number in statm is the size of the whole address space in pages.
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// A thread is refused by capping the address space just above what is mapped: its stack cannot be had.
TEST(HttpListener, AConnectionThatGetsNoThreadIsRefusedAlone) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  // They reserve large ranges, so a cap near the present size would not behave as this test needs.
  GTEST_SKIP() << "The sanitizers map the address space for themselves";
#endif
#endif
  const HttpListener listener(0, Hello);
  // Stacks of threads that have ended are kept for new ones, which would then need no more room: these take them up.
  std::mutex mutex;
  // Declared before the threads, as are the mutex and the flag, so the threads are joined before
  // the things they wait on are destroyed.
  std::condition_variable done;
  bool finished = false;
  std::vector<std::jthread> holders;
  // Sixteen threads that stay blocked hold any stacks kept for reuse, so the listener's next
  // thread has to map a new one.
  for (int i = 0; i < 16; ++i) {
    holders.emplace_back([&] {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return finished; });
    });
  }
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
  // Two mebibytes above what is mapped leaves room for small allocations but not for a thread's
  // usual stack. The soft limit may not exceed the hard one, hence the minimum.
  const rlimit tight{.rlim_cur = std::min(saved.rlim_max, MappedBytes() + (2 << 20)), .rlim_max = saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
  std::string refusal;
  {
    // The connection itself is accepted; what fails is the thread to serve it, so the refusal must
    // come without one.
    LoopbackSocket refused(listener.url());
    refused.Send(kProbe);
    refusal = refused.Receive(kPatience);
  }
  ::setrlimit(RLIMIT_AS, &saved);
  {
    const std::scoped_lock lock(mutex);
    // Set under the mutex so that no holder can miss it between its check and its wait. Without it
    // the threads would never end and their joining would hang.
    finished = true;
  }
  done.notify_all();

  EXPECT_THAT(refusal, StartsWith("HTTP/1.1 503"));
  // With the limit back in place the same listener serves again, so the failure cost one
  // connection only.
  EXPECT_THAT(Ask(listener), StartsWith("HTTP/1.1 200"));
}

}  // namespace
}  // namespace qf::server
