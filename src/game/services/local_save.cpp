/*
 * Opens, deletes, sets aside and copies the local save, and counts the starts that failed on it.
 * The paths all derive from one save root, with the kept saves in a folder beside it. Moved and
 * copied saves share one layout, which lets `KeptCopiesOf` search them alike. Deleting and setting
 * aside both go through `MoveSaveRoot`, which also drops the writes still pending.
 */
#include "game/services/local_save.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/runtime/context.h"
#include "cranwork/runtime/save_folder.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"

namespace qf::game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLoadingAttemptsKey = "local_persistence_broken";

Path SaveRoot(const Application& app) { return cranwork::Context::SaveRoot(app.device().dataFolder()); }

// `+=` extends the name itself, so the folder stands beside the root: "_gamesave" gives
// "_gamesave.failed".
Path KeptSaves(const Application& app) { return SaveRoot(app) += ".failed"; }

void RemoveAll(const Path& path) {
  std::error_code error;
  // A path that does not exist is no error here.
  fs::remove_all(path, error);
  if (error) throw FileError("delete", path, error.value());
}

/// Takes the save root away in one step, to the next number inside the folder beside it, with what the disk has not
/// taken of it yet.
void MoveSaveRoot(const Application& app, const Path& folder) {
  const Path root = SaveRoot(app);
  std::error_code error;
  // The status of a link itself is asked, not its target's, so a dangling link is moved too.
  if (fs::exists(fs::symlink_status(root, error))) {
    MakeFoldersBelow(folder.parent_path(), folder);
    fs::rename(root, cranwork::NextKeptAside(folder), error);
    if (error) throw FileError("move", root, error.value());
  }
  // Runs even with no root on disk, as writes below it may still be pending.
  if (auto* unsaved = app.container().TryResolve<cranwork::UnsavedFiles>()) unsaved->ForgetBelow(root);
}

}  // namespace

Path LocalSaveFolder(const Application& app) { return SaveRoot(app) / kSaveFolderName; }

cranwork::SaveFolder OpenLocalSaveFolder(const Application& app) {
  MakeFoldersBelow(app.device().dataFolder(), LocalSaveFolder(app));
  return {LocalSaveFolder(app), app.settings().flush, app.container().TryResolve<cranwork::UnsavedFiles>()};
}

void ResetUserLocally(const Application& app) {
  // Moved first, so that a kill cannot leave half a save.
  const Path bin = SaveRoot(app) += ".deleted";
  MoveSaveRoot(app, bin);
  // Also clears what an interrupted earlier reset left in the bin.
  RemoveAll(bin);
  // A save kept aside belongs to the account as much as the save itself.
  RemoveAll(KeptSaves(app));
}

void SetLocalSaveAside(const Application& app) {
  MoveSaveRoot(app, KeptSaves(app));
  RunContained([&] { cranwork::PruneKeptAside(KeptSaves(app)); });
}

void KeepLocalSaveCopy(const Application& app, const cranwork::SaveFolder& folder) {
  const auto names = folder.Names();
  if (names.empty()) return;
  // The extra level matches what a moved root holds, so `KeptCopiesOf` finds both.
  const Path copy = cranwork::NextKeptAside(KeptSaves(app)) / kSaveFolderName;
  MakeFoldersBelow(app.device().dataFolder(), copy);
  for (const std::string& name : names) {
    if (const auto bytes = folder.Read(name)) WriteFileAtomically(copy / name, *bytes, app.settings().flush);
  }
  RunContained([&] { cranwork::PruneKeptAside(KeptSaves(app)); });
}

std::vector<std::string> KeptCopiesOf(const Application& app, const std::string& fileName) {
  std::vector<std::string> copies;
  // The name becomes part of a path, so one that is not a plain component finds nothing.
  if (!IsSafePathComponent(fileName)) return copies;
  const Path name = Path(kSaveFolderName) / fileName;
  for (const Path& kept : cranwork::KeptAside(KeptSaves(app), name.string())) {
    RunContained([&] {
      if (auto text = ReadFile(kept / name, Links::Refuse)) copies.push_back(std::move(*text));
    });
  }
  return copies;
}

// A negative stored number counts as 0: after -3 the next increment writes 1.
int GetLoadingAttempts(const Preferences& preferences) { return std::max(preferences.GetInt(kLoadingAttemptsKey), 0); }

void IncrementLoadingAttempts(Preferences& preferences) {
  preferences.SetInt(kLoadingAttemptsKey, GetLoadingAttempts(preferences) + 1);
  // Saved at once, so that the count outlives a start that crashes.
  preferences.Save();
}

void ResetLoadingAttempts(Preferences& preferences) { preferences.DeleteKey(kLoadingAttemptsKey); }

}  // namespace qf::game
