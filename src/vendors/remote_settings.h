#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/files.h"
#include "base/lifetime.h"
#include "base/ordered_map.h"

namespace qf {
class HttpClient;
}

namespace qf::vendors {

/// A service that hands out texts by key. What is fetched shows only once it is activated, and then stays active
/// from run to run.
class IRemoteSettings {
 public:
  using Values = OrderedMap<std::string, std::string>;
  /// Is told what went wrong, or nothing.
  using OnDone = std::function<void(const std::optional<std::string>& fault)>;

  virtual ~IRemoteSettings() = default;

  /// Whether the service can run on this device.
  virtual void CheckDependencies(OnDone onDone) = 0;
  /// Always asks the service, never a cache.
  virtual void Fetch(OnDone onDone) = 0;
  /// Changes nothing unless a fetch has succeeded since the last call.
  virtual void Activate() = 0;
  [[nodiscard]] virtual const Values& active() const = 0;
};

/// The stand-in: one JSON object at an address. A member that is not a text is handed out as its JSON.
class HttpRemoteSettings final : public IRemoteSettings {
 public:
  /// `file` keeps the active values.
  HttpRemoteSettings(HttpClient& http, std::string url, Path file, Flush flush = Flush::Yes);

  void CheckDependencies(OnDone onDone) override;
  void Fetch(OnDone onDone) override;
  void Activate() override;
  [[nodiscard]] const Values& active() const override { return m_active; }

 private:
  HttpClient& m_http;
  std::string m_url;
  Path m_file;
  Flush m_flush;
  Values m_active;
  std::optional<Values> m_fetched;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
