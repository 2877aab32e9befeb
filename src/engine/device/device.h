#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "base/files.h"
#include "base/subscription.h"

namespace qf {

/// The kind of phone that the game behaves as.
enum class Platform { Android, IOS };

constexpr auto EnumNames(Platform) {
  return std::to_array<EnumName<Platform>>({{"Android", Platform::Android}, {"iOS", Platform::IOS}});
}

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

struct DeviceSettings {
  /// Empty means `DefaultDataFolder()`.
  Path dataFolder;
  Platform platform = Platform::Android;
  /// Touches nothing of the desktop: the clipboard is its own, addresses are only recorded, and the language is
  /// English.
  bool headless = false;
  /// A language's English name, in place of the system's.
  std::string language;
  /// Whether the game's server is on another machine. Only then can the network be out of reach.
  bool remoteServer = false;
};

/// "quillfens" below $XDG_DATA_HOME, or below ~/.local/share.
[[nodiscard]] Path DefaultDataFolder();

/// The English name of a locale's language: "Portuguese" for "pt_BR.UTF-8". "English" for one that is not known.
[[nodiscard]] std::string_view LanguageOfLocale(std::string_view locale);

class DataFolderInUse : public Error {
 public:
  using Error::Error;
};

/// What the game knows of, and may ask of, the machine that it runs on.
class Device {
 public:
  /// Makes the data folder and holds it. Throws `DataFolderInUse` when another game does, or `FileError`.
  explicit Device(DeviceSettings settings);

  /// Absolute.
  [[nodiscard]] const Path& dataFolder() const { return m_settings.dataFolder; }
  /// 32 hexadecimal digits. Kept in a file of its own, so clearing the preferences does not change it.
  [[nodiscard]] const std::string& id() const { return m_id; }

  [[nodiscard]] Platform platform() const { return m_settings.platform; }
  /// As the content network and analytics know it.
  [[nodiscard]] std::string_view platformName() const {
    return platform() == Platform::IOS ? "IPhonePlayer" : "Android";
  }
  /// The language's English name: "English", "Portuguese".
  [[nodiscard]] const std::string& language() const { return m_settings.language; }
  [[nodiscard]] std::string_view productName() const { return "Quillfens"; }
  /// The game's version: "1.0.0".
  [[nodiscard]] std::string_view version() const;
  [[nodiscard]] std::string model() const;
  [[nodiscard]] std::string operatingSystem() const;

  [[nodiscard]] Reachability reachability() const;
  /// Pretends, until it is given none.
  void OverrideReachability(std::optional<Reachability> reachability) { m_reachability = reachability; }

  [[nodiscard]] std::string clipboard() const;
  void SetClipboard(std::string_view text);

  /// Hands an http, https or mailto address to the desktop. Anything else is logged and refused.
  bool OpenUrl(std::string_view url);
  /// What a headless device was asked to open.
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return m_openedUrls; }

 private:
  DeviceSettings m_settings;
  Subscription m_folderLock;
  std::string m_id;
  std::optional<Reachability> m_reachability;
  std::string m_clipboard;
  std::vector<std::string> m_openedUrls;
};

}  // namespace qf
