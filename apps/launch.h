#pragma once

#include <optional>

#include "base/files.h"
#include "base/text.h"
#include "command_line.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/net/url.h"
#include "game/app/game.h"
#include "server/server.h"

// What the game and its driver share: their flags, and putting the game together.
namespace qf {

struct LaunchFlags {
  ApplicationSettings settings{.device = {.dataFolder = DefaultDataFolder()}};
  std::string serverUrl;

  void AddTo(CommandLine& commandLine) {
    commandLine.add_option("--data-dir", settings.device.dataFolder, "The folder for saves, preferences and the cache");
    commandLine.add_option_function<std::string>(
        "--server", [this](const std::string& url) { SetServer(url); },
        "The URL of the back end and content network; without it, a stand-in runs inside the game");
    commandLine.add_option_function<std::string>(
        "--size", [this](const std::string& size) { SetSize(size); }, "The window's size, as WxH (540x960)");
  }

  void SetServer(std::string url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
      throw CLI::ValidationError("--server", "expected an http or https URL");
    }
    while (url.ends_with('/')) url.pop_back();
    settings.device.remoteServer = !IsLoopbackUrl(url);
    serverUrl = std::move(url);
  }

  void SetSize(std::string_view size) {
    const auto sides = Split(size, 'x');
    settings.windowWidth = ParseNumber<int>(sides.front()).value_or(0);
    settings.windowHeight = ParseNumber<int>(sides.back()).value_or(0);
    const auto [shorter, longer] = std::minmax(settings.windowWidth, settings.windowHeight);
    if (sides.size() != 2 || shorter < 90 || longer > 8192) {
      throw CLI::ValidationError("--size", "expected WxH, each from 90 to 8192");
    }
  }
};

#ifdef QUILLFENS_DEVELOPMENT_BUILD
inline constexpr bool kDevelopment = true;
#else
inline constexpr bool kDevelopment = false;
#endif

class Launch {
 public:
  // The application comes first: it takes the data folder, so a second game never opens the server's state.
  Launch(const LaunchFlags& flags, const Clock& clock) : m_app(flags.settings, clock) {
    if (flags.serverUrl.empty()) {
      m_server.emplace(server::ServerSettings{.dataFolder = EmbeddedServerFolder(), .flush = flags.settings.flush},
                       clock);
    }
    game::StartGame(m_app,
                    {.serverUrl = m_server ? m_server->url() : flags.serverUrl, .developmentBuild = kDevelopment});
  }

  [[nodiscard]] Application& app() { return m_app; }
  /// None when the game plays against another server.
  [[nodiscard]] server::Server* server() { return m_server ? &*m_server : nullptr; }

 private:
  /// The stand-in's state lies in the data folder, and a link in place of one of its folders is moved aside, so that
  /// it never writes elsewhere.
  [[nodiscard]] Path EmbeddedServerFolder() const {
    const Path& data = m_app.device().dataFolder();
    MakeFoldersBelow(data, data / "server" / "cdn");
    return data / "server";
  }

  Application m_app;
  std::optional<server::Server> m_server;
};

}  // namespace qf
