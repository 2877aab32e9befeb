/*
 * Extends the framework's opening of a timed trunk with a signal that carries the trunk, its
 * cooldown and what it gave.
 */
#include "game/model/timer_trunk_action.h"

#include "cranwork/progression/reward_manager.h"
#include "engine/inject/signal_bus.h"

namespace qf::game {

void QuillfensOpenTimerTrunkAction::GrantRewards(std::span<const std::string> rewardIds, std::int32_t seed) {
  // The base grants first, because the signal tells of a reward already given.
  OpenTimerTrunkPlayerEvent::GrantRewards(rewardIds, seed);
  const cranwork::TimerTrunkData& trunk = timedReward->timedRewardData();
  // The signal names the first id's reward, so the list must not be empty: `front()` has no
  // meaning there.
  m_signalBus.Fire(OnTimerTrunkOpenedSignal{.trunkId = trunk.id(),
                                            .cooldownSeconds = trunk.duration() / kSecond,
                                            .reward = _rewardManager.GetReward(rewardIds.front()),
                                            .rewardResults = rewardResults});
}

}  // namespace qf::game
