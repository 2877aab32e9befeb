#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "base/files.h"
#include "base/lifetime.h"

namespace qf {

/// A set of files, named by lower-case paths such as "sprites/currencies/glow.png".
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  [[nodiscard]] virtual std::vector<std::string> Paths() const = 0;
  /// Throws when the file cannot be read.
  [[nodiscard]] virtual std::string Read(const std::string& path) const = 0;
};

/// Every file below a folder.
class FolderSource final : public AssetSource {
 public:
  explicit FolderSource(Path folder) : m_folder(std::move(folder)) {}
  [[nodiscard]] std::vector<std::string> Paths() const override;
  [[nodiscard]] std::string Read(const std::string& path) const override;

 private:
  Path m_folder;
};

/// The files of every mounted source under one set of paths, and the assets made from them. Case is ignored.
class Assets {
 public:
  /// Of two sources with the same path, the later one answers.
  [[nodiscard]] Subscription Mount(std::shared_ptr<const AssetSource> source);

  [[nodiscard]] bool Has(std::string_view path) const;
  [[nodiscard]] std::optional<std::string> Read(std::string_view path) const;
  /// The paths that begin so, sorted.
  [[nodiscard]] std::vector<std::string> List(std::string_view prefix) const;

  /// The asset that `make` builds, kept until the mounts change. Those who hold it keep it usable beyond that.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> Cached(std::string_view key, const std::function<std::shared_ptr<T>()>& make) {
    const CacheKey cacheKey{typeid(T), NormalizedPath(key)};
    if (const auto found = m_cache.find(cacheKey); found != m_cache.end()) {
      return std::static_pointer_cast<T>(std::const_pointer_cast<void>(found->second));
    }
    auto asset = make();
    if (asset) m_cache[cacheKey] = asset;
    return asset;
  }

  void ClearCache() { m_cache.clear(); }

  /// The path that a template's short name stands for: "ui/dialog" in the folder "templates/" with the extension
  /// ".template". A name that begins with '/' is not put in the folder.
  [[nodiscard]] static std::string PathOf(std::string_view name, std::string_view folder, std::string_view extension);

 private:
  using CacheKey = std::pair<std::type_index, std::string>;

  [[nodiscard]] static std::string NormalizedPath(std::string_view path);
  void Index(const AssetSource& source);

  std::vector<std::shared_ptr<const AssetSource>> m_sources;
  std::map<std::string, const AssetSource*> m_index;
  std::map<CacheKey, std::shared_ptr<const void>> m_cache;
  Lifetime m_lifetime;
};

}  // namespace qf
