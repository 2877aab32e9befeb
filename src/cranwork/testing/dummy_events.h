#pragma once

#include <optional>

#include "base/lifetime.h"
#include "cranwork/runtime/event_manager.h"

// Events with known dispatch types, and the buses and the subscriber that watch them.
namespace qf::cranwork {

struct DummyEvent : IEvent {
  /// Given by `TestEventManager` as it delivers the event.
  mutable int ExecutedOrder = 0;
  const void* DummyObject = nullptr;
  const void* DummyDependency;

  explicit DummyEvent(Instance dependency = {}) : DummyDependency(dependency.address()) {}

  EventTypes dispatchAs() const override { return kDispatchAs<DummyEvent>; }
  void OnReturnToPool() override { DummyObject = nullptr; }
};

/// Has no dispatch types of its own, so only the handlers of `DummyEvent` receive it.
struct DummyDerivedEvent : DummyEvent {
  using DummyEvent::DummyEvent;
};

struct DummyPlayerEvent : DummyEvent {
  bool Done = false;

  using DummyEvent::DummyEvent;
  EventTypes dispatchAs() const override { return kDispatchAs<DummyPlayerEvent, DummyEvent>; }

 protected:
  void Apply() override { Done = true; }
};

/// The real bus, which also numbers the `DummyEvent`s that it dispatches, from 0.
class TestEventManager final : public EventManager {
 public:
  using EventManager::EventManager;

 private:
  void Notify(const IEvent& event, Instance instance) override;

  int _executeOrder = 0;
};

/// Logs every call, and keeps, applies and delivers nothing.
class DummyEventManager final : public IEventManager {
 private:
  Subscription AddHandler(const std::type_info& type, std::shared_ptr<HandlerSlot> handler, Instance instance) override;
  std::unique_ptr<IEvent> Take(const std::type_info& type, DefaultFactory makeDefault) override;
  void Deliver(std::unique_ptr<IEvent>& event, Instance instance) override;
  void Notify(const IEvent& event, Instance instance) override;
};

/// Keeps a copy of the last event that each of six handlers received: three global, three for `caller`.
class DummySubscriber {
 public:
  struct Received {
    std::optional<DummyEvent> DummyEventReturned;
    std::optional<DummyDerivedEvent> DummyDerivedEventReturned;
    std::optional<DummyPlayerEvent> DummyPlayerEventReturned;
    std::optional<DummyEvent> DummyEventReturnedSpecific;
    std::optional<DummyDerivedEvent> DummyDerivedEventReturnedSpecific;
    std::optional<DummyPlayerEvent> DummyPlayerEventReturnedSpecific;
  };

  DummySubscriber(IEventManager& eventManager, Instance caller) : _eventManager(eventManager), _caller(caller) {}

  [[nodiscard]] const Received& received() const { return _received; }

  void Subscribe();
  void UnSubscribe() { _lifetime.End(); }
  /// Forgets what was received, and subscribes afresh.
  void Reset();

 private:
  IEventManager& _eventManager;
  Instance _caller;
  Received _received;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
