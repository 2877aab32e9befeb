#pragma once

#include <map>
#include <mutex>

#include "server/http_listener.h"

namespace qf {

using RecordedRequest = server::Request;
using CannedAnswer = server::Response;
using server::Delivery;

/// A real HTTP server on a free loopback port, which records every request and answers as it is told, or 404.
class TestServer {
 public:
  /// Runs on one of the server's threads.
  using Handler = server::HttpListener::Handler;

  /// "http://127.0.0.1:<port>" and the path.
  [[nodiscard]] std::string url(std::string_view path = {}) const { return m_listener.url() + std::string(path); }
  /// An address at which connections are refused.
  [[nodiscard]] static std::string DeadUrl() { return "http://127.0.0.1:1"; }

  /// Answers a path, for any method, from now on. The path "*" stands for all that have no answer of their own.
  void Serve(std::string path, CannedAnswer answer);
  void Handle(std::string path, Handler handler);
  /// Lets stalled answers go on, now and later.
  void Release() { m_listener.Release(); }

  [[nodiscard]] std::vector<RecordedRequest> requests() const;

 private:
  CannedAnswer Answer(const RecordedRequest& request);

  mutable std::mutex m_mutex;
  std::map<std::string, Handler> m_handlers;
  std::vector<RecordedRequest> m_requests;
  server::HttpListener m_listener{0, [this](const RecordedRequest& request) { return Answer(request); }};
};

}  // namespace qf
