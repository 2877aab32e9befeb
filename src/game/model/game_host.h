#pragma once

#include <string>
#include <string_view>

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

/// The object that has started the running content, as the features see it. Bound in the container of "Game".
/// To switch contents, set `ActiveContent::contentToLoad` and load "CranworkInit". Any change of scene first writes
/// what has changed.
class IGameHost {
 public:
  /// Starts again from "Loading".
  virtual void Reload() = 0;
  /// Call it before wiping or replacing the local save: this start then writes nothing more.
  virtual void StopSaving() = 0;
  /// Adds one downloaded file, a content's or a stage's, to the static data. Throws when it is broken.
  virtual void LoadGameContentData(const std::string& contentId) = 0;

 protected:
  ~IGameHost() = default;
};

/// The framework's services exist, and no content has been loaded: the moment to subscribe to their events.
/// They end with the scene "Game" that follows.
/// Sent by `MainComponent`.
struct OnFrameworkBoundSignal {
  cranwork::DependencyContainer& container;
};

/// One step of starting a content begins or ends.
/// Sent by `QuillfensMain`.
struct OnMainInitializingSignal {
  static constexpr std::string_view START_ACTION_EVENT_NAME = "Start";
  static constexpr std::string_view END_ACTION_EVENT_NAME = "End";

  std::string_view operation;
  std::string_view action;
  std::string_view contentId;
};

/// Sent by `StartRecovery`.
struct OnStartGameFailedSignal {
  /// The first 500 characters of the error.
  std::string message;
  /// The local save took the blame, and has been moved aside.
  bool invalidPersistence = false;
};

}  // namespace qf::game
