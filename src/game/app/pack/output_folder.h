#pragma once

#include <set>
#include <string>

#include "base/files.h"

namespace qf::game {

/// A folder that the packer writes. A file that would not change is left untouched.
class OutputFolder {
 public:
  enum class Names { AsTheyStand, LowerCase };

  explicit OutputFolder(Path folder) : m_folder(std::move(folder)) {}

  [[nodiscard]] Path PathOf(const std::string& name) const { return m_folder / name; }

  void Put(const std::string& name, std::string_view bytes);
  /// Puts every file below a folder, which need not exist.
  void PutAll(const Path& sources, Names names);
  /// For a file that is known to be up to date.
  void Keep(const std::string& name);
  /// Removes what an earlier run left, and this one has neither put nor kept.
  void RemoveOthers() const;

 private:
  Path m_folder;
  std::set<std::string> m_names;
};

}  // namespace qf::game
