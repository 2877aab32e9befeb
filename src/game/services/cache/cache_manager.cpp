/*
 * Maps the names that callers and servers give to paths below one root folder, and reads, writes,
 * unpacks and deletes files there. Public calls resolve their names through `PathOf`, and one that
 * leads outside the cache counts as missing or throws. Decoded files may be held in `m_cacheData`
 * under path and type until `Tick` drops them. Whatever replaces or removes a file must also call
 * `Forget`, or later reads would return the old content. Archives are written to disk first and
 * removed only after they are unpacked, so one that remains marks unfinished work.
 */
#include "game/services/cache/cache_manager.h"

#include <algorithm>
#include <cerrno>

#include "base/error.h"
#include "base/files.h"
#include "base/format.h"
#include "engine/application.h"
#include "engine/assets/zip_archive.h"
#include "engine/device/device.h"

namespace qf::game {
namespace {

namespace fs = std::filesystem;

/// At the top of the cache, for the downloads of every place.
constexpr std::string_view kRefusedFile = "refused_archives.json";

// Counted from the moment of loading, and reading a held value does not renew it. Even a file in
// constant use is therefore loaded again after about a minute.
constexpr double kHeldSeconds = 60;

// Compares whole path steps, not characters: "a/b" and "a/b/c" are at or below "a/b", but "a/bc"
// is not. An empty path is below no folder that has a name.
bool IsAtOrBelow(const Path& path, const Path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// A missing path, a failed query and an empty optional all answer false. `fs::status` follows
// links, so a link counts as what it points to.
bool IsOfType(const std::optional<Path>& path, fs::file_type type) {
  std::error_code missing;
  return path && fs::status(*path, missing).type() == type;
}

/// Nothing for a folder that does not exist.
std::vector<Path> EntriesOf(const Path& folder) {
  // The list is complete before it is returned, so callers may delete entries while they loop over
  // it.
  std::error_code missing;
  return {fs::directory_iterator(folder, missing), fs::directory_iterator()};
}

// The archive goes only when `ExtractZip` reports success. If it answers false or throws, the
// archive stays, and `HasAnyZip` can find it.
void ExtractAndRemove(const Path& archive, const Path& folder, CacheManager::Overwrite overwrite,
                      std::function<bool(float)> onProgress = {}) {
  const ExtractOptions options{.flatten = true,
                               .lowerCase = true,
                               .overwrite = overwrite == CacheManager::Overwrite::Yes,
                               .onProgress = std::move(onProgress)};
  if (ExtractZip(ZipArchive::Open(archive), folder, options)) fs::remove(archive);
}

}  // namespace

CacheManager::CacheManager(Container& container)
    : Injectable(container), m_root((app().device().dataFolder() / "cache").lexically_normal()) {}

void CacheManager::Tick() {
  const double now = app().clock().RealSeconds();
  std::erase_if(m_cacheData, [now](const auto& entry) { return now - entry.second.since > kHeldSeconds; });
}

// A full path below the root keeps its case, since it may come from a directory listing; any other
// name is put in lower case. With the root "/d/cache", both "Ev//A.json" and "/d/cache/ev/a.json"
// give "/d/cache/ev/a.json", while "/etc/a" still starts with '/' and gives nothing.
std::optional<Path> CacheManager::PathOf(std::string_view name) const {
  const std::string root = m_root.string() + '/';
  const std::string below = name.starts_with(root) ? std::string(name.substr(root.size())) : ToLower(name);
  if (below.starts_with('/')) return std::nullopt;
  std::vector<std::string> steps = Split(below, '/');
  // Doubled and trailing slashes vanish, so that one file has one path and thus one key in
  // `m_cacheData`.
  std::erase(steps, "");
  const std::string relative = Join(steps, "/");
  if (!IsSafeRelativePath(relative)) return std::nullopt;
  Path path = m_root / relative;
  // A link or a file in place of a folder of the cache goes aside, and what the folder held is fetched again.
  if (!RunContained([&] { MoveAsideWhatIsNoFolder(m_root.parent_path(), path.parent_path()); })) return std::nullopt;
  return path;
}

Path CacheManager::MountFilePath(std::string_view name) const {
  auto path = PathOf(name);
  if (!path) throw Error(Format("'{0}' is not a name inside the cache.", name));
  return std::move(*path);
}

bool CacheManager::Exists(std::string_view name) const { return IsOfType(PathOf(name), fs::file_type::regular); }

bool CacheManager::DirectoryExists(std::string_view name) const {
  return IsOfType(PathOf(name), fs::file_type::directory);
}

bool CacheManager::HasAnyZip(std::string_view folder) const {
  return DirectoryExists(folder) && std::ranges::any_of(EntriesOf(MountFilePath(folder)), [](const Path& entry) {
           return entry.extension() == ".zip" && IsOfType(entry, fs::file_type::regular);
         });
}

std::shared_ptr<const std::string> CacheManager::GetText(std::string_view name, SaveOnCache save) {
  return std::static_pointer_cast<const std::string>(Read(name, save, typeid(std::string), [](std::string text) {
    return std::make_shared<std::string>(std::move(text));
  }));
}

// Holds values without their type. The cast in the callers is sound because the type is part of
// the key: the same file can be held as text and as decoded data side by side.
std::shared_ptr<const void> CacheManager::Read(std::string_view name, SaveOnCache save, std::type_index type,
                                               const Decoder& decode) {
  if (!Exists(name)) throw Error(Format("Cache with name '{0}' does not exists.", name));
  const std::pair key(MountFilePath(name), type);
  // A held value is returned even when `save` is No, which only decides whether a fresh one is
  // kept.
  if (const auto held = m_cacheData.find(key); held != m_cacheData.end()) return held->second.value;

  // Reading and decoding come before the store, so a failure in either leaves nothing held.
  auto value = decode(ReadFile(key.first).value());
  if (save == SaveOnCache::Yes) m_cacheData[key] = {value, app().clock().RealSeconds()};
  return value;
}

void CacheManager::SetBytes(std::string_view name, std::string_view bytes) {
  const Path path = MountFilePath(name);
  WriteFileAtomically(path, bytes, Flush::No);
  // Only after the write: if that throws, the held value still matches the old file on disk.
  Forget(path);
}

// "ev/data.json" is stored as "ev/data.zip", so it does not overwrite the JSON file of that name;
// other extensions stay. The full path goes back through `SetBytes`, which accepts it because it
// lies below the root.
Path CacheManager::WriteArchive(std::string_view name, std::string_view bytes) {
  Path archive = MountFilePath(name);
  if (archive.extension() == ".json") archive.replace_extension(".zip");
  SetBytes(archive.string(), bytes);
  return archive;
}

// `Delete` removes only a regular file that stands where the folder belongs. A folder already
// there stays with its files, but what is held of them is forgotten, as unpacking may replace
// them. A bad folder name throws here, before the archive is written.
Path CacheManager::PrepareDestination(std::string_view folder) {
  Delete(folder);
  Path path = MountFilePath(folder);
  Forget(path);
  return path;
}

void CacheManager::ExtractZipTo(std::string_view name, std::string_view bytes, std::string_view folder,
                                Overwrite overwrite) {
  const Path destination = PrepareDestination(folder);
  ExtractAndRemove(WriteArchive(name, bytes), destination, overwrite);
}

std::shared_ptr<Task> CacheManager::ExtractZipToAsync(std::string_view name, std::string_view bytes,
                                                      std::string_view folder, Overwrite overwrite) {
  const Path destination = PrepareDestination(folder);
  // The archive is written here, on the calling thread, while `bytes` is still valid. The worker
  // gets only copies and never touches the manager's own state.
  const auto extract = [archive = WriteArchive(name, bytes), destination, overwrite](TaskControl& task) {
    ExtractAndRemove(archive, destination, overwrite, [&task](float fraction) {
      task.ReportProgress(fraction);
      return !task.cancelled();
    });
  };
  // Files of the folder may have been read and held while the worker was replacing them, so they
  // are forgotten again at the end.
  return app().workers().Start(extract, m_lifetime, [this, destination](const Task&) { Forget(destination); });
}

void CacheManager::SetByZip(std::string_view name, std::string_view bytes, std::string_view destination,
                            Overwrite overwrite) {
  const Path file = WriteArchive(name, bytes);
  // Opened before the old file is deleted, so an archive that cannot be opened leaves the
  // destination as it was.
  const ZipArchive archive = ZipArchive::Open(file);
  Delete(destination);
  for (std::size_t index = 0; index < archive.entries().size(); ++index) {
    if (archive.entries()[index].isFolder) continue;
    // The earlier file is already gone, so this catches a second file in the archive. The first
    // one has been written by then, and the archive stays.
    if (overwrite == Overwrite::No && Exists(destination))
      throw FileError("create", MountFilePath(destination), EEXIST);
    SetBytes(destination, archive.ReadAt(index));
  }
  // When both names give the same path, the unpacked file has replaced the archive and must not be
  // removed.
  if (file != MountFilePath(destination)) Remove(file);
}

void CacheManager::Delete(std::string_view name) {
  if (Exists(name)) Remove(MountFilePath(name));
}

void CacheManager::DeleteDirectory(std::string_view name, bool deleteAll) {
  if (!DirectoryExists(name)) return;
  const Path folder = MountFilePath(name);
  if (!deleteAll) {
    for (const Path& entry : EntriesOf(folder)) Delete(entry.string());
    // `Delete` passes over sub-folders, so they are what remains. The check must come before
    // `Remove`, which would take them along.
    if (!EntriesOf(folder).empty()) throw FileError("remove", folder, ENOTEMPTY);
  }
  Remove(folder);
}

// With `folder` "ev" and `keep` holding "ev/v2/a.json", the entry "ev/v2" stays whole and "ev/v1"
// goes. Without the early return, an empty list would match nothing and clear the folder.
void CacheManager::DeleteDatasAndDirectory(std::span<const std::string> keep, std::string_view folder) {
  if (keep.empty()) return;
  for (const Path& entry : EntriesOf(MountFilePath(folder))) {
    // By path, not by text: an entity tag may have capitals, or a '/' as in W/"abc".
    const auto isInside = [&](const std::string& name) { return IsAtOrBelow(PathOf(name).value_or(""), entry); };
    if (std::ranges::none_of(keep, isInside)) Remove(entry);
  }
}

bool CacheManager::TryClearDirectory(std::string_view subFolder) {
  const auto folder = subFolder.empty() ? m_root : PathOf(subFolder);
  if (!IsOfType(folder, fs::file_type::directory)) return false;
  Remove(*folder);
  return true;
}

// Forgets first, so that a removal that fails halfway leaves no held value for a file already
// gone. A path that does not exist is no error.
void CacheManager::Remove(const Path& path) {
  Forget(path);
  std::error_code error;
  fs::remove_all(path, error);
  if (error) throw FileError("remove", path, error.value());
}

void CacheManager::Forget(const Path& path) {
  std::erase_if(m_cacheData, [&](const auto& entry) { return IsAtOrBelow(entry.first.first, path); });
}

// Gives an object whatever the file holds, which `RememberRefused` relies on when it calls
// `AsObject`.
Json CacheManager::RefusedVersions() const {
  // What cannot be read remembers nothing: the download is only tried again.
  std::optional<Json> versions;
  RunContained([&] {
    if (const auto text = ReadFile(MountFilePath(kRefusedFile), Links::Refuse)) versions = Json::TryParse(*text);
  });
  return versions && versions->isObject() ? *versions : Json(Json::Object{});
}

// Places are compared as plain text, without `PathOf`, so a caller must spell a place just as it
// did when it was refused.
bool CacheManager::WasRefused(std::string_view place, std::string_view version) const {
  const Json versions = RefusedVersions();
  const Json* refused = versions.Find(place);
  return refused && refused->isString() && refused->AsString() == version;
}

void CacheManager::RememberRefused(std::string_view place, std::string_view version) {
  Json::Object versions;
  const Json earlier = RefusedVersions();
  // Leaves out the earlier entry of this place: {"a":"1","b":"2"} with "a" refused at "3" becomes
  // {"b":"2","a":"3"}.
  for (const auto& [name, refused] : earlier.AsObject()) {
    if (name != place) versions.emplace_back(name, refused);
  }
  versions.emplace_back(std::string(place), std::string(version));
  SetBytes(kRefusedFile, Json(std::move(versions)).Dump());
}

void CacheManager::CheckArchiveBounds(std::string_view place, std::string_view version, std::string_view bytes) {
  try {
    std::ignore = ZipArchive::FromBytes(std::string(bytes));
  } catch (const ZipTooLargeError&) {
    // Contained, so that a disk error cannot take the place of the error that is thrown on below.
    RunContained([&] { RememberRefused(place, version); });
    throw;
  } catch (const ZipError&) {
  }
}

}  // namespace qf::game
