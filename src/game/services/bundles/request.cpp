/*
 * Fetches one file over HTTP or from the folder packed with the game; the prefix of the address
 * picks which. Both kinds start their work in the constructor and are then polled through the same
 * interface. Each hands out bytes only after a full success, so callers never see part of a file,
 * and each keeps a Lifetime that it passes to the work it started.
 */
#include "game/services/bundles/request.h"

#include <cerrno>

#include "base/format.h"
#include "engine/application.h"
#include "engine/device/workers.h"
#include "engine/inject/container.h"
#include "engine/net/http_client.h"
#include "game/services/game_settings.h"

namespace qf::game {
namespace {

constexpr int kTimeoutSeconds = 10 * 60;
constexpr std::string_view kErrorPrefix = "Request Finished with Error! ";

class QuickwireRequest final : public Request {
 public:
  QuickwireRequest(HttpClient& http, std::string uri) {
    // Set in the body, since m_lifetime is declared after m_call and would not yet be constructed
    // in an initializer.
    m_call = http.Send({.url = std::move(uri), .timeoutSeconds = kTimeoutSeconds}, m_lifetime);
  }

  [[nodiscard]] bool isDone() const override { return m_call->isDone(); }
  // Not a 304: nothing conditional was asked, and it brings no file.
  [[nodiscard]] bool isSuccess() const override { return m_call->answered() && m_call->status() / 100 == 2; }
  [[nodiscard]] float progress() const override { return m_call->progress(); }
  [[nodiscard]] std::int64_t downloadedBytes() const override { return m_call->receivedBytes(); }
  // The body of an error answer is kept out of here and goes into failMessage instead.
  [[nodiscard]] std::string_view data() const override { return isSuccess() ? m_call->body() : std::string_view(); }
  void Abort() override { m_call->Abort(); }

  [[nodiscard]] std::string failMessage() const override {
    if (isSuccess()) return {};
    // Answered is reached here only with a status outside 200 to 299, as a success has returned
    // above.
    switch (m_call->result()) {
      case HttpResult::InProgress: break;
      case HttpResult::Answered:
        return Format(
            "Request finished Successfully, but the server sent an error. Status Code: {0}-{1} FailMessage: {2}",
            m_call->status(), m_call->statusText(), m_call->body());
      case HttpResult::ConnectionError: return Format("{0}{1}", kErrorPrefix, m_call->error());
      case HttpResult::Aborted: return std::string(kAbortedMessage);
      case HttpResult::ConnectTimedOut: return "Connection Timed Out!";
      case HttpResult::TimedOut: return "Processing the request Timed Out!";
    }
    return {};
  }

 private:
  std::shared_ptr<HttpCall> m_call;
  Lifetime m_lifetime;
};

/// Reads a packed file on a worker. A bundle of many megabytes is read whole only to be checked and stored: copied onto
/// the heap of a worker, it would stay resident in that thread's arena once freed, so it is mapped instead. The packed
/// folder is the game's own, and nothing writes it while the game runs.
class VessaRequest final : public Request {
 public:
  VessaRequest(Workers& workers, const Path& packedFolder, std::string path) {
    // Holds the shared slot and copies of both paths, not the request itself, so it does not
    // depend on the request's life. data() looks at the slot only after success, when the worker
    // has finished writing it.
    const auto read = [file = m_file, packedFolder, path = std::move(path)](TaskControl&) {
      auto mapped = IsSafeRelativePath(path) ? MapFile(packedFolder / path) : std::nullopt;
      // An unsafe path and a file that cannot be mapped end in the same error.
      if (!mapped) throw FileError("read", path, ENOENT);
      *file = std::move(*mapped);
    };
    m_task = workers.Start(read, m_lifetime);
  }

  [[nodiscard]] bool isDone() const override { return m_task->isDone(); }
  [[nodiscard]] bool isSuccess() const override { return m_task->isSuccess(); }
  [[nodiscard]] float progress() const override { return m_task->progress(); }
  // Stays 0 until the mapping is done, then jumps to the whole size.
  [[nodiscard]] std::int64_t downloadedBytes() const override { return std::ssize(data()); }
  [[nodiscard]] std::string_view data() const override { return isSuccess() ? m_file->bytes() : std::string_view(); }
  void Abort() override { m_task->Cancel(); }

  [[nodiscard]] std::string failMessage() const override {
    if (m_task->result() == TaskResult::Cancelled) return std::string(kAbortedMessage);
    return m_task->result() == TaskResult::Failed ? Format("{0}{1}", kErrorPrefix, m_task->error()) : "";
  }

 private:
  std::shared_ptr<MappedFile> m_file = std::make_shared<MappedFile>();
  std::shared_ptr<Task> m_task;
  Lifetime m_lifetime;
};

}  // namespace

std::unique_ptr<Request> Request::Get(Container& container, std::string uri) {
  const Application& app = container.app();
  // "jar:cdn/asset_bundles/lengths" is read as "cdn/asset_bundles/lengths" below the packed
  // folder. An address without the prefix, an empty one included, goes to the HTTP client.
  if (!uri.starts_with(kPackagedScheme)) return std::make_unique<QuickwireRequest>(app.http(), std::move(uri));
  return std::make_unique<VessaRequest>(app.workers(), container.Resolve<GameSettings>().packedFolder,
                                        uri.substr(kPackagedScheme.size()));
}

}  // namespace qf::game
