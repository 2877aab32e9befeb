/*
 * Keeps a lookup of rewards by id that is filled through events. Setting the content loads the
 * reward entities, the handler for added entities registers those that are a `Reward`, and
 * clearing the content empties the lookup. Calculation goes from ids through that lookup to the
 * rewards, with one generator handing out their seeds.
 */
#include "cranwork/progression/reward_manager.h"

#include <limits>

#include "base/log.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

void RewardManager::Load() {
  _lifetime += _eventManager.Subscribe<SetContentPlayerEvent>(
      [this] { _loaderService.LoadAllEntitiesOfType<Reward, RewardData>(); });
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { _rewardLookup.clear(); });
  _lifetime += _eventManager.Subscribe<EntityAddedEvent>([this](const EntityAddedEvent& event) {
    if (auto reward = event.entityAs<Reward>()) RegisterReward(std::move(reward));
  });
}

void RewardManager::Cleanup() {
  _rewardLookup.clear();
  _lifetime.End();
}

std::shared_ptr<Reward> RewardManager::GetReward(std::string_view id) const {
  if (const auto* reward = _rewardLookup.Find(id)) return *reward;
  LogError("Reward id: {0} not found", id);
  return nullptr;
}

void RewardManager::RegisterReward(std::shared_ptr<Reward> reward) {
  // The id is read here, before the pointer is moved into the entry.
  auto& entry = _rewardLookup[reward->staticDataId()];
  entry = std::move(reward);
}

std::vector<CurrencyAmount> RewardManager::CalculateRewards(std::span<const std::string> ids, std::int32_t seed) const {
  SeededRandom random(seed);
  std::vector<CurrencyAmount> amounts;
  for (const std::string& id : ids) {
    const auto reward = GetReward(id);
    // An unknown id takes no sample. For ids a, x, b with x unknown, a gets the first sample and b
    // the second, as if x were not listed.
    if (!reward) continue;
    const auto more = reward->CalculateRewards(random.Next());
    amounts.insert(amounts.end(), more.begin(), more.end());
  }
  return amounts;
}

std::int32_t RewardManager::NextSeed() { return _random.Range(0, std::numeric_limits<std::int32_t>::max()); }

}  // namespace qf::cranwork
