#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace qf {

/// One picture, with every part, colour name and formula of its source worked out.
struct ArtSprite {
  std::string path;    ///< Below the assets folder, in lower case, without an extension.
  std::string source;  ///< The file that draws it, below the art folder.
  std::string svg;     ///< A plain SVG document.
  std::string meta;    ///< The border and pivot as JSON; empty when it declares neither.
};

/// Reads every SVG file below a folder, in the format of docs/art.md. Throws `Error`, naming file, line and cause.
[[nodiscard]] std::vector<ArtSprite> ReadArtSheets(const Path& folder);

}  // namespace qf
