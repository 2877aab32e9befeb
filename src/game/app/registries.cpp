/*
 * Fills the lists of component, record and event types that the game can name, by handing one
 * registry or container to the registration function of each module in turn. A class added to a
 * module needs no change here, but a new module does, in each list where it has something to
 * register. Nothing is kept between calls: the caller owns the registry or container.
 */
#include "game/app/registries.h"

#include "cranwork/host/engine_listener.h"
#include "cranwork/runtime/framework_types.h"
#include "game/account/module.h"
#include "game/adverts/module.h"
#include "game/app/quillfens_main.h"
#include "game/boss_fight/module.h"
#include "game/cards/module.h"
#include "game/goals/module.h"
#include "game/hud/module.h"
#include "game/live_events/module.h"
#include "game/loading/module.h"
#include "game/model/module.h"
#include "game/rewards/module.h"
#include "game/save/module.h"
#include "game/services/module.h"
#include "game/social/module.h"
#include "game/store/module.h"
#include "game/store/purchase_service.h"
#include "game/store/screens_module.h"
#include "game/story/module.h"
#include "game/tutorials/module.h"
#include "game/ui/module.h"
#include "game/world/module.h"

namespace qf::game {

// The two classes named directly are registered here, and the rest come from the modules' own
// functions.
void AddGameComponents(ComponentRegistry& types) {
  types.Add<QuillfensMain, cranwork::OrvikVessaEventListener>();
  AddServiceComponents(types);
  AddSaveComponents(types);
  AddUiComponents(types);
  AddLoadingComponents(types);
  AddHudComponents(types);
  AddGoalComponents(types);
  AddTutorialComponents(types);
  AddBossFightComponents(types);
  AddWorldComponents(types);
  AddCardScreenComponents(types);
  AddStoryComponents(types);
  AddAccountComponents(types);
  AddRewardComponents(types);
  AddSocialComponents(types);
  AddStoreScreenComponents(types);
  AddOfferwallComponents(types);
  AddPurchaseComponents(types);
  AddAdvertComponents(types);
  AddLiveEventComponents(types);
}

// The framework's records go into the same registry as the game's, so data can name either kind.
void AddGameRecords(RecordRegistry& types) {
  cranwork::AddFrameworkRecords(types);
  AddModelRecords(types);
  AddRewardRecords(types);
  AddSocialRecords(types);
  AddLiveEventsRecords(types);
  AddStoryRecords(types);
  AddTutorialRecords(types);
  AddPurchaseRecords(types);
  AddStoreRecords(types);
  AddOfferRecords(types);
}

void AddGameEvents(const cranwork::DependencyContainer& container) {
  AddModelEvents(container);
  AddUiEvents(container);
  AddHudEvents(container);
  AddStoryEvents(container);
  AddOfferEvents(container);
}

}  // namespace qf::game
