/*
 * Works out currency rewards from the player's live state: the automated production of the current
 * stage for one record, the time run on the store's timed trunk for the other. Both reach that
 * state through the container that LiveCurrencyRewardData::Create stores in the record, so Create
 * has to come before any reading of their min or max.
 */
#include "game/rewards/trunk_rewards.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/loader_service.h"

namespace qf::game {

using namespace cranwork;

double AutomatedPayoutPerSecond(const Content& content) {
  if (!content.currentStage()) return 0;
  double perMillisecond = 0;
  for (const auto& generator : content.currentStage()->generatorEntities()) {
    if (generator->IsAutomated()) perMillisecond += generator->payoutCurrencyPerMillisecond();
  }
  return perMillisecond * 1000;
}

std::shared_ptr<IEntityController> LiveCurrencyRewardData::Create(DependencyContainer& container) const {
  // Create is const, hence the mutable pointer. It does not own the container, which has to
  // outlive the record's use of it.
  _services = &container;
  return CurrencyRewardData::Create(container);
}

const DependencyContainer& LiveCurrencyRewardData::services() const {
  if (!_services) throw Error(Format("The reward '{0}' has not been loaded", id()));
  return *_services;
}

double IdleCurrencyStoreTrunkRewardData::totalPayoutPerSecond() const {
  return AutomatedPayoutPerSecond(services().Resolve<Content>());
}

void IdleCurrencyStoreTrunkRewardData::Describe(Fields& f) {
  CurrencyRewardData::Describe(f);
  f("_constant", _constant);
  f("_minimumMultiplier", _minimumMultiplier);
  f("_maximumMultiplier", _maximumMultiplier);
}

double SoftCurrencyTimedGachaRewardData::amount() const {
  const auto* store = services().TryResolve<ITimedTrunkSource>();
  const auto record =
      store ? services().Resolve<IStaticDataManager>().GetData<TimerTrunkData>(store->timedTrunkId()) : nullptr;
  if (!record) {
    LogError(
        "[SoftCurrencyTimedGachaRewardData.amount]: SoftCurrencyTimedGachaRewards should only be used in timed "
        "gachas");
    return 0;
  }
  const auto trunk = services().Resolve<ILoaderService>().LoadEntity<TimerTrunk, TimerTrunkData>(record->id());
  // Measured against the regular duration, so that a shorter first countdown pays like a whole one.
  const Millis elapsed = std::max<Millis>(0, SaturatingAdd(record->duration(), -trunk->durationRemaining()));
  const float seconds = static_cast<float>(elapsed) * 0.001f;
  // 10800 seconds at 20 an hour on a constant of 10 make 70; a cap of 50 would turn that into 50.
  // The fraction is cut after the cap.
  return std::trunc(std::min(_maximalAmount, _constant + seconds * _timeMultiplier / 3600));
}

void SoftCurrencyTimedGachaRewardData::Describe(Fields& f) {
  CurrencyRewardData::Describe(f);
  f("_maximalAmount", _maximalAmount);
  f("_constant", _constant);
  f("_timeMultiplier", _timeMultiplier);
}

}  // namespace qf::game
