#include "game/services/bundles/request.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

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
    m_call = http.Send({.url = std::move(uri), .timeoutSeconds = kTimeoutSeconds}, m_lifetime);
  }

  [[nodiscard]] bool isDone() const override { return m_call->isDone(); }
  // Not a 304: nothing conditional was asked, and it brings no file.
  [[nodiscard]] bool isSuccess() const override { return m_call->answered() && m_call->status() / 100 == 2; }
  [[nodiscard]] float progress() const override { return m_call->progress(); }
  [[nodiscard]] std::int64_t downloadedBytes() const override { return m_call->receivedBytes(); }
  [[nodiscard]] std::string_view data() const override { return isSuccess() ? m_call->body() : std::string_view(); }
  void Abort() override { m_call->Abort(); }

  [[nodiscard]] std::string failMessage() const override {
    if (isSuccess()) return {};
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

/// A packed file mapped for reading. A bundle of many megabytes is read whole only to be checked and stored: copied
/// onto the heap of a worker, it would stay resident in that thread's arena once freed, where a mapping's pages go
/// back when the request ends. The packed folder is the game's own, and nothing writes it while the game runs.
class MappedFile {
 public:
  /// None when there is no such file. Throws `FileError`. Reads the bytes in at once, on the calling thread.
  static std::optional<MappedFile> Open(const Path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
      throw FileError("read", path, errno);
    }
    MappedFile file;
    struct stat status {};
    int error = ::fstat(descriptor, &status) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(status.st_mode)) error = EISDIR;
    const auto size = static_cast<std::size_t>(status.st_size);
    if (error == 0 && size > 0) {
      void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
      if (bytes == MAP_FAILED) {
        error = errno;
      } else {
        file.m_bytes = {static_cast<const char*>(bytes), size};
      }
    }
    ::close(descriptor);
    if (error != 0) throw FileError("read", path, error);
    return file;
  }

  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept : m_bytes(std::exchange(other.m_bytes, {})) {}
  MappedFile& operator=(MappedFile&& other) noexcept {
    std::swap(m_bytes, other.m_bytes);
    return *this;
  }
  ~MappedFile() {
    if (!m_bytes.empty()) ::munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
  }

  [[nodiscard]] std::string_view bytes() const { return m_bytes; }

 private:
  std::string_view m_bytes;
};

/// Reads a packed file on a worker.
class VessaRequest final : public Request {
 public:
  VessaRequest(Workers& workers, const Path& packedFolder, std::string path) {
    const auto read = [file = m_file, packedFolder, path = std::move(path)](TaskControl&) {
      auto mapped = IsSafeRelativePath(path) ? MappedFile::Open(packedFolder / path) : std::nullopt;
      if (!mapped) throw FileError("read", path, ENOENT);
      *file = std::move(*mapped);
    };
    m_task = workers.Start(read, m_lifetime);
  }

  [[nodiscard]] bool isDone() const override { return m_task->isDone(); }
  [[nodiscard]] bool isSuccess() const override { return m_task->isSuccess(); }
  [[nodiscard]] float progress() const override { return m_task->progress(); }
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
  if (!uri.starts_with(kPackagedScheme)) return std::make_unique<QuickwireRequest>(app.http(), std::move(uri));
  return std::make_unique<VessaRequest>(app.workers(), container.Resolve<GameSettings>().packedFolder,
                                        uri.substr(kPackagedScheme.size()));
}

}  // namespace qf::game
