/*
 * Mirrors XML templates into the assets folder under lower-case names, then deletes the packed
 * templates that no source accounts for.
 */
#include "engine/assets/template_packer.h"

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/assets.h"

namespace qf {

TemplateSources PackTemplates(const Path& sources, const Path& assets) {
  constexpr std::string_view kRoot = "root/";
  const FolderSource folder(sources);
  TemplateSources packed;
  for (const std::string& source : folder.Paths()) {
    if (!source.ends_with(".xml")) continue;
    const std::string name = ToLower(Path(source).replace_extension(".template").generic_string());
    const std::string path = name.starts_with(kRoot) ? name.substr(kRoot.size()) : "templates/" + name;
    // Lower-casing can make two sources meet: "A.xml" and "a.xml" both become
    // "templates/a.template".
    if (!packed.emplace(path, sources / source).second) {
      throw Error(Format("{0}: another template is also packed as {1}", source, path));
    }
    const std::string text = folder.Read(source);
    // An equal copy is not written again, so its modification time stays as it was.
    if (ReadFile(assets / path) != text) WriteFileAtomically(assets / path, text, Flush::No);
  }
  // A duplicate throws before this point, so nothing is deleted on an incomplete list.
  for (const std::string& path : FolderSource(assets).Paths()) {
    if (path.ends_with(".template") && !packed.contains(path)) std::filesystem::remove(assets / path);
  }
  return packed;
}

}  // namespace qf
