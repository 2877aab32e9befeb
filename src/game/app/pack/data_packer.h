#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace qf::game {

class OutputFolder;

/// Packs `data/`, `text/` and `story/` of the content folder into their archives in `cdn` (see docs/content.md), and
/// answers the faults found, each as "file: cause". `assets` holds the loose sprites that the records may name,
/// and gets a copy of the English texts. `work` is a folder of the packer's own, for reading the story's frames.
[[nodiscard]] std::vector<std::string> PackData(const Path& content, const Path& assets, OutputFolder& cdn,
                                                const Path& work);

}  // namespace qf::game
