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

/// The event bus.
///
///     _lifetime += events.Subscribe<CurrencyChangedEvent>([this](const auto& e) { Show(e.newValue); }, currency);
///     events.Send<SetContentPlayerEvent>(contentId);
///     events.SendFor<StageInitializedEvent>(this, [&](auto& e) { e.entity = SharedFrom(this); });
class IEventManager : public IService {
 public:
  /// Calls `handler`, with the event or with nothing, until the subscription ends: for every `E`, or only for
  /// those sent for `instance`. A handler added while its list is being called waits for the next event.
  template <std::derived_from<IEvent> E, class Callback>
  Subscription Subscribe(Callback handler, Instance instance = {}) {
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
    return AddHandler(typeid(E), std::make_shared<Typed>(std::move(handler)), instance);
  }

  /// Takes an `E` from its pool, fills it and dispatches it for `instance`. The arguments are those of the
  /// event's `Initialize`, or one function that fills it, or none. Throws when `E` is not registered.
  template <class E, class... Args>
  [[gnu::always_inline]] void SendFor(Instance instance, Args&&... args) {
    if constexpr (std::is_final_v<E>) {
      if (_takesFrom) [[likely]] {
        SendPooled<E>(*_takesFrom, instance, std::forward<Args>(args)...);
        return;
      }
    }
    std::unique_ptr<IEvent> event = Get<E>();
    if (!event) ThrowNotRegistered(typeid(E));
    Fill(static_cast<E&>(*event), std::forward<Args>(args)...);
    Deliver(event, instance);
  }

  /// As `SendFor`, without an instance.
  template <class E, class... Args>
  [[gnu::always_inline]] void Send(Args&&... args) {
    SendFor<E>({}, std::forward<Args>(args)...);
  }

  /// An event to fill and dispatch; none when `E` is not registered.
  template <std::derived_from<IEvent> E>
  [[nodiscard]] std::unique_ptr<E> Get() {
    std::unique_ptr<IEvent> event = _takesFrom ? _takesFrom->GetEventFromPool<E>() : Take(typeid(E), &MakeDefault<E>);
    return std::unique_ptr<E>(static_cast<E*>(event.release()));
  }

  /// Applies the event, calls the global handlers of each of its types, then the instance's, and pools it.
  /// A throw from `Apply` reaches the sender before any handler has heard of the event, so that the change can be
  /// undone whole. A handler's throw ends that handler alone and is logged, as for every `Signal`: the change has
  /// happened, and one faulty listener must not keep the rest of the game from hearing of it.
  void Dispatch(std::unique_ptr<IEvent> event, Instance instance = {}) { Deliver(event, instance); }

 protected:
  /// A subscribed handler, as a bus keeps it: `call` runs it with an event until it ends, and is then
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

  /// Builds an event without the pools; gives none for one that needs services.
  using DefaultFactory = std::unique_ptr<IEvent> (*)();

  IEventManager() = default;
  /// For a bus whose `Take` only takes from `pools`, and whose `Deliver` only applies, calls `Notify` and pools: an
  /// event of a final class is then sent without either, so a step of the bus's own belongs in `Notify`.
  explicit IEventManager(EventPools& pools) : _takesFrom(&pools) {}

  virtual Subscription AddHandler(const std::type_info& type, std::shared_ptr<HandlerSlot> handler,
                                  Instance instance) = 0;
  virtual std::unique_ptr<IEvent> Take(const std::type_info& type, DefaultFactory makeDefault) = 0;
  /// Applies the event, calls its handlers and pools it. May take the event from the caller.
  virtual void Deliver(std::unique_ptr<IEvent>& event, Instance instance) = 0;
  /// Calls the handlers of an event that has been applied.
  virtual void Notify(const IEvent& event, Instance instance) = 0;

 private:
  template <class E, class... Args>
  [[gnu::always_inline]] static void Fill([[maybe_unused]] E& event, Args&&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_invocable_v<Args, E&> && ...)) {
      (args(event), ...);
    } else if constexpr (sizeof...(Args) > 0) {
      event.Initialize(std::forward<Args>(args)...);
    }
  }

  /// `Deliver` for an event of a final class, whose pool builds that class alone: the pool is found once per
  /// thread, and the steps that the class leaves empty are left out at compile time.
  template <class E, class... Args>
  [[gnu::always_inline]] void SendPooled(EventPools& pools, Instance instance, Args&&... args);

  template <class E>
  static std::unique_ptr<IEvent> MakeDefault() {
    if constexpr (std::is_default_constructible_v<E>) return std::make_unique<E>();
    return nullptr;
  }

  [[noreturn]] static void ThrowNotRegistered(const std::type_info& type);

  EventPools* _takesFrom = nullptr;
};

template <class E, class... Args>
void IEventManager::SendPooled(EventPools& pools, Instance instance, Args&&... args) {
  EventPools::Pool* pool = pools.PoolOf<E>();
  if (!pool) ThrowNotRegistered(typeid(E));
  std::unique_ptr<IEvent> event(EventPools::Take(*pool));
  IEvent& untyped = *event;
  E& typed = static_cast<E&>(untyped);
  Fill(typed, std::forward<Args>(args)...);
  // Called on the final class where it can be named there, so that the call is direct.
  if constexpr (!IEvent::kOwnApply<E>) {
  } else if constexpr (requires { typed.Apply(); }) {
    typed.Apply();
  } else {
    untyped.Apply();
  }
  Notify(untyped, instance);
  if constexpr (!IEvent::kOwnReturnToPool<E>) {
  } else if constexpr (requires { typed.OnReturnToPool(); }) {
    typed.OnReturnToPool();
  } else {
    untyped.OnReturnToPool();
  }
  EventPools::Put(*pool, event);
}

class EventManager : public IEventManager {
 public:
  explicit EventManager(EventPools& eventPools);

  /// Resets the pools and forgets the global handlers. Those of instances stay with their subscriptions.
  void Cleanup() override;

 protected:
  Subscription AddHandler(const std::type_info& type, std::shared_ptr<HandlerSlot> handler, Instance instance) override;
  std::unique_ptr<IEvent> Take(const std::type_info& type, DefaultFactory makeDefault) final;
  void Deliver(std::unique_ptr<IEvent>& event, Instance instance) override;
  void Notify(const IEvent& event, Instance instance) override;

 private:
  class Handlers;

  EventPools& _eventPools;
  /// Subscriptions watch this, since they may outlive the bus.
  std::shared_ptr<Handlers> _handlers;
};

}  // namespace qf::cranwork
