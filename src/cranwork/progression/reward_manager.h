#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/ordered_map.h"
#include "base/random.h"
#include "cranwork/progression/reward.h"
#include "cranwork/runtime/service.h"

namespace qf::cranwork {

class IEventManager;
class ILoaderService;

/// The rewards of the running content. It loads them all when the content is set, and takes in any loaded later.
class RewardManager : public IService {
 public:
  RewardManager(IEventManager& eventManager, ILoaderService& loaderService, Random& random)
      : _eventManager(eventManager), _loaderService(loaderService), _random(random) {}

  void Load() override;
  void Cleanup() override;

  /// Reports a `RewardNotFoundException` and gives none for an id that is not registered.
  [[nodiscard]] std::shared_ptr<Reward> GetReward(std::string_view id) const;
  /// Replaces a reward of the same id.
  void RegisterReward(std::shared_ptr<Reward> reward);

  /// The amounts of several rewards in order, each with its own seed drawn from `seed`. Unknown ids are reported.
  [[nodiscard]] std::vector<CurrencyAmount> CalculateRewards(std::span<const std::string> ids, std::int32_t seed) const;
  /// A fresh seed for one grant.
  [[nodiscard]] std::int32_t NextSeed();

 private:
  IEventManager& _eventManager;
  ILoaderService& _loaderService;
  Random& _random;
  OrderedMap<std::string, std::shared_ptr<Reward>> _rewardLookup;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
