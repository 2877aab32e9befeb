#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace qf {
class Application;
class Preferences;
}  // namespace qf

namespace qf::cranwork {
class SaveFolder;
}

// The local save as a whole. Before changing it under a running content, call `IGameHost::StopSaving`.
namespace qf::game {

/// It repeats the name of the save root. Devices have their saves there, so it must stay.
inline constexpr const char* kSaveFolderName = "_gamesave";

/// The folder of the saved records. Open it with `OpenLocalSaveFolder`.
[[nodiscard]] Path LocalSaveFolder(const Application& app);
/// Opens it, once a link in place of it or of the save root is moved aside. Throws `FileError`.
[[nodiscard]] cranwork::SaveFolder OpenLocalSaveFolder(const Application& app);

/// Deletes the save root with all in it, and every save that was kept aside. Throws `FileError`.
void ResetUserLocally(const Application& app);
/// Moves the save root into "_gamesave.failed", beside the newest few that were moved before. Throws `FileError`.
void SetLocalSaveAside(const Application& app);
/// Copies the records of `folder`, the local save's, into "_gamesave.failed" as `SetLocalSaveAside` would move them,
/// before they are all replaced. Nothing is kept of a folder without records. Throws `FileError`.
void KeepLocalSaveCopy(const Application& app, const cranwork::SaveFolder& folder);

/// The texts of a record in the saves kept aside, the newest first. A file that cannot be read is left out.
[[nodiscard]] std::vector<std::string> KeptCopiesOf(const Application& app, const std::string& fileName);

/// How many starts in a row have failed on the local save.
[[nodiscard]] int GetLoadingAttempts(const Preferences& preferences);
void IncrementLoadingAttempts(Preferences& preferences);
void ResetLoadingAttempts(Preferences& preferences);

}  // namespace qf::game
