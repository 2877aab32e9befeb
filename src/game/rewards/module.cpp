/*
 * Registers the trunk screen's components and the reward records by type, and binds GachaService
 * into a container.
 */
#include "game/rewards/module.h"

#include "engine/inject/container.h"
#include "game/rewards/gacha_service.h"
#include "game/rewards/random_tag_reward.h"
#include "game/rewards/trunk_rewards.h"
#include "game/rewards/ui_gacha_screen.h"

namespace qf::game {

void AddRewardComponents(ComponentRegistry& types) {
  types.Add<UIGachaScreen, GachaFriendsBonus, UIGachaScreenSummaryElement>();
}

void AddRewardRecords(RecordRegistry& types) {
  types.Add<EventCurrencyRewardData, IdleCurrencyStoreTrunkRewardData, SoftCurrencyTimedGachaRewardData,
            OrvikRandomTagCurrencyDynamicRewardData>();
}

// NonLazy builds the service up front: its constructor subscribes to opened timer trunks, and must
// not wait for a first user.
void InstallRewards(Container& container) { container.Bind<GachaService>().NonLazy(); }

}  // namespace qf::game
