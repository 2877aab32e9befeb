/*
 * Reads the time-skip record, makes its currency entity, and keeps the stock within the record's
 * cap. Additions and removals both go through the base currency's `Add`, with a signal for each
 * where a bus is bound.
 */
#include "game/model/time_skip.h"

#include "base/numeric.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/inject/signal_bus.h"

namespace qf::game {

void OrvikTimeSkipCurrencyData::Describe(Fields& f) {
  CurrencyData::Describe(f);
  f("_resource", _resource);
  f("_maxStorage", _maxStorage);
  f("_timeToSkip", _timeToSkip);
}

std::shared_ptr<cranwork::IEntityController> OrvikTimeSkipCurrencyData::Create(
    cranwork::DependencyContainer& container) const {
  return std::make_shared<OrvikTimeSkipCurrency>(cranwork::SharedFrom(this), container);
}

OrvikTimeSkipCurrency::OrvikTimeSkipCurrency(std::shared_ptr<const OrvikTimeSkipCurrencyData> data,
                                             cranwork::DependencyContainer& container)
    : Currency(std::move(data), container), m_signalBus(container.TryResolve<SignalBus>()) {}

void OrvikTimeSkipCurrency::Add(double amount) {
  Currency::Add(amount);
  // Fired after the base has added, so listeners see the new stock, which can be above the cap for
  // the moment.
  if (m_signalBus) m_signalBus->Fire(OnOrvikTimeSkipReceivedSignal{*this, ClampCast<int>(amount)});
  // With a cap of 10 and 8 held, adding 5 announces 5 and reaches 13; then 3 are removed, with a
  // removal signal of their own, and 10 remain.
  if (const double excess = Get() - timeSkipData()._maxStorage; excess > 0) Remove(excess);
}

void OrvikTimeSkipCurrency::Remove(double amount) {
  if (m_signalBus) m_signalBus->Fire(OnOrvikTimeSkipRemoveSignal{*this, ClampCast<int>(amount)});
  // Calls the base directly: this class's own `Add` would announce the negative amount as
  // received.
  Currency::Add(-amount);
}

}  // namespace qf::game
