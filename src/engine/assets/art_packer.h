#pragma once

#include "base/files.h"

namespace qf {

struct ArtPackOptions {
  Path art;     ///< The SVG sources.
  Path assets;  ///< Receives a PNG for each sprite, and `<name>.meta` for one with a border or a pivot.
  Path work;    ///< Keeps what was drawn last time, and the SVG of a sprite that could not be drawn.
};

struct ArtPackResult {
  int drawn = 0;
  int unchanged = 0;
  int removed = 0;
};

/// Draws the sprites that changed, on every core, and removes those that are gone; other files are left alone.
/// Throws `Error`, naming each file and cause; the sprites that were drawn need not be drawn again.
ArtPackResult PackArt(const ArtPackOptions& options);

}  // namespace qf
