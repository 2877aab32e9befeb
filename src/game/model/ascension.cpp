/*
 * Turns the score of a stage into the rewards for ending it. `OrvikAscensionReward` remembers the
 * latest stage from its event, asks the economy for the ascension power, lets its data pick the
 * groups within reach, and has the reward manager roll them. The economy keeps the score between
 * calls, and asking for the power changes it.
 */
#include "game/model/ascension.h"

#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"

namespace qf::game {

double QuillfensEconomy::GetAscensionPower(const cranwork::IModifiable& stage, bool applyModifiers,
                                           double /*ascensionPower*/, cranwork::ExcludedModifiers excluded) {
  // The stored score goes in as the base and the result replaces it. If the modifiers double it, a
  // score of 100 yields 200, then 400 on the next call, until `SetScore` sets a new one.
  m_score = Economy::GetAscensionPower(stage, applyModifiers, m_score, excluded);
  return m_score;
}

std::vector<std::string> OrvikAscensionRewardData::GetUnlockedRewardIds(double power) const {
  std::vector<std::string> ids;
  for (const cranwork::AscensionRewardGroup& group : _ascensionRewardGroups) {
    // Stopping here relies on the ascending order. With groups at 0, 100 and 500, a power of 100
    // unlocks the first two, since an equal score is enough.
    if (group._ascensionScoreRequired > power) break;
    ids.insert(ids.end(), group._rewardIds.begin(), group._rewardIds.end());
  }
  return ids;
}

void OrvikAscensionRewardData::Describe(Fields& f) {
  RewardData::Describe(f);
  f("_availableCurrencyIds", _availableCurrencyIds);
  f("_ascensionRewardGroups", _ascensionRewardGroups);
}

std::shared_ptr<cranwork::IEntityController> OrvikAscensionRewardData::Create(
    cranwork::DependencyContainer& container) const {
  return std::make_shared<OrvikAscensionReward>(cranwork::SharedFrom(this), container);
}

OrvikAscensionReward::OrvikAscensionReward(std::shared_ptr<const OrvikAscensionRewardData> data,
                                           cranwork::DependencyContainer& container)
    : Reward(std::move(data)),
      m_economy(container.Resolve<cranwork::Economy>()),
      m_rewardManager(container.Resolve<cranwork::RewardManager>()) {
  // The callback captures `this`, so the subscription is tied to the reward's own lifetime.
  _lifetime += container.Resolve<cranwork::IEventManager>().Subscribe<cranwork::StageInitializedEvent>(
      [this](const auto& event) { m_currentStage = event.stage(); });
}

bool OrvikAscensionReward::CanClaim() const { return m_currentStage && m_currentStage->CanAscend(); }

std::vector<cranwork::CurrencyAmount> OrvikAscensionReward::CalculateRewards(std::int32_t seed) {
  if (!m_currentStage) return {};
  const double power =
      m_economy.GetAscensionPower(*m_currentStage, /*applyModifiers=*/true, cranwork::Economy::DEFAULT_ASCENSION_POWER);
  return m_rewardManager.CalculateRewards(ascensionRewardData().GetUnlockedRewardIds(power), seed);
}

}  // namespace qf::game
