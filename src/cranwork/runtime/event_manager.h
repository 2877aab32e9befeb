#pragma once

#include <memory>
#include <type_traits>

#include "base/subscription.h"
#include "cranwork/runtime/event.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/service.h"

namespace qf::cranwork {

/// The object that an event concerns, or none. Pointers to any of its interfaces name the same object, once its
/// constructors have finished.
class Instance {
 public:
  Instance() = default;
  Instance(std::nullptr_t) {}

  template <class T>
  Instance(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
      _address = dynamic_cast<const void*>(object);
    } else {
      _address = object;
    }
  }

  template <class T>
  Instance(const std::shared_ptr<T>& object) : Instance(object.get()) {}

  [[nodiscard]] const void* address() const { return _address; }

 private:
  const void* _address = nullptr;
};

class EventManager;

/// The event bus, as those who send and subscribe hold it, and as it is bound. `EventManager` is the bus itself, and
/// the only one.
///
///     _lifetime += events.Subscribe<CurrencyChangedEvent>([this](const auto& e) { Show(e.newValue); }, currency);
///     events.Send<SetContentPlayerEvent>(contentId);
///     events.SendFor<StageInitializedEvent>(this, [&](auto& e) { e.entity = SharedFrom(this); });
///     if (events.Check<IncrementGeneratorUnitPlayerEvent>(generator, 10)) Grey();
class IEventManager : public IService {
 public:
  /// Calls `handler`, with the event or with nothing, until the subscription ends: for every `E`, or only for
  /// those sent for `instance`. A handler added while its list is being called waits for the next event.
  template <std::derived_from<IEvent> E, class Callback>
  Subscription Subscribe(Callback handler, Instance instance = {});

  /// Takes an `E` from its pool, fills it and dispatches it for `instance`. The arguments are those of the
  /// event's `Initialize`, or one function that fills it, or none. Throws when `E` is not registered. Answers the
  /// event's refusal, when its `Check` refused it and nothing happened.
  template <class E, class... Args>
  [[gnu::always_inline]] Refused SendFor(Instance instance, Args&&... args);

  /// As `SendFor`, without an instance.
  template <class E, class... Args>
  [[gnu::always_inline]] Refused Send(Args&&... args) {
    return SendFor<E>({}, std::forward<Args>(args)...);
  }

  /// What the event's `Check` answers, filled as `Send` would fill it; nothing is sent. Throws when `E` is not
  /// registered.
  template <class E, class... Args>
  [[nodiscard]] Refused Check(Args&&... args);

  /// An event to fill and dispatch; none when `E` is not registered.
  template <std::derived_from<IEvent> E>
  [[nodiscard]] std::unique_ptr<E> Get();

  /// Checks the event, applies it, calls the global handlers of each of its types, then the instance's, and pools
  /// it in the pool of its own class, if it has one. A throw from `Check` or `Apply` reaches the sender before any
  /// handler has heard of the event, so that the change can be undone whole. A handler's throw ends that handler
  /// alone and is logged, as for every `Signal`: the change has happened, and one faulty listener must not keep
  /// the rest of the game from hearing of it.
  Refused Dispatch(std::unique_ptr<IEvent> event, Instance instance = {});

 protected:
  /// A subscribed handler, as the bus keeps it: `call` runs it with an event until it ends, and is then
  /// `EndedCall`, while what the handler holds stays alive until nothing can be running it.
  struct HandlerSlot {
    using Call = void (*)(HandlerSlot& self, const IEvent& event);

    explicit HandlerSlot(Call handlerCall) : call(handlerCall) {}

    [[nodiscard]] bool live() const { return call != &EndedCall; }
    static void EndedCall(HandlerSlot& self, const IEvent& event);

    Call call;
    /// Where the bus keeps it.
    const std::type_info* type = nullptr;
    const void* instance = nullptr;
  };

 private:
  friend class EventManager;

  IEventManager() = default;

  [[nodiscard]] EventManager& bus();
};

/// The bus: it takes events from its `EventPools`, and keeps the handlers.
class EventManager final : public IEventManager {
 public:
  explicit EventManager(EventPools& eventPools);

  /// Resets the pools and forgets the global handlers. Those of instances stay with their subscriptions.
  void Cleanup() override;

 private:
  friend class IEventManager;
  class Handlers;

  template <class E>
  struct Taken {
    std::unique_ptr<IEvent> event;
    EventPools::Pool* pool;

    [[nodiscard]] E& typed() const { return static_cast<E&>(*event); }
  };

  /// An idle `E` of its pool, which may build a class derived from it. Throws when `E` is not registered.
  template <class E>
  [[gnu::always_inline]] Taken<E> Take() {
    EventPools::Pool* pool = _eventPools.PoolOf<E>();
    if (!pool) ThrowNotRegistered(typeid(E));
    return {std::unique_ptr<IEvent>(EventPools::Take(*pool)), pool};
  }
  template <class E>
  [[nodiscard]] IEvent* TakeIfRegistered() {
    EventPools::Pool* pool = _eventPools.PoolOf<E>();
    return pool ? EventPools::Take(*pool) : nullptr;
  }

  template <class E, class... Args>
  [[gnu::always_inline]] static void Fill([[maybe_unused]] E& event, Args&&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_invocable_v<Args, E&> && ...)) {
      (args(event), ...);
    } else if constexpr (sizeof...(Args) > 0) {
      event.Initialize(std::forward<Args>(args)...);
    }
  }

  /// Every event goes through this: checked, applied, heard, reset and pooled. `E` is the class that the sender
  /// named, or `IEvent` for one dispatched as it was built; `pool` is where it was taken from, if it was.
  template <class E>
  [[gnu::always_inline]] Refused Deliver(std::unique_ptr<IEvent>& event, EventPools::Pool* pool, Instance instance);

  // Each step of a final class is called on that class, where it can be named there, so that the call is direct and
  // an empty one that it inherits costs nothing. Otherwise it is called through `IEvent`.
  template <class E>
  [[gnu::always_inline]] static Refused CheckStep(const E& event) {
    if constexpr (std::is_final_v<E> && requires { event.E::Check(); }) {
      return event.E::Check();
    } else {
      return static_cast<const IEvent&>(event).Check();
    }
  }
  template <class E>
  [[gnu::always_inline]] static void ApplyStep(E& event) {
    if constexpr (std::is_final_v<E> && requires { event.E::Apply(); }) {
      event.E::Apply();
    } else {
      static_cast<IEvent&>(event).Apply();
    }
  }
  template <class E>
  [[gnu::always_inline]] static void ResetStep(E& event) {
    if constexpr (std::is_final_v<E> && requires { event.E::OnReturnToPool(); }) {
      event.E::OnReturnToPool();
    } else {
      static_cast<IEvent&>(event).OnReturnToPool();
    }
  }

  /// Puts an event that has been reset back into the pool of its own class; one without stays with the caller.
  template <class E>
  [[gnu::always_inline]] void Pool(std::unique_ptr<IEvent>& event, EventPools::Pool* pool) {
    // The pool of a final class builds that class alone.
    if constexpr (std::is_final_v<E>) {
      if (pool) [[likely]] {
        EventPools::Put(*pool, event);
        return;
      }
    }
    PoolOwnClass(event);
  }

  Subscription AddHandler(const std::type_info& type, std::shared_ptr<HandlerSlot> handler, Instance instance);
  /// Calls the handlers of an event that has been applied.
  void Notify(const IEvent& event, Instance instance);
  void PoolOwnClass(std::unique_ptr<IEvent>& event);
  [[noreturn]] static void ThrowNotRegistered(const std::type_info& type);

  EventPools& _eventPools;
  /// Subscriptions watch this, since they may outlive the bus.
  std::shared_ptr<Handlers> _handlers;
};

inline EventManager& IEventManager::bus() { return static_cast<EventManager&>(*this); }

template <std::derived_from<IEvent> E, class Callback>
Subscription IEventManager::Subscribe(Callback handler, Instance instance) {
  struct Typed final : HandlerSlot {
    explicit Typed(Callback&& given) : HandlerSlot(&Run), callback(std::move(given)) {}

    static void Run(HandlerSlot& self, [[maybe_unused]] const IEvent& event) {
      Callback& called = static_cast<Typed&>(self).callback;
      if constexpr (std::is_invocable_v<Callback&, const E&>) {
        called(static_cast<const E&>(event));
      } else {
        called();
      }
    }

    Callback callback;
  };
  return bus().AddHandler(typeid(E), std::make_shared<Typed>(std::move(handler)), instance);
}

template <class E, class... Args>
Refused IEventManager::SendFor(Instance instance, Args&&... args) {
  auto taken = bus().Take<E>();
  EventManager::Fill(taken.typed(), std::forward<Args>(args)...);
  return bus().Deliver<E>(taken.event, taken.pool, instance);
}

template <class E, class... Args>
Refused IEventManager::Check(Args&&... args) {
  auto taken = bus().Take<E>();
  E& typed = taken.typed();
  EventManager::Fill(typed, std::forward<Args>(args)...);
  const Refused refused = EventManager::CheckStep(typed);
  EventManager::ResetStep(typed);
  bus().Pool<E>(taken.event, taken.pool);
  return refused;
}

template <std::derived_from<IEvent> E>
std::unique_ptr<E> IEventManager::Get() {
  return std::unique_ptr<E>(static_cast<E*>(bus().TakeIfRegistered<E>()));
}

inline Refused IEventManager::Dispatch(std::unique_ptr<IEvent> event, Instance instance) {
  return bus().Deliver<IEvent>(event, nullptr, instance);
}

template <class E>
Refused EventManager::Deliver(std::unique_ptr<IEvent>& event, EventPools::Pool* pool, Instance instance) {
  E& typed = static_cast<E&>(*event);
  // A throw from either step leaves the event with the caller, who destroys it: a half-made change is not pooled.
  if (const Refused refused = CheckStep(typed)) [[unlikely]] {
    ResetStep(typed);
    Pool<E>(event, pool);
    return refused;
  }
  ApplyStep(typed);
  Notify(typed, instance);
  ResetStep(typed);
  Pool<E>(event, pool);
  return {};
}

}  // namespace qf::cranwork
