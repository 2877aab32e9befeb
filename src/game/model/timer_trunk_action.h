#pragma once

#include <memory>
#include <span>

#include "cranwork/progression/timer_trunk_events.h"

namespace qf {
class SignalBus;
}

namespace qf::game {

/// The trunk's reward has been granted: the back end is to keep its cooldown, and the gacha screen to show what it
/// gave, without a reroll.
/// Sent by `OpenTimerTrunkPlayerEvent`.
struct OnTimerTrunkOpenedSignal {
  static constexpr const char* TIMED_GACHA = "gacha_timed";

  std::string trunkId;
  std::int64_t cooldownSeconds = 0;
  std::shared_ptr<cranwork::Reward> reward;
  std::vector<cranwork::CurrencyAmount> rewardResults;
};

class QuillfensOpenTimerTrunkAction final : public cranwork::OpenTimerTrunkPlayerEvent {
 public:
  QuillfensOpenTimerTrunkAction(cranwork::RewardManager& rewardManager, cranwork::CurrencyManager& currencyManager,
                                cranwork::IEventManager& eventManager, SignalBus& signalBus)
      : OpenTimerTrunkPlayerEvent(rewardManager, currencyManager, eventManager), m_signalBus(signalBus) {}

 private:
  void GrantRewards(std::span<const std::string> rewardIds, std::int32_t seed) override;

  SignalBus& m_signalBus;
};

}  // namespace qf::game
