/*
 * Logs a range unless 0 <= min <= max: 0 to 0 passes, 5 to 3 does not. It reads the stored fields,
 * not the overridable `min()` and `max()`.
 */
#include "cranwork/progression/reward.h"

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {

void RangeRewardData::Validate() const {
  if (_min >= 0 && _min <= _max) return;
  CranworkLog::LogException(
      DataException(Format("Invalid amount in {0} min: {1}, max: {2}", "CurrencyRewardData", _min, _max)));
}

}  // namespace qf::cranwork
