#include "game/services/local_save.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/runtime/context.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"

namespace qf::game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLoadingAttemptsKey = "local_persistence_broken";

Path SaveRoot(const Application& app) { return cranwork::Context::SaveRoot(app.device().dataFolder()); }

/// Takes the save root away in one step, to the first free number inside the folder beside it.
void MoveSaveRoot(const Path& root, const Path& folder) {
  std::error_code error;
  if (!fs::exists(root, error)) return;
  int number = 1;
  while (fs::exists(folder / ToText(number), error)) ++number;
  fs::create_directories(folder, error);
  fs::rename(root, folder / ToText(number), error);
  if (error) throw FileError("move", root, error.value());
}

}  // namespace

Path LocalSaveFolder(const Application& app) { return SaveRoot(app) / kSaveFolderName; }

void ResetUserLocally(const Application& app) {
  // Moved first, so that a kill cannot leave half a save.
  const Path bin = SaveRoot(app) += ".deleted";
  MoveSaveRoot(SaveRoot(app), bin);
  std::error_code error;
  fs::remove_all(bin, error);
  if (error) throw FileError("delete", bin, error.value());
}

void SetLocalSaveAside(const Application& app) { MoveSaveRoot(SaveRoot(app), SaveRoot(app) += ".failed"); }

int GetLoadingAttempts(const Preferences& preferences) { return std::max(preferences.GetInt(kLoadingAttemptsKey), 0); }

void IncrementLoadingAttempts(Preferences& preferences) {
  preferences.SetInt(kLoadingAttemptsKey, GetLoadingAttempts(preferences) + 1);
  preferences.Save();
}

void ResetLoadingAttempts(Preferences& preferences) { preferences.DeleteKey(kLoadingAttemptsKey); }

}  // namespace qf::game
