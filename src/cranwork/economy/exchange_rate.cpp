/*
 * Loads the multiplier of an exchange rate record, builds the controller that shares this record,
 * and prices currencies by the ratio of their exchange values times the multiplier.
 */
#include "cranwork/economy/exchange_rate.h"

#include "cranwork/economy/currency.h"

namespace qf::cranwork {

void ExchangeRateData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_multiplier", _multiplier);
}

std::shared_ptr<IEntityController> ExchangeRateData::Create(DependencyContainer& /*container*/) const {
  return std::make_shared<ExchangeRate>(SharedFrom(this));
}

double ExchangeRate::GetRate(const Currency& lhs, const Currency& rhs) const {
  return GetRate(lhs.GetExchangeValue(), rhs.GetExchangeValue());
}

}  // namespace qf::cranwork
