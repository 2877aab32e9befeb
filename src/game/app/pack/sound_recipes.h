#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace qf::game {

/// One run of sox, and where it is heard in a sound.
struct Tone {
  std::string effects;
  double startSeconds = 0;
  double gainDecibels = 0;
};

struct SoundRecipe {
  /// With the extension that decides its format.
  std::string file;
  double peakDecibels = 0;
  /// Zero for a sound that plays once.
  double loopSeconds = 0;
  std::vector<Tone> tones;
};

/// The sounds of all "*.sound" files below a folder (see docs/content.md). Throws `Error` with the file and line.
[[nodiscard]] std::vector<SoundRecipe> ReadSoundRecipes(const Path& folder);

}  // namespace qf::game
