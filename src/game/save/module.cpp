/*
 * Registers the scheduled saver as a scene component and binds the save services in the container.
 */
#include "game/save/module.h"

#include "cranwork/runtime/save_folder.h"
#include "engine/inject/container.h"
#include "game/save/local_data_saver.h"
#include "game/save/player_attribute_service.h"
#include "game/save/player_manager.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/save_choice.h"
#include "game/save/saved_game_data.h"

namespace qf::game {

void AddSaveComponents(ComponentRegistry& types) { types.Add<ScheduledSaver>(); }

void InstallSave(Container& container) {
  container.Bind<cranwork::UnsavedFiles>();
  container.Bind<PlayerPersistenceManager>();
  container.Bind<PlayerManager>();
  // Created without waiting for something to ask for it, unlike the plain bindings around it.
  container.Bind<PlayerAttributeService>().NonLazy();
  container.Bind<PostponedSaveConflict>();
  container.Bind<SaveChoice>();
  // ScheduledSaver has this injected and writes through it.
  container.Bind<LocalDataSaver>();
}

}  // namespace qf::game
