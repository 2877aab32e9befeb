#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/error.h"
#include "cranwork/economy/currency.h"

namespace qf::cranwork {

/// A currency that takes each change as any other and then, while `failing`, throws: a change that fails half done,
/// from inside the player event that makes it. `Set`, which puts an amount back, never fails.
class FaultyCurrency final : public Currency {
 public:
  using Currency::Currency;

  void Add(double amount) override {
    Currency::Add(amount);
    if (failing) throw Error("the currency failed after its change");
  }

  bool failing = false;
};

struct FaultyCurrencyData final : CurrencyData {
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override {
    return std::make_shared<FaultyCurrency>(SharedFrom(this), container);
  }
};

/// Arms `currency` for the length of `change`, which must throw.
void ExpectFailing(FaultyCurrency& currency, auto&& change) {
  currency.failing = true;
  EXPECT_THROW(change(), Error);
  currency.failing = false;
}

}  // namespace qf::cranwork
