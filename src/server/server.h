#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/time.h"

namespace qf::server {

/// Where the build packs the content, beside the programs.
[[nodiscard]] Path DefaultContentFolder();

struct ServerSettings {
  /// Made when missing.
  Path dataFolder;
  Path contentFolder = DefaultContentFolder();
  /// 0 picks a free one.
  int port = 0;
  /// What is acknowledged survives a kill either way; flushing adds a power cut, at milliseconds a request.
  Flush flush = Flush::Yes;
};

/// A way for a route to misbehave.
struct Fault {
  enum class Kind {
    /// 500, and nothing is done.
    Fail,
    /// 400 with `message`, and nothing is done.
    Refuse,
    /// No answer while the fault lasts, and nothing is done.
    Stall,
    /// The connection breaks, and nothing is done: to a client, the server is down.
    Drop,
    /// The request is carried out, and then the connection breaks.
    LoseAnswer,
    /// The request is carried out, and answered with its usual headers and a garbled body.
    Corrupt,
  };

  /// The start of "METHOD /path" or of "/path": "PUT /api/sync", "/cdn/". Empty means every request.
  std::string route;
  Kind kind = Kind::Fail;
  std::string message = "Refused";
  /// How many requests it strikes; negative means all.
  int times = -1;
};

/// The local stand-in for the back end and the content network, described in docs/server.md.
/// It serves on its own threads for as long as it exists, and may be called from any thread.
class Server {
 public:
  /// Throws `Error` when the port is taken or the data folder cannot be used.
  Server(const ServerSettings& settings, const Clock& clock);
  ~Server();

  /// "http://127.0.0.1:<port>".
  [[nodiscard]] const std::string& url() const;

  /// Puts a file on the content network, over any packed one: "maintenance.json", "backend/messages.json".
  void Publish(std::string_view path, std::string_view bytes);
  void Withdraw(std::string_view path);
  /// What the content network serves at that path: the published file, else the packed one.
  [[nodiscard]] std::optional<std::string> Read(std::string_view path) const;

  // What support would do for the player of a device. They throw `Error` when the device has none.
  [[nodiscard]] std::map<std::string, std::string> SavedRecords(std::string_view deviceId) const;
  /// Writes a record of the cloud save, after which the device's own save counts as outdated.
  void EditSave(std::string_view deviceId, std::string_view key, std::string_view value);
  void InvalidateCache(std::string_view deviceId);

  /// Of several faults that fit a request, the first injected strikes.
  void Inject(Fault fault);
  void ClearFaults();
  /// "METHOD /path" of each request since the last call, oldest first; at most the latest thousand.
  [[nodiscard]] std::vector<std::string> TakeRequestLog();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace qf::server
