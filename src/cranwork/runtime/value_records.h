/*
 * Plain structs that refer to other records by id, some with an amount, a level or a time beside
 * it. Describe passes the members on under their keys, so a member left out there is unknown to
 * whatever goes through the fields.
 */
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/time.h"

// Small values that static and saved records hold. Their field names are their keys.
namespace qf::cranwork {

struct CurrencyAmount {
  std::string currencyId;
  double currencyAmount = 0;

  // Compares the amounts as exact doubles, so 0.1 + 0.2 does not equal 0.3.
  bool operator==(const CurrencyAmount&) const = default;
  void Describe(Fields& f) {
    f("currencyId", currencyId);
    f("currencyAmount", currencyAmount);
  }
};

struct MilestoneCompletionInfo {
  // The largest time there is, so an open milestone compares as later than any real completion
  // without a special case.
  static constexpr Millis kNotCompleted = std::numeric_limits<Millis>::max();

  std::string milestoneId;
  Millis completionTime = kNotCompleted;

  void Describe(Fields& f) {
    f("milestoneId", milestoneId);
    f("completionTime", completionTime);
  }
};

struct MilestoneRewardPair {
  std::string _milestoneId;
  std::string _rewardId;

  void Describe(Fields& f) {
    f("_milestoneId", _milestoneId);
    f("_rewardId", _rewardId);
  }
};

struct UpgradeableCurrencyRequirement {
  std::string _upgradeableCurrencyId;
  int _upgradeableCurrencyLevel = 0;

  void Describe(Fields& f) {
    f("_upgradeableCurrencyId", _upgradeableCurrencyId);
    f("_upgradeableCurrencyLevel", _upgradeableCurrencyLevel);
  }
};

struct GoalDataSequence {
  std::vector<std::string> _goalIds;

  void Describe(Fields& f) { f("_goalIds", _goalIds); }
};

}  // namespace qf::cranwork
