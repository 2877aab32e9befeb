#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {

/// The base of every reward's record. Rewards have no saved state.
struct RewardData : StaticData, IEntityData {};

/// A reward whose amount is drawn from a range. The game computes the ends of some from the player's state.
struct RangeRewardData : RewardData {
  double _min = 0;
  double _max = 0;

  [[nodiscard]] virtual double min() const { return _min; }
  [[nodiscard]] virtual double max() const { return _max; }

  /// For a record made in code: reports a range that is negative or inverted.
  void Validate() const;
};

/// Works out what a grant would give. Granting it is the business of `GrantRewardPlayerEvent`.
class Reward : public EntityController {
 public:
  explicit Reward(std::shared_ptr<const RewardData> data) : EntityController(data->id()), _data(std::move(data)) {}

  [[nodiscard]] const RewardData& rewardData() const { return *_data; }

  [[nodiscard]] virtual bool CanClaim() const { return true; }
  /// The same seed gives the same amounts; previews use 0. May throw `RewardException` unless `CanClaim`.
  [[nodiscard]] virtual std::vector<CurrencyAmount> CalculateRewards(std::int32_t seed) = 0;

 private:
  std::shared_ptr<const RewardData> _data;
};

}  // namespace qf::cranwork
