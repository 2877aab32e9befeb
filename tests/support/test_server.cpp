/*
 * Keeps a table from path to handler and a log of requests, both under one mutex, as tests change
 * and read them while the listener's threads answer.
 */
#include "support/test_server.h"

namespace qf {

void TestServer::Serve(std::string path, CannedAnswer answer) {
  Handle(std::move(path), [answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void TestServer::Handle(std::string path, Handler handler) {
  const std::scoped_lock lock(m_mutex);
  m_handlers[std::move(path)] = std::move(handler);
}

std::vector<RecordedRequest> TestServer::requests() const {
  const std::scoped_lock lock(m_mutex);
  return m_requests;
}

CannedAnswer TestServer::Answer(const RecordedRequest& request) {
  std::unique_lock lock(m_mutex);
  m_requests.push_back(request);
  const auto found = m_handlers.find(m_handlers.contains(request.path) ? request.path : "*");
  if (found == m_handlers.end()) return {.status = 404};
  const Handler handler = found->second;
  // The handler runs from its copy and unlocked, so it may itself call `Serve` or `requests`.
  lock.unlock();
  return handler(request);
}

}  // namespace qf
