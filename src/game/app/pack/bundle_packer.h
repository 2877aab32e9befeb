#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace qf::game {

class OutputFolder;

struct PackedBundles {
  Path builtIn;
  /// By bundle name.
  std::vector<std::pair<std::string, Path>> bundles;
  /// How many of the archives had to be written.
  int written = 0;
};

/// Sorts the loose `assets` as the `layout` file says (see docs/content.md): into the built-in archive in `output`,
/// and into bundles, with their manifest and lengths, in `cdn`. The same assets always give the same bytes.
PackedBundles PackBundles(const Path& layout, const Path& assets, const Path& output, OutputFolder& cdn);

}  // namespace qf::game
