#pragma once

#include "base/files.h"
#include "game/loading/loading_operation.h"

namespace qf {
class Task;
}

namespace qf::game {

class CacheManager;

/// Marks where an end point takes the suffix of an A/B group.
inline constexpr std::string_view kABGroupMark = "%content_ab_group%";

/// A response's entity tag as a name in the cache. Throws when it has none, or one that could mean another place.
[[nodiscard]] std::string VersionOf(const HttpCall& response, std::string_view label);

/// Whether each JSON file in the folder is a file, of one object.
[[nodiscard]] bool AreObjects(const Path& folder);

/// A step that keeps archives of the content network unpacked in the cache, each in a folder named by its entity
/// tag. A version that is there already costs one HEAD request.
class ArchiveLoadingOperation : public LoadingOperation {
 public:
  using LoadingOperation::LoadingOperation;

  [[nodiscard]] float Progress() const override;

 protected:
  struct Archive {
    std::string endPoint;
    std::string cacheFolder;
    std::string fileName;
    /// What the log calls it.
    std::string title;
    /// Filled in by `Fetch`.
    std::string versionFolder;
    bool downloaded = false;
  };

  /// From the arguments "<kind>_end_point", "cache_folder" and "<kind>_cache".
  [[nodiscard]] static Archive ArchiveOf(const LoadingArguments& args, std::string_view kind);

  /// Throws unless the current version is in the cache afterwards, and sound. A cached copy that is not is dropped
  /// and downloaded again; a download that is not is dropped, and thrown. An archive that would unpack beyond its
  /// bounds is refused before it is unpacked, and its version is not downloaded again. Such a version, or one that the
  /// disk cannot take, leaves the sound version that the cache holds to serve meanwhile.
  Routine Fetch(Archive& archive);
  /// Fetches an archive that has its cache folder to itself, and then drops its older versions.
  Routine FetchAndCleanUp(Archive& archive);

  Injected<CacheManager> m_cacheManager{this};

 private:
  /// The current version is known, and its download, if one is needed, comes next.
  virtual void OnChecked(const Archive& /*archive*/, bool /*needsDownload*/) const {}
  /// Whether the unpacked version can be used. Asked of every version, cached or new, before it is used or replaces
  /// another.
  [[nodiscard]] virtual bool IsSound(const Archive& /*archive*/) { return true; }

  Routine FetchAsIs(Archive& archive);
  /// Takes the sound version in the cache that was unpacked last, if there is one.
  [[nodiscard]] bool UseCachedVersion(Archive& archive);
  /// Where a refused version of it is remembered.
  [[nodiscard]] static std::string PlaceOf(const Archive& archive);

  [[nodiscard]] std::string LabelOf(std::string_view phase) const;

  std::shared_ptr<HttpCall> m_download;
  std::shared_ptr<Task> m_unpacking;
};

}  // namespace qf::game
