#pragma once

#include "base/files.h"

namespace qf {
class Application;
class Preferences;
}  // namespace qf

// The local save as a whole. Before changing it under a running content, call `IGameHost::StopSaving`.
namespace qf::game {

/// It repeats the name of the save root. Devices have their saves there, so it must stay.
inline constexpr const char* kSaveFolderName = "_gamesave";

/// The folder of the saved records. Open it as a `cranwork::SaveFolder`.
[[nodiscard]] Path LocalSaveFolder(const Application& app);

/// Deletes the save root with all in it. Throws `FileError`.
void ResetUserLocally(const Application& app);
/// Moves the save root into "_gamesave.failed", beside any that were moved before. Throws `FileError`.
void SetLocalSaveAside(const Application& app);

/// How many starts in a row have failed on the local save.
[[nodiscard]] int GetLoadingAttempts(const Preferences& preferences);
void IncrementLoadingAttempts(Preferences& preferences);
void ResetLoadingAttempts(Preferences& preferences);

}  // namespace qf::game
