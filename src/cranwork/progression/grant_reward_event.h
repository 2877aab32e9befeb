#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cranwork/progression/reward.h"
#include "cranwork/runtime/runtime_events.h"

namespace qf::cranwork {

class CurrencyManager;
class IEventManager;
class RewardManager;
class SeededRandom;

struct RewardEvent : EntityEvent {
  [[nodiscard]] std::shared_ptr<Reward> reward() const { return entityAs<Reward>(); }
};

/// Sent for the reward, once its amounts have been added.
struct RewardGrantedEvent final : RewardEvent {
  std::vector<CurrencyAmount> currencyRewarded;

  EventTypes dispatchAs() const override { return kDispatchAs<RewardGrantedEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

/// The base of the player events whose `Apply` grants rewards, once in a dispatch.
class GrantRewardPlayerEvent : public IPlayerStateEvent {
 public:
  GrantRewardPlayerEvent(RewardManager& rewardManager, CurrencyManager& currencyManager, IEventManager& eventManager)
      : _rewardManager(rewardManager), _currencyManager(currencyManager), _eventManager(eventManager) {}

  /// Every amount that was granted, in order.
  std::vector<CurrencyAmount> rewardResults;
  std::int32_t randomSeed = 0;

  void OnReturnToPool() override;

 protected:
  /// Adds each reward's amounts and announces it. Empty ids are skipped; unknown and unclaimable ones are reported.
  virtual void GrantRewards(std::span<const std::string> rewardIds, std::int32_t seed);
  /// Draws the reward's own seed from `random`, unless it cannot be claimed.
  [[nodiscard]] virtual std::vector<CurrencyAmount> CalculateReward(Reward& reward, SeededRandom& random);

  void GrantWithFreshSeed(std::span<const std::string> rewardIds);
  void GrantWithFreshSeed(const std::string& rewardId) { GrantWithFreshSeed(std::span(&rewardId, 1)); }

  RewardManager& _rewardManager;
  CurrencyManager& _currencyManager;
  IEventManager& _eventManager;
};

}  // namespace qf::cranwork
