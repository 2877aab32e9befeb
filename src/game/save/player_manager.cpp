/*
 * Deletes the player on the back end, and separately wipes what this device holds. Deleting leaves
 * the local data alone, so a caller that wants both gone also calls `ClearLocalPersistence`. The
 * wipe first stops whatever could still write, then removes the save, the preferences and the
 * pending changes.
 */
#include "game/save/player_manager.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/scene/scenes.h"
#include "game/model/game_host.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/save_files.h"
#include "game/services/ab_group_manager.h"
#include "game/services/local_save.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {

std::optional<std::string> PlayerManager::ReadLatestSave() const { return SaveFiles(app()).Read(kLatestSaveId); }

bool PlayerManager::HasLocalSave() const { return !SaveFiles(app()).Records().empty(); }

void PlayerManager::DeletePlayer(std::function<void()> onSuccess, veltrane::FailureCallback onFailure) {
  // Kept in a member because the answer comes after this method has returned; success and failure
  // both release it.
  m_syncHold = m_playerPersistenceManager->HoldSyncs();
  const auto call = m_sdk->player().DeletePlayer(m_lifetime);
  call.OnSuccess([this, onSuccess = std::move(onSuccess)] {
    // Released before the callback, which may then sync again.
    m_syncHold.Reset();
    if (onSuccess) RunContained(onSuccess);
  });
  call.OnFailure([this, onFailure = std::move(onFailure)](const veltrane::VeltraneError& error) {
    m_syncHold.Reset();
    if (onFailure) onFailure(error);
    LogError("[PlayerManager].[DeletePlayer] Error deleting player: {0}.", error.message);
  });
}

void PlayerManager::ClearLocalPersistence() {
  if (auto* host = app().scenes().container().TryResolve<IGameHost>()) host->StopSaving();
  m_playerPersistenceManager->AbandonRequests();
  RunContained([this] { ResetUserLocally(app()); });

  // Read before `DeleteAll` and written back after it, or the wipe would take them too.
  const std::string abGroup = m_abGroupManager->GetABGroupDevicePrefs();
  const bool isOverridden = m_abGroupManager->IsOverriden();
  app().preferences().DeleteAll();
  // Pending changes have their own file, which `DeleteAll` does not cover.
  m_playerPersistenceManager->ClearChanges();
  m_abGroupManager->SetABGroupOnPrefs(abGroup);
  m_abGroupManager->SetIsOverridenOnPrefs(isOverridden);
  app().preferences().Save();
}

}  // namespace qf::game
