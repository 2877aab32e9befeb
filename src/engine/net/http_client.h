#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"

namespace qf {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// The first value of a header, whatever the case of its name.
[[nodiscard]] std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  /// Sent in upper case.
  std::string method = "GET";
  /// Only http and https addresses are served.
  std::string url;
  HttpHeaders headers;
  /// Sent with any method but HEAD.
  std::string body;
  /// For the whole request, and for reaching the server. 0 means no limit.
  int timeoutSeconds = 60;
  int connectTimeoutSeconds = 20;
  std::int64_t maxAnswerBytes = 256 << 20;
};

enum class HttpResult {
  InProgress,
  /// A whole answer arrived, with any status.
  Answered,
  /// A bad address, no connection, a certificate that fails, or an answer that is cut short or too large.
  ConnectionError,
  ConnectTimedOut,
  TimedOut,
  Aborted,
};

/// One request on its way. It has a status, headers and a body only once it is `Answered`.
class HttpCall {
 public:
  [[nodiscard]] const std::string& url() const { return m_url; }
  [[nodiscard]] HttpResult result() const { return m_result; }
  [[nodiscard]] bool isDone() const { return m_result != HttpResult::InProgress; }
  [[nodiscard]] bool answered() const { return m_result == HttpResult::Answered; }
  /// Answered with 2xx or 304.
  [[nodiscard]] bool isSuccess() const { return m_status / 100 == 2 || m_status == 304; }
  /// Why there is no answer.
  [[nodiscard]] const std::string& error() const { return m_error; }

  /// From 0 to 1. Stays 0 until the end when the server announces no length.
  [[nodiscard]] float progress() const;
  [[nodiscard]] std::int64_t receivedBytes() const { return m_receivedBytes; }
  /// 0 while unknown.
  [[nodiscard]] std::int64_t expectedBytes() const { return m_expectedBytes; }

  [[nodiscard]] int status() const { return m_status; }
  /// The words after the status: "Not Found".
  [[nodiscard]] const std::string& statusText() const { return m_statusText; }
  [[nodiscard]] const HttpHeaders& headers() const { return m_headers; }
  [[nodiscard]] std::optional<std::string> header(std::string_view name) const { return FindHeader(m_headers, name); }
  [[nodiscard]] const std::string& body() const { return m_body; }

  /// Ends a running call at once as `Aborted`. Its callback still comes, with the next poll.
  void Abort() { Fail(HttpResult::Aborted, "Request aborted"); }

 private:
  friend class HttpTransfer;
  void Fail(HttpResult result, std::string error);

  std::string m_url;
  HttpResult m_result = HttpResult::InProgress;
  std::string m_error;
  std::int64_t m_receivedBytes = 0;
  std::int64_t m_expectedBytes = 0;
  int m_status = 0;
  std::string m_statusText;
  HttpHeaders m_headers;
  std::string m_body;
};

class HttpTransfer;

/// HTTP for the main thread. Nothing is cached, retried or kept alive, and certificates are verified.
/// Only a request without headers and body follows redirects, so credentials never reach a second host.
class HttpClient {
 public:
  using OnDone = std::function<void(const HttpCall&)>;

  /// Time-outs are measured on `clock`.
  explicit HttpClient(const Clock& clock);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  /// Never throws and never calls back before it returns: a bad request ends as a `ConnectionError` in the next
  /// poll. When `owner` ends, the call is aborted and `onDone` is dropped.
  std::shared_ptr<HttpCall> Send(HttpRequest request, const Lifetime& owner, OnDone onDone = {});

  /// Moves the transfers on, then finishes those that have ended, in the order they were sent. Once a frame.
  void Poll();

  [[nodiscard]] bool busy() const { return !m_transfers.empty(); }

  /// Blocks until the next poll can finish every request, so that a stepped clock need not run meanwhile.
  /// A request that has been silent for `realTimeout` is not waited for, now or in later calls, until it stirs again:
  /// a stalled server costs that much real time once, and is then left to its time-out.
  void Wait(Millis realTimeout);

 private:
  void Pump();

  const Clock& m_clock;
  void* m_multi;
  std::vector<std::shared_ptr<HttpTransfer>> m_transfers;
};

}  // namespace qf
