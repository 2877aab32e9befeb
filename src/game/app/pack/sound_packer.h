#pragma once

#include "base/files.h"

namespace qf::game {

/// Fills `destination` with the banks of `sources` and the sounds of its recipes, and answers how many of those had
/// to be rendered; `work` keeps them for the next time. Throws `Error`.
int PackSounds(const Path& sources, const Path& destination, const Path& work);

}  // namespace qf::game
