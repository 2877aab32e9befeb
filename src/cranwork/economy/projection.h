#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/time.h"
#include "cranwork/runtime/service.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {

class Currency;
class Economy;
class IEntityCache;
class ITimerService;

/// A stretch of the future, from the end of the one before it, in which every currency is earned at a steady rate.
struct PayoutProjection {
  /// The end of the last stretch, and the time of a target that is never reached.
  static constexpr Millis kNever = std::numeric_limits<Millis>::max();

  Millis timeExpired = kNever;
  /// For each millisecond.
  std::vector<CurrencyAmount> payoutRates;

  /// None for a currency that nothing pays.
  [[nodiscard]] std::optional<double> GetPayoutRate(std::string_view currencyId) const;
};

/// Both operations first sort the stretches by their ends.
class ProjectionCalculator {
 public:
  /// The moment at which so much more will have been earned since `startTime`.
  [[nodiscard]] Millis CalculateTimeToTarget(std::span<PayoutProjection> projections,
                                             const CurrencyAmount& targetAmount, Millis startTime) const;
  [[nodiscard]] CurrencyAmount CalculateEarningsByTime(std::span<PayoutProjection> projections,
                                                       const std::string& currencyId, Millis startTime,
                                                       Millis endTime) const;
};

/// Foretells what the automated generators will earn, counting each timed boost until it ends.
/// Without `refreshPayout` it answers from the stretches last worked out; without a start, it counts from now.
class ProjectionService final : public IService {
 public:
  ProjectionService(const Economy& economy, const IEntityCache& entityCache, const ProjectionCalculator& calculator,
                    const ITimerService& timerService)
      : _economy(economy), _entityCache(entityCache), _projectionCalculator(calculator), _timerService(timerService) {}

  void Cleanup() override { _payoutProjections.clear(); }

  const std::vector<PayoutProjection>& GetPayoutProjections(bool refreshPayout);

  [[nodiscard]] Millis GetTimeToTargetAmount(const CurrencyAmount& target, bool refreshPayout,
                                             std::optional<Millis> startTime = {});
  /// Each from the same start.
  [[nodiscard]] std::vector<Millis> GetTimesToTargetAmounts(std::span<const CurrencyAmount> targets, bool refreshPayout,
                                                            std::optional<Millis> startTime = {});

  [[nodiscard]] CurrencyAmount GetProjectedEarnings(const Currency& currency, Millis endTime, bool refreshPayout,
                                                    std::optional<Millis> startTime = {});
  [[nodiscard]] std::vector<CurrencyAmount> GetProjectedEarnings(std::span<const std::shared_ptr<Currency>> currencies,
                                                                 Millis endTime, bool refreshPayout,
                                                                 std::optional<Millis> startTime = {});
  /// Of every currency.
  [[nodiscard]] std::vector<CurrencyAmount> GetProjectedEarnings(Millis endTime, bool refreshPayout,
                                                                 std::optional<Millis> startTime = {});

 private:
  [[nodiscard]] std::vector<PayoutProjection> CalculatePayoutProjections() const;

  const Economy& _economy;
  const IEntityCache& _entityCache;
  const ProjectionCalculator& _projectionCalculator;
  const ITimerService& _timerService;
  std::vector<PayoutProjection> _payoutProjections;
};

}  // namespace qf::cranwork
