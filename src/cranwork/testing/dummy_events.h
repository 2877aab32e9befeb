#pragma once

#include <optional>

#include "base/lifetime.h"
#include "cranwork/runtime/event_manager.h"

// Events with known dispatch types, and the listeners that watch them.
namespace qf::cranwork {

struct DummyEvent : IEvent {
  /// Given by `DummyEventNumbering` before the other handlers of `DummyEvent` hear of it.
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

/// Numbers the `DummyEvent`s that a bus delivers, from 0, as the first of their global handlers, until it ends or
/// the bus forgets its global handlers.
class DummyEventNumbering {
 public:
  explicit DummyEventNumbering(IEventManager& eventManager);

 private:
  int _next = 0;
  Subscription _numbering;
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
