/*
 * Maps the engine's asset paths to positions in a zip archive, and reads a file only when its path
 * is asked for. A lookup takes the path as given, so it must already be normalized.
 */
#include "game/services/bundles/loaded_asset_bundle.h"

#include "base/text.h"

namespace qf::game {

LoadedAssetBundle::LoadedAssetBundle(const Path& file) : m_archive(ZipArchive::Open(file)) {
  for (std::size_t index = 0; const ZipEntry& entry : m_archive.entries()) {
    // Of entries that normalize to one path, the last wins. Folders are left out but still
    // counted, since ReadAt is given the position among all entries.
    if (!entry.isFolder) m_entryOfPath[NormalizedPath(entry.name)] = index;
    ++index;
  }
}

std::string LoadedAssetBundle::NormalizedPath(std::string_view entry) {
  std::string path = ToLower(entry);
  for (std::size_t open = 0; (open = path.find_first_of("#$&", open)) != path.npos;) {
    // Greedy: two marked folders of one kind take all between them along.
    const std::size_t close = path.rfind({path[open], '/'});
    if (close != path.npos && close > open) {
      // "#hd#/ui/a.png" has its marks at 0 and 3, so 5 characters go and "ui/a.png" is left.
      path.erase(open, close + 2 - open);
    } else {
      ++open;
    }
  }
  return path.starts_with(kRoot) ? path.substr(kRoot.size()) : path;
}

std::vector<std::string> LoadedAssetBundle::Paths() const {
  std::vector<std::string> paths;
  for (const auto& entry : m_entryOfPath) paths.push_back(entry.first);
  return paths;
}

std::string LoadedAssetBundle::Read(const std::string& path) const {
  const auto found = m_entryOfPath.find(path);
  if (found == m_entryOfPath.end()) throw Error("The requested asset does not exists in the asset bundle.");
  try {
    return m_archive.ReadAt(found->second);
  } catch (const ZipError&) {
    if (onDamaged) onDamaged();
    throw;
  }
}

}  // namespace qf::game
