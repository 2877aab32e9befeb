#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cranwork/runtime/event.h"
#include "cranwork/runtime/type_table.h"

namespace qf::cranwork {

/// A factory and a stock of idle events for each event type, so that steady traffic allocates nothing.
class EventPools {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 2;

  explicit EventPools(int poolSize = DEFAULT_POOL_SIZE) : _poolSize(poolSize) {}

  /// Registers `E`, built as a `Made` from the given services, which must outlive the pools' use.
  /// Registering a type again replaces its factory and its idle events.
  template <class E, std::derived_from<E> Made = E, class... Services>
  void AddEventToPool(Services&... services) {
    AddBlueprint(typeid(E), [&services...]() -> std::unique_ptr<IEvent> {
      auto event = std::make_unique<Made>(services...);
      IEvent::NoteSteps(*event);
      return event;
    });
  }

  /// Registers several types that are built from the same services, or from none.
  template <class... Events, class... Services>
  void AddEventsToPool(Services&... services) {
    (AddEventToPool<Events>(services...), ...);
  }

  /// The number of registered types.
  [[nodiscard]] std::size_t size() const { return _pools.size(); }

  /// None for a type that is not registered. The last event back is the first out: once reset, one idle event of a
  /// type is as good as another, and the one just used is warm.
  [[nodiscard]] std::unique_ptr<IEvent> GetEventFromPool(const std::type_info& type) {
    Pool* pool = _pools.Find(type);
    return std::unique_ptr<IEvent>(pool ? Take(*pool) : nullptr);
  }

  /// As the above, for a type named where it is taken, which looks nothing up in steady traffic.
  template <class E>
  [[nodiscard]] std::unique_ptr<IEvent> GetEventFromPool() {
    Pool* pool = PoolOf<E>();
    return std::unique_ptr<IEvent>(pool ? Take(*pool) : nullptr);
  }

  /// Resets the event and takes it, if its own class has a pool. Otherwise it stays with the caller.
  bool ReturnEventToPool(std::unique_ptr<IEvent>& event) {
    IEvent& returned = *event;
    if (returned._found.returnToPool) returned.OnReturnToPool();
    IEvent::Found& found = returned._found;
    Pool* pool = found.poolOwner == _id ? static_cast<Pool*>(found.pool) : _pools.Find(typeid(returned));
    if (!pool) return false;
    found.poolOwner = _id;
    found.pool = pool;
    Put(*pool, event);
    return true;
  }

  /// Replaces every pool's idle events by new ones.
  void ResetPools();

 private:
  /// Takes from and returns to the pool of a final class without a look-up at either end.
  friend class IEventManager;

  using Blueprint = std::function<std::unique_ptr<IEvent>()>;

  /// The idle events. The last one back is kept apart, since steady traffic takes out and returns that one alone.
  struct Pool {
    Blueprint blueprint;
    std::unique_ptr<IEvent> last;
    std::vector<std::unique_ptr<IEvent>> idle;
  };

  /// None for a type that is not registered. Each thread remembers the pool of `E` that it last took from.
  template <class E>
  [[nodiscard]] Pool* PoolOf() {
    struct Last {
      std::uint64_t owner = 0;
      Pool* pool = nullptr;
    };
    constinit thread_local Last last;
    if (last.owner != _id) [[unlikely]] {
      Pool* found = _pools.Find(typeid(E));
      if (!found) return nullptr;
      last = {_id, found};
    }
    return last.pool;
  }

  /// An idle event, built when none is, which the caller then owns: a sender may keep it in a register while it
  /// dispatches it.
  [[nodiscard]] static IEvent* Take(Pool& pool) {
    if (pool.last) [[likely]]
      return pool.last.release();
    if (pool.idle.empty()) return pool.blueprint().release();
    IEvent* event = pool.idle.back().release();
    pool.idle.pop_back();
    return event;
  }

  /// Takes an event that has been reset.
  static void Put(Pool& pool, std::unique_ptr<IEvent>& event) {
    if (pool.last) pool.idle.push_back(std::move(pool.last));
    pool.last = std::move(event);
  }

  void AddBlueprint(const std::type_info& type, Blueprint blueprint);
  void Refill(Pool& pool) const;

  int _poolSize;
  /// A pool, once made, stays where it is for as long as these pools last.
  TypeTable<Pool> _pools;
  std::uint64_t _id = NewEventOwnerId();
};

}  // namespace qf::cranwork
