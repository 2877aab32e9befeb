/*
 * Fills in the listeners that record what a bus delivered and in which order.
 */
#include "cranwork/testing/dummy_events.h"

namespace qf::cranwork {

DummyEventNumbering::DummyEventNumbering(IEventManager& eventManager)
    : _numbering(
          eventManager.Subscribe<DummyEvent>([this](const DummyEvent& event) { event.ExecutedOrder = _next++; })) {}

void DummySubscriber::Subscribe() {
  const auto keepIn = [this]<class E>(std::optional<E>& slot, Instance instance) {
    // The handler refers to a slot inside this object, so the subscriber must stay at its address
    // while subscribed. It copies the event, because a pooled one loses its DummyObject on return.
    _lifetime += _eventManager.Subscribe<E>([&slot](const E& event) { slot = event; }, instance);
  };
  keepIn(_received.DummyEventReturned, nullptr);
  keepIn(_received.DummyDerivedEventReturned, nullptr);
  keepIn(_received.DummyPlayerEventReturned, nullptr);
  keepIn(_received.DummyEventReturnedSpecific, _caller);
  keepIn(_received.DummyDerivedEventReturnedSpecific, _caller);
  keepIn(_received.DummyPlayerEventReturnedSpecific, _caller);
}

void DummySubscriber::Reset() {
  // Without this, the old handlers would remain beside the new ones.
  UnSubscribe();
  _received = {};
  Subscribe();
}

}  // namespace qf::cranwork
