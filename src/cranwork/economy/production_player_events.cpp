/*
 * Carries out what a player does with collectors and generators: buying, collecting, adding units
 * and automating. `Check` decides without changing anything and names the reason for a refusal,
 * while `Apply` does the work and does not repeat those tests, so it relies on `Check` having
 * passed. Where a price is paid, the payment and the change to the saved data run inside one
 * `AllOrNothing` call. Unit targets are counted by one helper, whose before and after values stay
 * on the event for its handlers.
 */
#include "cranwork/economy/production_player_events.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

namespace {

/// Stores how many unit targets the generator's units have reached, if that is more than before, and returns it.
int UpdateUnitTargetsHit(const GeneratorEntity& generator) {
  // The stored count never falls, but the return value is the count as reached now. With 3 stored
  // and 2 reached, 3 stays stored and 2 is returned.
  GeneratorEntitySavedData& saved = generator.generatorEntitySavedData();
  const int reached = generator.generatorUnitTargetSequence().GetGeneratorUnitTargetIndex(saved.generatorUnit());
  if (reached > saved.generatorUnitTargetHit()) saved.SetGeneratorUnitTargetHit(reached);
  return reached;
}

}  // namespace

Refused BuyBaseCollectorPlayerEvent::Check() const {
  const BaseCollectorEntity& entity = *_baseCollectorEntity;
  // `HasState` comes first because the next test follows the state pointer. A missing price is
  // only looked at last, so an entity that is both locked and too dear is refused as `NotNow`.
  if (!entity.HasState() || !entity.generatorState()->canBuy() || !entity.MeetsBuyUnlockRequirements()) {
    return Refusal::NotNow;
  }
  return entity.MeetsBuyCosts() ? Refused() : Refusal::CannotAfford;
}

void BuyBaseCollectorPlayerEvent::Apply() {
  const BaseCollectorEntity& entity = *_baseCollectorEntity;
  BaseCollectorEntitySavedData& saved = entity.baseCollectorEntitySavedData();
  AllOrNothing(_currencyManager, {&saved}, [&] {
    _currencyManager.RemoveCurrencyAmount(entity.baseCollectorBalanceData()._buyCurrencyId, entity.costToBuy());
    saved.Buy(1);
    saved.BeginProduction(_timerService.timestamp());
  });
}

void BuyGeneratorPlayerEvent::Apply() {
  const auto generator = generatorEntity();
  // Read before the purchase, since the helper below overwrites the stored count. If the first
  // unit reaches one target, the indexes become 0 and 1.
  startingUnitTargetIndex = generator->generatorEntitySavedData().generatorUnitTargetHit();
  BuyBaseCollectorPlayerEvent::Apply();
  finalUnitTargetIndex = UpdateUnitTargetsHit(*generator);
}

void BuyGeneratorPlayerEvent::OnReturnToPool() {
  BuyBaseCollectorPlayerEvent::OnReturnToPool();
  startingUnitTargetIndex = finalUnitTargetIndex = 0;
}

void CollectFromBaseCollectorPlayerEvent::Initialize(std::shared_ptr<BaseCollectorEntity> entity,
                                                     std::int64_t payouts) {
  _baseCollectorEntity = std::move(entity);
  count = payouts;
}

Refused CollectFromBaseCollectorPlayerEvent::Check() const {
  const BaseCollectorEntity& entity = *_baseCollectorEntity;
  // Tested before the state, so a bad count is reported whatever the entity is doing.
  if (count <= 0) {
    CranworkLog::LogWarning("Attempted to collect from IGeneratorEntity <b>{0}</b> {1} times", entity.staticDataId(),
                            count);
    return Refusal::Invalid;
  }
  return entity.CanCollect() ? Refused() : Refusal::NotNow;
}

void CollectFromBaseCollectorPlayerEvent::Apply() {
  const BaseCollectorEntity& entity = *_baseCollectorEntity;
  _currencyManager.AddCurrencyAmount(entity.baseCollectorBalanceData()._payoutCurrencyId,
                                     entity.payout() * static_cast<double>(count));
  // The timestamp is worked out before `BeginProduction` runs, which matters for generators: their
  // override still needs the old start time. The call is virtual for that reason.
  entity.baseCollectorEntitySavedData().BeginProduction(CalculateProductionTimestamp());
}

Millis CollectFromBaseCollectorPlayerEvent::CalculateProductionTimestamp() const { return _timerService.timestamp(); }

void CollectFromBaseCollectorPlayerEvent::OnReturnToPool() {
  BaseCollectorPlayerEvent::OnReturnToPool();
  count = 0;
}

void CollectFromCollectorPlayerEvent::Apply() {
  collectorEntity()->collectorEntitySavedData().Collect();
  CollectFromBaseCollectorPlayerEvent::Apply();
}

Millis CollectFromGeneratorPlayerEvent::CalculateProductionTimestamp() const {
  const auto generator = generatorEntity();
  const Millis now = _timerService.timestamp();
  if (!generator->IsAutomated() || generator->generatorStateType() != GeneratorStateType::AutoCollect) return now;
  const Millis elapsed = SaturatingSubtract(now, generator->generatorEntitySavedData().timeStarted());
  // Steps back to the last whole cycle, so that time already spent in the current one is not lost.
  // Started at 1000 with a cycle of 3000 and collected at 10500, the elapsed 9500 leaves a
  // remainder of 500, and the next cycle counts from 10000. The duration must not be zero.
  return now - elapsed % generator->autoCollectState().collectDuration();
}

void IncrementGeneratorUnitPlayerEvent::Initialize(std::shared_ptr<GeneratorEntity> generator, int units) {
  _generatorEntity = std::move(generator);
  value = units;
}

Refused IncrementGeneratorUnitPlayerEvent::Check() const {
  const GeneratorEntity& generator = *_generatorEntity;
  if (value <= 0) {
    CranworkLog::LogException(
        InvalidGeneratorUnitException(generator, "Attempting to increment generatorUnit by invalid value."));
    return Refusal::Invalid;
  }
  if (!generator.HasState() || !generator.generatorState()->canIncrementGeneratorUnit()) return Refusal::NotNow;
  // The same call as in `Apply`, modifiers included, so that the price tested is the price
  // charged. Holding exactly the price is enough.
  const double price = _economy.GetIncrementGeneratorUnitCost(value, generator, /*applyModifiers=*/true);
  if (_currencyManager.GetCurrencyAmount(generator.generatorBalanceData()._generatorUnitCurrencyId) < price) {
    return Refusal::CannotAfford;
  }
  return {};
}

void IncrementGeneratorUnitPlayerEvent::Apply() {
  const GeneratorEntity& generator = *_generatorEntity;
  GeneratorEntitySavedData& saved = generator.generatorEntitySavedData();
  AllOrNothing(_currencyManager, {&saved}, [&] {
    // Paid before the units are added, so the cost is worked out from the same unit count that
    // `Check` saw.
    _currencyManager.RemoveCurrencyAmount(
        generator.generatorBalanceData()._generatorUnitCurrencyId,
        _economy.GetIncrementGeneratorUnitCost(value, generator, /*applyModifiers=*/true));

    startingUnitTargetIndex = saved.generatorUnitTargetHit();
    saved.IncrementGeneratorUnit(value);
    finalUnitTargetIndex = UpdateUnitTargetsHit(generator);

    std::vector<std::string> rewardIds;
    // The indexes are counts, so going from 1 to 3 grants the targets at 1 and 2. Nothing is
    // granted when the count has not risen, which keeps a target from paying twice. The `max`
    // keeps a negative stored count from being used as an index.
    for (int index = std::max(0, startingUnitTargetIndex); index < finalUnitTargetIndex; ++index) {
      rewardIds.push_back(generator.generatorUnitTargetSequence().generatorUnitTargets()[index]->_rewardId);
    }
    if (!rewardIds.empty()) GrantWithFreshSeed(rewardIds);
  });
}

void IncrementGeneratorUnitPlayerEvent::OnReturnToPool() {
  GrantRewardPlayerEvent::OnReturnToPool();
  _generatorEntity = nullptr;
  value = startingUnitTargetIndex = finalUnitTargetIndex = 0;
}

Refused AutomateGeneratorPlayerEvent::Check() const {
  const GeneratorEntity& generator = *_generatorEntity;
  // `isfinite` is needed beside the sign test, because NaN is not less than 0 and would pass it.
  if (!std::isfinite(granted) || granted < 0) {
    LogError("Cannot give {0} with the automation of {1}", granted, generator.staticDataId());
    return Refusal::Invalid;
  }
  if (!generator.HasState() || !generator.generatorState()->canAutomate() ||
      !generator.MeetsAutomationUnlockRequirements()) {
    return Refusal::NotNow;
  }
  if (granted == 0) return generator.MeetsAutomationCosts() ? Refused() : Refusal::CannotAfford;
  const double held = _currencyManager.GetCurrencyAmount(generator.generatorBalanceData()._automateCurrencyId);
  // The grant need not cover the price alone: 30 held and 70 granted meet a cost of 100.
  return held + granted >= generator.costToAutomate() ? Refused() : Refusal::CannotAfford;
}

void AutomateGeneratorPlayerEvent::Apply() {
  GeneratorEntitySavedData& saved = _generatorEntity->generatorEntitySavedData();
  const std::string& currencyId = _generatorEntity->generatorBalanceData()._automateCurrencyId;
  AllOrNothing(_currencyManager, {&saved}, [&] {
    // Given before the price is taken, because what is held may not cover it without the grant.
    if (granted > 0) _currencyManager.AddCurrencyAmount(currencyId, granted);
    _currencyManager.RemoveCurrencyAmount(currencyId, _generatorEntity->costToAutomate());
    saved.Automate();
  });
}

}  // namespace qf::cranwork
