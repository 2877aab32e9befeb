#pragma once

#include <memory>
#include <string>

#include "cranwork/progression/grant_reward_event.h"
#include "game/goals/goal_kinds.h"
#include "game/services/own_art.h"

namespace qf {
class Container;
class SignalBus;
}  // namespace qf

// Opening a store trunk, and the goals that follow the store.
namespace qf::game {

/// Rolls a store trunk, grants it, reports it and shows it. Made afresh for each opening, not pooled.
class GrantStoreGachaRewardPlayerEvent final : public cranwork::GrantRewardPlayerEvent {
 public:
  GrantStoreGachaRewardPlayerEvent(cranwork::RewardManager& rewardManager, cranwork::CurrencyManager& currencyManager,
                                   cranwork::IEventManager& eventManager, Container& scene, SignalBus& signalBus)
      : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager), m_scene(scene), m_signalBus(signalBus) {}

  /// `type` is the trunk's art without its "gacha_".
  void Initialize(std::string rewardId, std::string type, bool isFirstTrunk);
  [[nodiscard]] bool IsFirstTrunk() const { return m_isFirstTrunk; }
  [[nodiscard]] const std::string& rewardId() const { return _rewardId; }

  cranwork::EventTypes dispatchAs() const override {
    return cranwork::kDispatchAs<GrantStoreGachaRewardPlayerEvent, cranwork::GrantRewardPlayerEvent>;
  }

 private:
  void Apply() override;

  std::string _rewardId;
  std::string m_type;
  bool m_isFirstTrunk = false;
  Container& m_scene;
  SignalBus& m_signalBus;
};

inline constexpr std::string_view kStoreTrunkGoalIcon = "Sprites/Currencies/gacha_silver.png";

/// Open the store's first trunk, or its second, that many times.
struct CollectStoreTrunkGoalData final : CountedGoalData, IGoalDataWithIcon {
  bool _isFirstTrunk = false;

  [[nodiscard]] bool IsFirstTrunk() const { return _isFirstTrunk; }
  [[nodiscard]] std::string_view iconPath() const override { return kStoreTrunkGoalIcon; }

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::Goal> CreateGoal(cranwork::DependencyContainer& container) const override;
};

/// Open a timed trunk. Each activation counts one opening, whatever the amount.
struct CollectTimedTrunkGoalData final : CountedGoalData, IGoalDataWithIcon {
  [[nodiscard]] std::string_view iconPath() const override { return kTimedTrunkGoalIcon; }
  std::shared_ptr<cranwork::Goal> CreateGoal(cranwork::DependencyContainer& container) const override;
};

/// Be away from the game, or skip time in the store, for `_amount` seconds in all.
struct GoAwayGoalData final : TimedGoalData, IGoalDataWithIcon {
  [[nodiscard]] std::string_view iconPath() const override { return kGoAwayGoalIcon; }
  std::shared_ptr<cranwork::Goal> CreateGoal(cranwork::DependencyContainer& container) const override;
};

/// Lives with the application: once the player has been told that an absence was too short, nobody is told again
/// until that message has been confirmed.
struct GoAwayWarning {
  bool alreadyWarnedPlayer = false;
};

}  // namespace qf::game
