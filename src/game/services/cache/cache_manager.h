#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>

#include "base/files.h"
#include "base/lifetime.h"
#include "engine/device/workers.h"
#include "game/services/json_converter.h"

namespace qf::game {

/// The folder "cache" in the data folder, which holds all that the game downloads.
///
/// A name is a path below that folder, in any case, or a full path inside it. Names come from servers, so any other
/// name does not exist and throws `Error` when it is used. Trouble with the disk or an archive is thrown as
/// `FileError` or `ZipError`.
class CacheManager : public Injectable, public ITickable, public IDisposable {
 public:
  /// Whether what is read is also held in memory for the next minute.
  enum class SaveOnCache { No, Yes };
  /// Without it, a file that exists already is an error.
  enum class Overwrite { No, Yes };

  explicit CacheManager(Container& container);

  void Tick() override;
  void Dispose() override { m_lifetime.End(); }

  [[nodiscard]] Path MountFilePath(std::string_view name) const;
  [[nodiscard]] bool Exists(std::string_view name) const;
  [[nodiscard]] bool DirectoryExists(std::string_view name) const;
  /// Whether the folder holds an archive, which an unpacking leaves behind when it does not finish.
  [[nodiscard]] bool HasAnyZip(std::string_view folder) const;

  /// The file's bytes, text or not. Throws `Error` when there is no such file.
  [[nodiscard]] std::shared_ptr<const std::string> GetText(std::string_view name, SaveOnCache save = SaveOnCache::No);

  /// The file read as JSON: a `Json`, or anything that lists its fields.
  template <class T>
  [[nodiscard]] std::shared_ptr<const T> GetData(std::string_view name, SaveOnCache save = SaveOnCache::No) {
    return std::static_pointer_cast<const T>(
        Read(name, save, typeid(Decoded<T>), [this](std::string text) { return m_converter->Deserialize<T>(text); }));
  }

  /// Replaces the file whole, or not at all.
  void SetBytes(std::string_view name, std::string_view bytes);

  template <class T>
  void SetData(std::string_view name, const T& value) {
    SetBytes(name, m_converter->Serialize(value));
  }

  // These keep the archive under `name`, with ".zip" for ".json", until all of it is out. Its folders are dropped.
  // A new destination folder appears only when it is complete.

  void ExtractZipTo(std::string_view name, std::string_view bytes, std::string_view folder, Overwrite overwrite);
  /// Await the task and poll its progress. Cancelled, or cut short by the end of the game, it is no success.
  [[nodiscard]] std::shared_ptr<Task> ExtractZipToAsync(std::string_view name, std::string_view bytes,
                                                        std::string_view folder, Overwrite overwrite);
  /// For an archive of one file. Of several, with `Overwrite::Yes`, the last one wins.
  void SetByZip(std::string_view name, std::string_view bytes, std::string_view destination, Overwrite overwrite);

  void Delete(std::string_view name);
  /// Without `deleteAll`, a folder that has sub-folders loses its files and is then an error.
  void DeleteDirectory(std::string_view name, bool deleteAll = true);
  /// Deletes whatever in the folder is not named in `keep`. An empty list deletes nothing.
  void DeleteDatasAndDirectory(std::span<const std::string> keep, std::string_view folder);
  /// Deletes a folder, or with "" the whole cache. Answers whether it existed.
  bool TryClearDirectory(std::string_view subFolder);

  // A download refused for what it holds, as an archive that would unpack beyond its bounds, is remembered by the
  // place in the cache that it was meant for and the version that named it (an entity tag, a manifest's hash), so
  // that it is not downloaded again until another version stands there. Every kind of download shares them.

  [[nodiscard]] bool WasRefused(std::string_view place, std::string_view version) const;
  /// Reads an archive's table of contents before it is kept: one that states more than the bounds is refused
  /// unopened, remembered as far as the disk takes it, and its `ZipTooLargeError` goes on. One that is damaged
  /// otherwise passes, and fails when it is opened.
  void CheckArchiveBounds(std::string_view place, std::string_view version, std::string_view bytes);

 private:
  template <class T>
  struct Decoded {};
  using Decoder = std::function<std::shared_ptr<const void>(std::string)>;

  struct Held {
    std::shared_ptr<const void> value;
    double since = 0;
  };

  [[nodiscard]] std::optional<Path> PathOf(std::string_view name) const;
  /// The refused version of each place.
  [[nodiscard]] Json RefusedVersions() const;
  /// One version for each place, the latest refused, so that they cannot grow beyond the places that there are.
  /// Throws `FileError` when the disk cannot take it.
  void RememberRefused(std::string_view place, std::string_view version);
  std::shared_ptr<const void> Read(std::string_view name, SaveOnCache save, std::type_index type,
                                   const Decoder& decode);
  Path WriteArchive(std::string_view name, std::string_view bytes);
  Path PrepareDestination(std::string_view folder);
  void Remove(const Path& path);
  /// Drops what is held of a file, or of all below a folder.
  void Forget(const Path& path);

  Injected<JsonwellConverter> m_converter{this};
  Path m_root;
  std::map<std::pair<Path, std::type_index>, Held> m_cacheData;
  Lifetime m_lifetime;
};

}  // namespace qf::game
