/*
 * Answers the game's questions about the machine and passes its requests on to the desktop. The
 * constructor settles the data folder and the language, then locks the folder, and only then reads
 * or makes the id inside it, so a game that finds the folder taken fails before it touches the id.
 * When headless, the clipboard and the opened addresses stay in members and SDL is not called.
 */
#include "engine/device/device.h"

#include <SDL.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "engine/net/url.h"

namespace qf {
namespace {

constexpr std::size_t kIdLength = 32;
constexpr std::string_view kDefaultLanguage = "English";

constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"ar", "Arabic"},     {"cs", "Czech"},   {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},
    {"es", "Spanish"},    {"fi", "Finnish"}, {"fr", "French"},     {"he", "Hebrew"},    {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},    {"nb", "Norwegian"},
    {"nl", "Dutch"},      {"pl", "Polish"},  {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
    {"sv", "Swedish"},    {"th", "Thai"},    {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as an empty one, so callers need no null check.
  return value ? value : "";
}

std::string_view SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The first variable that is not empty decides. LC_ALL=C gives English even beside
    // LANG=fr_FR.UTF-8, because "C" is not in the table.
    if (const auto locale = Environment(name); !locale.empty()) return LanguageOfLocale(locale);
  }
  return kDefaultLanguage;
}

/// The system lets go of the lock when the process dies, so a kill leaves nothing stale.
Subscription LockFolder(const Path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("create", folder, error.value());

  // O_CLOEXEC keeps programs that the game starts from inheriting the descriptor, which would hold
  // the lock after the game has ended.
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) throw FileError("open", folder, errno);
  // Owns the descriptor from here on, so the throw below closes it too. Closing it also gives up
  // the lock.
  Subscription lock([descriptor] { ::close(descriptor); });
  // Only EWOULDBLOCK means another holder. After a different failure, as on a file system without
  // such locks, the game goes on without one.
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    throw DataFolderInUse(Format("Another game is using the data folder {0}", folder.string()));
  }
  return lock;
}

std::string LoadOrMakeId(const Path& file, Flush flush) {
  std::string id(Trim(ReadOwnFile(file).value_or("")));
  if (id.size() == kIdLength && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  // Not drawn from the game's own source: two devices given one seed are still two devices.
  id = ReplaceAll(Random().NewGuid(), "-", "");
  // On a disk that takes nothing the game still starts, with an id for this run alone.
  try {
    WriteFileAtomically(file, id, flush);
  } catch (const FileError& error) {
    LogError("The device's id cannot be kept: {0}", error.what());
  }
  return id;
}

bool HasNetworkInterface() {
  ifaddrs* first = nullptr;
  // If the interfaces cannot be listed, the network counts as present, so this error does not make
  // the device look offline.
  if (::getifaddrs(&first) != 0) return true;
  const Subscription release([first] { ::freeifaddrs(first); });
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    // An entry may have no address. AF_UNSPEC then matches neither family below.
    const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    const bool outward = (entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK);
    if (outward && (family == AF_INET || family == AF_INET6)) return true;
  }
  return false;
}

utsname SystemNames() {
  utsname names{};
  ::uname(&names);
  return names;
}

bool IsMailUrl(std::string_view url) {
  // Control characters such as a newline refuse the whole address. Taking each byte as unsigned
  // matters: where char is signed, 0xC3 would be -61 and count as below a space.
  return ToLower(url).starts_with("mailto:") && std::ranges::none_of(url, [](unsigned char c) { return c < ' '; });
}

}  // namespace

Path DefaultDataFolder() {
  const Path dataHome = Environment("XDG_DATA_HOME");
  // An unset, empty or relative XDG_DATA_HOME is passed over in favour of the folder below HOME.
  return (dataHome.is_absolute() ? dataHome : Path(Environment("HOME")) / ".local/share") / "quillfens";
}

std::string_view LanguageOfLocale(std::string_view locale) {
  // Cuts off territory, encoding and modifier: "de_AT@euro" gives "de". With none of them, the
  // whole text is the code.
  const std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
  for (const auto& [known, name] : kLanguages) {
    if (known == code) return name;
  }
  return kDefaultLanguage;
}

Device::Device(DeviceSettings settings) : m_settings(std::move(settings)) {
  // Made absolute once, so a later change of the working directory does not move the folder.
  m_settings.dataFolder = std::filesystem::absolute(dataFolder().empty() ? DefaultDataFolder() : dataFolder());
  if (language().empty()) m_settings.language = m_settings.headless ? kDefaultLanguage : SystemLanguage();
  m_folderLock = LockFolder(dataFolder());
  m_id = LoadOrMakeId(dataFolder() / "device_id", m_settings.headless ? Flush::No : Flush::Yes);
}

std::string_view Device::version() const { return QUILLFENS_VERSION; }

std::string Device::model() const {
  const utsname names = SystemNames();
  return Format("Desktop ({0})", names.machine);
}

std::string Device::operatingSystem() const {
  const utsname names = SystemNames();
  return Format("{0} {1}", names.sysname, names.release);
}

Reachability Device::reachability() const {
  if (m_reachability) return *m_reachability;
  return !m_settings.remoteServer || HasNetworkInterface() ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

std::string Device::clipboard() const {
  if (m_settings.headless) return m_clipboard;
  // SDL allocates this text and leaves freeing it to the caller, hence the deleter.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void Device::SetClipboard(std::string_view text) {
  // The copy gives SDL the terminated string it needs, which a view does not promise.
  m_clipboard = text;
  if (!m_settings.headless && SDL_SetClipboardText(m_clipboard.c_str()) != 0) {
    LogWarning("Cannot set the clipboard: {0}", SDL_GetError());
  }
}

bool Device::OpenUrl(std::string_view url) {
  if (!IsWebUrl(url) && !IsMailUrl(url)) {
    LogWarning("Refused to open '{0}': it is not an http, https or mailto address", url);
    return false;
  }
  // Comes after the check of the scheme, so a headless run refuses the same addresses as a desktop
  // one.
  if (m_settings.headless) {
    m_openedUrls.emplace_back(url);
    return true;
  }
  // SDL passes the address to the desktop's opener as one argument, with no shell between.
  if (SDL_OpenURL(std::string(url).c_str()) == 0) return true;
  LogWarning("Cannot open '{0}': {1}", url, SDL_GetError());
  return false;
}

}  // namespace qf
