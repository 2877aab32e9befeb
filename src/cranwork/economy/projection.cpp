/*
 * Forecasts earnings by cutting the future into stretches that end where a timed boost ends, each
 * with steady payout rates, and then walking those stretches in order. `ProjectionService` builds
 * them from the cached boosts and generators and keeps them in `_payoutProjections`;
 * `ProjectionCalculator` walks them until a target is met or an end time is reached. The stored
 * stretches are rebuilt only on `refreshPayout`, so before the first refresh, and after `Cleanup`,
 * the list is empty: a positive target then gives `kNever` and earnings come out as zero.
 */
#include "cranwork/economy/projection.h"

#include <algorithm>

#include "base/ordered_map.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

namespace {

// The walks take each stretch to begin where the one before it ended, so ends must ascend.
// Stability matters when two boosts end together: the stretch that still counts both stays first,
// and the later one has no length left and is skipped.
void SortByEnd(std::span<PayoutProjection> projections) {
  std::stable_sort(projections.begin(), projections.end(),
                   [](const auto& a, const auto& b) { return a.timeExpired < b.timeExpired; });
}

// Adds up payout divided by duration for each currency. A generator paying 10 every 2000 ms and
// another paying 30 every 3000 ms give 0.005 + 0.01 = 0.015 for each millisecond. The exclusions
// go to both calls, so an ended boost stops counting whether it raised the payout or shortened the
// duration.
std::vector<CurrencyAmount> GetPayoutRates(const Economy& economy,
                                           std::span<const std::shared_ptr<GeneratorEntity>> generators,
                                           ExcludedModifiers excluded) {
  OrderedMap<std::string, double> totals;
  for (const auto& generator : generators) {
    totals[generator->generatorBalanceData()._payoutCurrencyId] +=
        economy.GetPayout(*generator, /*applyModifiers=*/true, excluded) /
        static_cast<double>(economy.GetDuration(*generator, /*applyModifiers=*/true, excluded));
  }
  std::vector<CurrencyAmount> rates;
  for (const auto& [currencyId, rate] : totals) rates.push_back({currencyId, rate});
  return rates;
}

}  // namespace

std::optional<double> PayoutProjection::GetPayoutRate(std::string_view currencyId) const {
  for (const CurrencyAmount& rate : payoutRates) {
    if (rate.currencyId == currencyId) return rate.currencyAmount;
  }
  return std::nullopt;
}

Millis ProjectionCalculator::CalculateTimeToTarget(std::span<PayoutProjection> projections,
                                                   const CurrencyAmount& targetAmount, Millis startTime) const {
  SortByEnd(projections);
  double remaining = targetAmount.currencyAmount;
  if (remaining <= 0) return startTime;

  Millis time = startTime;
  // For a target of 100 from time 0, with 0.06 a millisecond until 1000 and 0.02 after that, the
  // first stretch earns 60 and the remaining 40 take 2000 ms more, which gives 3000.
  for (const PayoutProjection& projection : projections) {
    const auto rate = projection.GetPayoutRate(targetAmount.currencyId);
    if (projection.timeExpired <= time || !rate) continue;
    const double earned = *rate * static_cast<double>(SaturatingSubtract(projection.timeExpired, time));
    // A zero rate earns nothing and `remaining` is above zero here, so the division never meets a
    // zero rate. Rounding to the nearest millisecond can put the moment slightly before the full
    // amount is earned.
    if (earned >= remaining) return SaturatingAdd(time, ClampCast<Millis>(RoundHalfEven(remaining / *rate)));
    remaining -= earned;
    time = projection.timeExpired;
  }
  return PayoutProjection::kNever;
}

CurrencyAmount ProjectionCalculator::CalculateEarningsByTime(std::span<PayoutProjection> projections,
                                                             const std::string& currencyId, Millis startTime,
                                                             Millis endTime) const {
  SortByEnd(projections);
  double total = 0;
  Millis time = startTime;
  for (const PayoutProjection& projection : projections) {
    const auto rate = projection.GetPayoutRate(currencyId);
    // Clips the stretch to the asked period. From 500 to 1500, with 0.04 until 1000 and 0.01
    // after, the total is 20 + 5 = 25; an `endTime` at or before `startTime` earns nothing.
    const Millis stop = std::min(projection.timeExpired, endTime);
    if (stop <= time || !rate) continue;
    total += *rate * static_cast<double>(SaturatingSubtract(stop, time));
    time = stop;
  }
  return {currencyId, total};
}

std::vector<PayoutProjection> ProjectionService::CalculatePayoutProjections() const {
  const auto endOf = [](const auto& boost) { return boost->timedBoostSavedData().timeCompleted(); };
  auto boosts = _entityCache.GetEntities<TimedBoost>();
  std::stable_sort(boosts.begin(), boosts.end(), [&](const auto& a, const auto& b) { return endOf(a) < endOf(b); });

  auto automated = _entityCache.GetEntities<GeneratorEntity>();
  std::erase_if(automated, [](const auto& generator) { return !generator->IsAutomated(); });

  std::vector<PayoutProjection> projections;
  std::vector<const IModifier*> ended;
  for (const auto& boost : boosts) {
    // The boost joins `ended` only after this push, because it still counts in the stretch that it
    // closes. Boosts ending at 1000 and 5000 give three stretches: both until 1000, the second
    // alone until 5000, and neither from then on.
    projections.push_back({endOf(boost), GetPayoutRates(_economy, automated, ended)});
    ended.push_back(boost.get());
  }
  projections.push_back({PayoutProjection::kNever, GetPayoutRates(_economy, automated, ended)});
  return projections;
}

const std::vector<PayoutProjection>& ProjectionService::GetPayoutProjections(bool refreshPayout) {
  if (refreshPayout) _payoutProjections = CalculatePayoutProjections();
  return _payoutProjections;
}

Millis ProjectionService::GetTimeToTargetAmount(const CurrencyAmount& target, bool refreshPayout,
                                                std::optional<Millis> startTime) {
  GetPayoutProjections(refreshPayout);
  return _projectionCalculator.CalculateTimeToTarget(_payoutProjections, target,
                                                     startTime.value_or(_timerService.timestamp()));
}

std::vector<Millis> ProjectionService::GetTimesToTargetAmounts(std::span<const CurrencyAmount> targets,
                                                               bool refreshPayout, std::optional<Millis> startTime) {
  GetPayoutProjections(refreshPayout);
  std::vector<Millis> times;
  for (const CurrencyAmount& target : targets) {
    // The stretches were refreshed once above, so they are not worked out again for each target.
    // Every target is timed on its own, as if nothing were set aside for the others.
    times.push_back(GetTimeToTargetAmount(target, /*refreshPayout=*/false, startTime));
  }
  return times;
}

CurrencyAmount ProjectionService::GetProjectedEarnings(const Currency& currency, Millis endTime, bool refreshPayout,
                                                       std::optional<Millis> startTime) {
  GetPayoutProjections(refreshPayout);
  // Rates are keyed by the generators' `_payoutCurrencyId`, so a currency is found only when its
  // instance id equals that id.
  return _projectionCalculator.CalculateEarningsByTime(_payoutProjections, currency.instanceId(),
                                                       startTime.value_or(_timerService.timestamp()), endTime);
}

std::vector<CurrencyAmount> ProjectionService::GetProjectedEarnings(
    std::span<const std::shared_ptr<Currency>> currencies, Millis endTime, bool refreshPayout,
    std::optional<Millis> startTime) {
  GetPayoutProjections(refreshPayout);
  std::vector<CurrencyAmount> earnings;
  for (const auto& currency : currencies) {
    // Gives one entry for each currency in the order received, with an amount of zero where
    // nothing pays it.
    earnings.push_back(GetProjectedEarnings(*currency, endTime, /*refreshPayout=*/false, startTime));
  }
  return earnings;
}

std::vector<CurrencyAmount> ProjectionService::GetProjectedEarnings(Millis endTime, bool refreshPayout,
                                                                    std::optional<Millis> startTime) {
  return GetProjectedEarnings(_entityCache.GetEntities<Currency>(), endTime, refreshPayout, startTime);
}

}  // namespace qf::cranwork
