/*
 * Computes payouts, durations, unit costs and ascension power. A base figure comes from the
 * balance and saved records, and the modifier manager then alters it in place if the caller wants
 * modifiers. Costs build on one another: the price of one unit feeds the price of several, and
 * also the count of units that the held currency can buy. Nothing here spends currency or changes
 * an entity's saved record.
 */
#include "cranwork/economy/economy.h"

#include <cmath>
#include <limits>

#include "base/log.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_manager.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {

double Economy::GetPayout(const BaseCollectorEntity& entity, bool applyModifiers, ExcludedModifiers excluded) const {
  double payout = entity.baseCollectorBalanceData()._basePayout;
  // Generators multiply by their units, so 3 units at a base payout of 10 give 30. Other
  // collectors keep the base payout.
  if (const auto* generator = dynamic_cast<const GeneratorEntity*>(&entity)) {
    payout = GetGeneratorPayout(payout, generator->generatorEntitySavedData().generatorUnit());
  }
  if (applyModifiers) _modifierManager.ApplyModifiers(entity.payoutModifierKind(), entity, payout, excluded);
  return payout;
}

double Economy::GetGeneratorPayout(double basePayout, int generatorUnit) const { return generatorUnit * basePayout; }

// The duration before modifiers. A collector uses its initial duration until its first collection,
// and the base duration from then on.
Millis Economy::GetDuration(const BaseCollectorEntity& entity) const {
  const auto* collector = dynamic_cast<const CollectorEntity*>(&entity);
  if (collector && !collector->collectorEntitySavedData().hasCollected()) {
    return collector->collectorBalanceData().initialDuration();
  }
  return entity.baseCollectorBalanceData().baseDuration();
}

Millis Economy::GetDuration(const BaseCollectorEntity& entity, bool applyModifiers, ExcludedModifiers excluded) const {
  constexpr Millis kShortest = BaseCollectorBalanceData::MIN_DURATION;
  constexpr Millis kLongest = std::numeric_limits<Millis>::max();

  // Kept as a double while modifiers apply, so that a fraction or a huge result survives until the
  // range checks below.
  auto duration = static_cast<double>(GetDuration(entity));
  if (applyModifiers) _modifierManager.ApplyModifiers(entity.speedModifierKind(), entity, duration, excluded);

  const std::string& balanceId = entity.baseCollectorBalanceData().id();
  // NaN needs its own test: it compares false with everything, and would otherwise reach the
  // integer cast.
  if (duration < kShortest || std::isnan(duration)) {
    CranworkLog::LogWarning(
        "Invalid generator duration. Generator: {0} has invalid a duration of {1} which is less than the "
        "MIN_DURATION: {2}",
        balanceId, duration, kShortest);
    return kShortest;
  }
  // As a double, the largest 64-bit integer rounds up to 2^63, which no longer fits the type.
  // Hence `>=`: with `>`, that value would reach the cast, which is undefined for it.
  if (duration >= static_cast<double>(kLongest)) {
    CranworkLog::LogWarning(
        "Returning value <b>duration: {0}</b> is outside the range of the type <b>Int64</b> for "
        "<b>IGeneratorEntity: {1}</b>. Returning <b>MaxValue : {2}</b> instead.",
        duration, balanceId, kLongest);
    return kLongest;
  }
  // Ties go to the even number: 2.5 becomes 2, and 3.5 becomes 4.
  return static_cast<Millis>(RoundHalfEven(duration));
}

// With a base cost of 100 and a coefficient of 1.5, a holder of 1 unit pays 0.5 * 100 + 100 = 150
// for the next. At 3 units, the ramped part is 2.25 * 100 = 225, and 0.5 * 225 + 100 = 212.5 is
// rounded up to 213.
double Economy::GetSingleGeneratorUnitCost(double baseGeneratorUnitCost, int currentGeneratorUnit,
                                           double rampingCoefficient) const {
  if (currentGeneratorUnit <= 0) {
    LogError("Attempting to get increment progression cost when the current generator unit is 0");
    return 0;
  }
  // Only the part above the base cost ramps. Prices are rounded up, so the order of these operations shows.
  const double ramped = std::pow(rampingCoefficient, currentGeneratorUnit - 1) * baseGeneratorUnitCost;
  return std::ceil((rampingCoefficient - 1) * ramped + baseGeneratorUnitCost);
}

// `unitsAhead` counts from 0, which prices the very next unit. Modifiers apply after the rounding
// up, so the result can have a fraction again.
double Economy::GetUnitCost(int unitsAhead, const GeneratorEntity& generator, bool applyModifiers,
                            ExcludedModifiers excluded) const {
  const GeneratorBalanceData& balance = generator.generatorBalanceData();
  const int units =
      ClampCast<int>(static_cast<double>(generator.generatorEntitySavedData().generatorUnit()) + unitsAhead);
  double cost = GetSingleGeneratorUnitCost(balance._baseGeneratorUnitCost, units, balance._rampingCoefficient);
  if (applyModifiers) _modifierManager.ApplyModifiers(ModifierKind::GeneratorUnitCost, generator, cost, excluded);
  return cost;
}

double Economy::GetIncrementGeneratorUnitCost(int unitsToIncrease, const GeneratorEntity& generator,
                                              bool applyModifiers, ExcludedModifiers excluded) const {
  if (unitsToIncrease <= 0) {
    CranworkLog::LogException(InvalidGeneratorUnitException(
        generator, "Attempting to get the cost of an invalid generatorUnit value. Has the Generator been purchased?"));
    return 0;
  }
  double total = 0;
  // Units are priced one by one, since the cost ramps with the count. From 1 unit, at base 100 and
  // coefficient 1.5, two more cost 150 + 175 = 325.
  for (int unit = 0; unit < unitsToIncrease; ++unit) total += GetUnitCost(unit, generator, applyModifiers, excluded);
  return total;
}

int Economy::GetMaxAffordableUnits(const GeneratorEntity& generator, bool applyModifiers, int maxCap,
                                   ExcludedModifiers excluded) const {
  const double held = _currencyManager.GetCurrencyAmount(generator.generatorBalanceData()._generatorUnitCurrencyId);
  if (held < 0) return 0;

  // The limit ends the loop even when prices are too low to use up what is held. A cap of 0 gives
  // 0.
  const int limit = maxCap == kNoCap ? kMaxUncappedUnits : maxCap;
  int count = 0;
  for (double total = 0; count < limit; ++count) {
    total += GetUnitCost(count, generator, applyModifiers, excluded);
    // Leaves before the count rises, so the unit that went over is not counted. With 400 held and
    // prices of 150, 175 and 213, the totals are 150, 325 and 538, and the answer is 2.
    if (total > held || std::isnan(total)) break;
  }
  return count;
}

int Economy::GetAffordableUnitsToNextTarget(const GeneratorEntity& generator, bool applyModifiers,
                                            ExcludedModifiers excluded) const {
  const GeneratorEntitySavedData& saved = generator.generatorEntitySavedData();
  const GeneratorUnitTargetSequence& targets = generator.generatorUnitTargetSequence();
  // Once the last target is hit there is nothing left to aim for.
  if (saved.generatorUnitTargetHit() >= targets.size()) return 0;
  // With a target of 25 and 10 units owned, 15 are missing. That is the cap, so the answer can be
  // lower when the currency runs out first.
  const int missing = targets.GetGeneratorUnitTargetAmount(saved.generatorUnitTargetHit()) - saved.generatorUnit();
  return GetMaxAffordableUnits(generator, applyModifiers, missing, excluded);
}

// `ascensionPower` is a copy that the modifiers alter, so the caller's value stays as it was.
// Without modifiers it comes back unchanged.
double Economy::GetAscensionPower(const IModifiable& stage, bool applyModifiers, double ascensionPower,
                                  ExcludedModifiers excluded) {
  if (applyModifiers) _modifierManager.ApplyModifiers(ModifierKind::AscensionPower, stage, ascensionPower, excluded);
  return ascensionPower;
}

}  // namespace qf::cranwork
