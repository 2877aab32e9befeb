#pragma once

#include <functional>
#include <string_view>

#include "base/files.h"

namespace qf::game {

struct PackFolders {
  Path content;
  Path output;
  /// Where the steps remember what is packed already.
  Path work;
};

/// Turns the sources into what the game and the server read (see docs/content.md), redoing only what changed, and
/// tells `report` a line for each step. Throws `Error` with the faults of the content, one a line.
void PackContent(const PackFolders& folders, const std::function<void(std::string_view)>& report);

}  // namespace qf::game
