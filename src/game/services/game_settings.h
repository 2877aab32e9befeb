#pragma once

#include <string>

#include "base/files.h"

namespace qf::game {

/// What the game is started with. Bound in the application's container.
struct GameSettings {
  /// Every request, to the back end and the content network alike, goes below this.
  std::string serverUrl;
  /// What the build packed beside the programs.
  Path packedFolder = ProgramFolder() / "../share/quillfens";
  /// Marks the texts that lack a translation.
  bool developmentBuild = false;
  /// The debug panel's entry code in a development build; others take one of the day.
  std::string debugDevelopmentEntryCode = "0000";
  /// The makers' shared sheet of hand-made saves, which the debug panel imports from below the server's address.
  std::string debugSnapshotSheetId = "2TgFw8KpY3mQx7RzL1vNc5HbJ9sD4eWa6UoPi0kM_tGy";
  /// The game's key at the offer wall, which the service issues; none is built in.
  std::string offerwallSdkKey;
};

}  // namespace qf::game
