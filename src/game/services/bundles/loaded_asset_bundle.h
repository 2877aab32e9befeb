#pragma once

#include <map>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/zip_archive.h"

namespace qf::game {

/// An open bundle: a zip archive whose files are read only when they are asked for.
class LoadedAssetBundle final : public AssetSource {
 public:
  /// What a bundle's entries begin with, and what the engine's paths leave out.
  static constexpr std::string_view kRoot = "assets/assets/dynamic/";

  /// Reads the table of contents alone. Throws `ZipError`.
  explicit LoadedAssetBundle(const Path& file);

  /// An entry's path among the engine's assets: in lower case, and without the root and any folder whose name is
  /// wrapped in '#', '$' or '&'.
  [[nodiscard]] static std::string NormalizedPath(std::string_view entry);

  [[nodiscard]] std::vector<std::string> Paths() const override;
  [[nodiscard]] std::string Read(const std::string& path) const override;

  /// Called when a read finds the file damaged, before that is thrown.
  std::function<void()> onDamaged;

 private:
  ZipArchive m_archive;
  std::map<std::string, std::size_t> m_entryOfPath;
};

}  // namespace qf::game
