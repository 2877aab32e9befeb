#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf {

struct RecordedRequest {
  std::string method;
  /// The path and query as they were sent, still encoded.
  std::string target;
  /// Decoded, without the query.
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  /// Whatever the case of its name.
  [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
};

enum class Delivery {
  Whole,
  /// Nothing is sent until `Release`.
  Stalled,
  /// Half of the body is sent, and the rest after `Release`.
  StalledHalfway,
  /// The connection is closed after half of the body.
  CutOff,
};

struct CannedAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  Delivery delivery = Delivery::Whole;
};

/// A real HTTP server on a free loopback port, which records every request and answers as it is told, or 404.
class TestServer {
 public:
  /// Runs on one of the server's threads.
  using Handler = std::function<CannedAnswer(const RecordedRequest&)>;

  TestServer();
  ~TestServer();

  /// "http://127.0.0.1:<port>" and the path.
  [[nodiscard]] std::string url(std::string_view path = {}) const;
  /// An address at which connections are refused.
  [[nodiscard]] static std::string DeadUrl() { return "http://127.0.0.1:1"; }

  /// Answers a path, for any method, from now on. The path "*" stands for all that have no answer of their own.
  void Serve(std::string path, CannedAnswer answer);
  void Handle(std::string path, Handler handler);
  /// Lets stalled answers go on, now and later.
  void Release();

  [[nodiscard]] std::vector<RecordedRequest> requests() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace qf
