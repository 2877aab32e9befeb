/*
 * Offers a folder's XML files as template paths, and turns such a path back into the file. For
 * `jetty.xml`, `Paths` gives `templates/story_scenery/jetty.template`, `TemplateName` cuts that to
 * `story_scenery/jetty`, and `Read` opens the file by the part after the slash.
 */
#include "cranwork/story/scenery_templates.h"

#include <algorithm>

#include "base/text.h"

namespace qf::cranwork {

namespace fs = std::filesystem;

std::vector<std::string> SceneryTemplateSource::Paths() const {
  std::vector<std::string> paths;
  std::error_code error;
  // A story without the folder offers no sceneries, and that is not an error.
  if (!fs::is_directory(m_folder, error)) return paths;
  for (const auto& entry : fs::directory_iterator(m_folder, error)) {
    const std::string name = entry.path().stem().string();
    if (!entry.is_regular_file(error) || entry.is_symlink(error) || entry.path().extension() != ".xml") continue;
    if (name != ToLower(name) || !IsSafePathComponent(name)) continue;
    paths.push_back(std::string(kTemplatePrefix) + name + ".template");
  }
  // A directory is listed in no particular order.
  std::ranges::sort(paths);
  return paths;
}

std::string SceneryTemplateSource::Read(const std::string& path) const {
  const std::string name = TemplateName(path);
  // Without a slash, `npos + 1` wraps to 0 and the whole name is taken.
  const std::string stem = name.substr(name.find('/') + 1);
  if (!IsSafePathComponent(stem)) throw Error("not a scenery: " + path);
  const Path file = m_folder / (stem + ".xml");
  auto bytes = ReadFile(file);
  if (!bytes) throw FileError("read", file, ENOENT);
  return *std::move(bytes);
}

std::string SceneryTemplateSource::TemplateName(std::string_view path) {
  std::string_view name = path;
  if (name.starts_with("templates/")) name.remove_prefix(std::string_view("templates/").size());
  if (name.ends_with(".template")) name.remove_suffix(std::string_view(".template").size());
  return std::string(name);
}

}  // namespace qf::cranwork
