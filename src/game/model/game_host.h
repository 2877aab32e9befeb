#pragma once

#include <string>

namespace qf::game {

/// The object that has started the running content, as the features see it. Bound in the container of "Game".
class IGameHost {
 public:
  /// Writes what has changed, and starts again from "Loading".
  virtual void Reload() = 0;
  /// Adds one downloaded file, a content's or a stage's, to the static data. Throws when it is broken.
  virtual void LoadGameContentData(const std::string& contentId) = 0;

 protected:
  ~IGameHost() = default;
};

}  // namespace qf::game
