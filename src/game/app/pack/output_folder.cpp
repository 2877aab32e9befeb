/*
 * Writes files below one folder and remembers their names in `m_names`, by which duplicates are
 * refused and leftovers removed.
 */
#include "game/app/pack/output_folder.h"

#include "base/format.h"
#include "base/text.h"
#include "engine/assets/assets.h"

namespace qf::game {

void OutputFolder::Put(const std::string& name, std::string_view bytes) {
  // Comes before the write, so a second file of the same name throws and leaves the first one's
  // bytes alone.
  Keep(name);
  if (ReadFile(PathOf(name)) != bytes) WriteFileAtomically(PathOf(name), bytes, Flush::No);
}

void OutputFolder::PutAll(const Path& sources, Names names) {
  const FolderSource folder(sources);
  for (const std::string& name : folder.Paths())
    Put(names == Names::LowerCase ? ToLower(name) : name, folder.Read(name));
}

void OutputFolder::Keep(const std::string& name) {
  if (!m_names.insert(name).second) throw Error(Format("Two files are packed as {0}", PathOf(name).string()));
}

// Call it last, since whatever is not yet named is deleted.
void OutputFolder::RemoveOthers() const {
  for (const std::string& name : FolderSource(m_folder).Paths()) {
    if (!m_names.contains(name)) std::filesystem::remove(PathOf(name));
  }
}

}  // namespace qf::game
