#pragma once

#include <string>

#include "cranwork/progression/reward_kinds.h"

namespace qf::cranwork {
class Content;
}

// The game's currency rewards. All are rolled as the framework's are, between `min` and `max`.
namespace qf::game {

/// Bound by the store, in the framework's `DependencyContainer`.
class ITimedTrunkSource {
 public:
  virtual ~ITimedTrunkSource() = default;
  /// The active store's.
  [[nodiscard]] virtual std::string timedTrunkId() const = 0;
};

/// What the current stage's automated generators make in a second; 0 between stages.
[[nodiscard]] double AutomatedPayoutPerSecond(const cranwork::Content& content);

struct EventCurrencyRewardData final : cranwork::CurrencyRewardData {
  /// What the live event's screens show for it.
  [[nodiscard]] double amount() const { return max(); }
  /// And so what it pays: a record whose range reaches lower still pays the amount shown, never a roll below it.
  [[nodiscard]] double min() const override { return max(); }
};

/// A record whose range follows the player's state, which it can read once its entity has been made.
class LiveCurrencyRewardData : public cranwork::CurrencyRewardData {
 public:
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const final;

 protected:
  /// Throws before `Create`.
  [[nodiscard]] const cranwork::DependencyContainer& services() const;

 private:
  mutable const cranwork::DependencyContainer* _services = nullptr;
};

/// So many seconds of automated production, and a constant on top.
struct IdleCurrencyStoreTrunkRewardData final : LiveCurrencyRewardData {
  float _constant = 0;
  float _minimumMultiplier = 0;
  float _maximumMultiplier = 0;

  [[nodiscard]] double totalPayoutPerSecond() const;
  [[nodiscard]] double min() const override { return totalPayoutPerSecond() * _minimumMultiplier + _constant; }
  [[nodiscard]] double max() const override { return totalPayoutPerSecond() * _maximumMultiplier + _constant; }

  void Describe(Fields& f) override;
};

/// Grows for as long as the store's timed trunk has been running, up to a cap.
struct SoftCurrencyTimedGachaRewardData final : LiveCurrencyRewardData {
  float _maximalAmount = 0;
  float _constant = 0;
  /// The gain in an hour.
  float _timeMultiplier = 0;

  /// Logs an error and gives 0 where the store has no timed trunk.
  [[nodiscard]] double amount() const;
  [[nodiscard]] double min() const override { return amount(); }
  [[nodiscard]] double max() const override { return amount(); }

  void Describe(Fields& f) override;
};

}  // namespace qf::game
