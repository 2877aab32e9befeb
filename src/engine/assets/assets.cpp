/*
 * Merges the files of all mounted sources into one index from path to source, which Has, Read and
 * List consult without asking the sources again. Mount adds a source to the index, and ending its
 * subscription rebuilds the index from those that remain. Each change of the index also drops the
 * cached assets, since they may come from files that are now hidden or gone.
 */
#include "engine/assets/assets.h"

#include <cerrno>

#include "base/text.h"

namespace qf {

std::vector<std::string> FolderSource::Paths() const {
  std::vector<std::string> paths;
  std::error_code missing;
  // With the error code, a folder that does not exist gives no paths instead of an exception.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder, missing)) {
    if (entry.is_regular_file()) paths.push_back(entry.path().lexically_relative(m_folder).generic_string());
  }
  return paths;
}

std::string FolderSource::Read(const std::string& path) const {
  auto bytes = ReadFile(m_folder / path);
  if (!bytes) throw FileError("read", m_folder / path, ENOENT);
  return std::move(*bytes);
}

Subscription Assets::Mount(std::shared_ptr<const AssetSource> source) {
  Index(*m_sources.emplace_back(source));
  return Subscription(m_lifetime.Guard([this, source = std::move(source)] {
    std::erase(m_sources, source);
    m_index.clear();
    m_cache.clear();
    // Indexing again in mount order brings back files of earlier sources that the removed one had
    // hidden.
    for (const auto& remaining : m_sources) Index(*remaining);
  }));
}

bool Assets::Has(std::string_view path) const { return m_index.contains(NormalizedPath(path)); }

std::optional<std::string> Assets::Read(std::string_view path) const {
  const auto found = m_index.find(NormalizedPath(path));
  if (found == m_index.end()) return std::nullopt;
  // An indexed file that has since been deleted from its folder throws; only an unknown path gives
  // no value.
  return found->second->Read(found->first);
}

std::vector<std::string> Assets::List(std::string_view prefix) const {
  const std::string start = NormalizedPath(prefix);
  std::vector<std::string> paths;
  for (auto entry = m_index.lower_bound(start); entry != m_index.end() && entry->first.starts_with(start); ++entry) {
    paths.push_back(entry->first);
  }
  return paths;
}

std::string Assets::PathOf(std::string_view name, std::string_view folder, std::string_view extension) {
  std::string path = name.starts_with('/') ? std::string(name.substr(1)) : std::string(folder).append(name);
  return NormalizedPath(path.ends_with(extension) ? path : path.append(extension));
}

std::string Assets::NormalizedPath(std::string_view path) { return ToLower(path); }

void Assets::Index(const AssetSource& source) {
  for (std::string& path : source.Paths()) m_index[std::move(path)] = &source;
  m_cache.clear();
}

}  // namespace qf
