#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/story/scene_files.h"

namespace qf::game {

struct AuthoredStory {
  /// By the name of the file, without its extension.
  std::map<std::string, PlotPoints> scenes;
  PlotPointApprovedActors approved;
};

/// The faults that would break a scene or leave a stage without an end: a frame, an action or a scene that is named
/// and missing, art that is not approved, and a stage whose closing scene lacks the fight or the way on.
[[nodiscard]] std::vector<std::string> CheckStory(const AuthoredStory& story,
                                                  std::span<const std::shared_ptr<Record>> gameData);

}  // namespace qf::game
