#pragma once

#include <string>
#include <vector>

#include "engine/assets/template_packer.h"
#include "game/app/pack/bundle_packer.h"

namespace qf::game {

/// Builds every packed template with the game's components, and then again with only the assets that it can count
/// on. Answers each fault once, as "file:line: cause". `work` is a folder for the application that this needs.
[[nodiscard]] std::vector<std::string> CheckTemplates(const TemplateSources& sources, const PackedBundles& packed,
                                                      const Path& work);

}  // namespace qf::game
