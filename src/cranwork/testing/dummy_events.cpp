#include "cranwork/testing/dummy_events.h"

#include "base/log.h"
#include "base/type_name.h"

namespace qf::cranwork {

void TestEventManager::Notify(const IEvent& event, Instance instance) {
  if (const auto* dummy = dynamic_cast<const DummyEvent*>(&event)) dummy->ExecutedOrder = _executeOrder++;
  EventManager::Notify(event, instance);
}

Subscription DummyEventManager::AddHandler(const std::type_info& type, std::shared_ptr<HandlerSlot>, Instance) {
  LogInfo("[DummyEventManager] Subscribing Event Listener: {0}", TypeName(type));
  return Subscription([&type] { LogInfo("[DummyEventManager] Unsubscribing Event Listener: {0}", TypeName(type)); });
}

std::unique_ptr<IEvent> DummyEventManager::Take(const std::type_info& type, DefaultFactory makeDefault) {
  LogInfo("[DummyEventManager] Get Event: {0}", TypeName(type));
  return makeDefault();
}

void DummyEventManager::Deliver(std::unique_ptr<IEvent>& event, Instance instance) { Notify(*event, instance); }

void DummyEventManager::Notify(const IEvent& event, Instance) {
  LogInfo("[DummyEventManager] Dispatching Event: {0}", TypeName(typeid(event)));
}

void DummySubscriber::Subscribe() {
  const auto keepIn = [this]<class E>(std::optional<E>& slot, Instance instance) {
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
  UnSubscribe();
  _received = {};
  Subscribe();
}

}  // namespace qf::cranwork
