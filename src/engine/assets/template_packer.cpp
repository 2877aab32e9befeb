#include "engine/assets/template_packer.h"

#include <set>

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/assets.h"

namespace qf {

int PackTemplates(const Path& sources, const Path& assets) {
  const Path output = assets / "templates";
  const FolderSource folder(sources);
  std::set<std::string> packed;
  for (const std::string& source : folder.Paths()) {
    if (!source.ends_with(".xml")) continue;
    const std::string name = ToLower(Path(source).replace_extension(".template").generic_string());
    if (!packed.insert(name).second) throw Error(Format("{0}: another template differs from it only in case", source));
    const std::string text = folder.Read(source);
    if (ReadFile(output / name) != text) WriteFileAtomically(output / name, text, Flush::No);
  }
  for (const std::string& name : FolderSource(output).Paths()) {
    if (name.ends_with(".template") && !packed.contains(name)) std::filesystem::remove(output / name);
  }
  return static_cast<int>(packed.size());
}

}  // namespace qf
