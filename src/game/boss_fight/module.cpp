/*
 * Adds the folder's component types to the registry it is given, and binds `BossFightService` in
 * the container. The two functions are separate steps for the caller, and neither runs the other.
 */
#include "game/boss_fight/module.h"

#include "game/boss_fight/boss_fight_dialogs.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/boss_fight/fighters.h"
#include "game/boss_fight/reward_view.h"

namespace qf::game {

void AddBossFightComponents(ComponentRegistry& types) {
  types.Add<BossFightConfirmationScreen, BossFightInfoScreen, BossFightScreen>();
  types.Add<BossFightEnemy, BossFightPlayer, BossFightProjectile, BossFightTuner, ColliderFrontier>();
  types.Add<ShowdownPointsText, BossFightPowerBar, BossFightResults>();
  types.Add<BossFightRewardGroupItem, BossFightIconGroupView>();
}

void InstallBossFight(Container& container) { container.Bind<BossFightService>(); }

}  // namespace qf::game
