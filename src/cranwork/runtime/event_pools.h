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
    AddBlueprint(typeid(E),
                 [&services...]() -> std::unique_ptr<IEvent> { return std::make_unique<Made>(services...); });
  }

  /// Registers several types that are built from the same services, or from none.
  template <class... Events, class... Services>
  void AddEventsToPool(Services&... services) {
    (AddEventToPool<Events>(services...), ...);
  }

  /// The number of registered types.
  [[nodiscard]] std::size_t size() const { return _pools.size(); }

  /// Replaces every pool's idle events by new ones.
  void ResetPools();

  /// The idle events of one registered type, which only these pools reach into. The last one back is kept apart,
  /// since steady traffic takes out and returns that one alone.
  class Pool {
    friend class EventPools;
    using Blueprint = std::function<std::unique_ptr<IEvent>()>;

    Blueprint _blueprint;
    std::unique_ptr<IEvent> _last;
    std::vector<std::unique_ptr<IEvent>> _idle;
  };

  /// The pool of a type; none for one that is not registered. Each thread remembers the pool of `E` that it last
  /// took from.
  template <class E>
  [[nodiscard]] Pool* PoolOf() {
    struct Last {
      std::uint64_t owner = 0;
      Pool* pool = nullptr;
    };
    constinit thread_local Last last;
    if (last.owner != _id) [[unlikely]] {
      Pool* found = PoolOf(typeid(E));
      if (!found) return nullptr;
      last = {_id, found};
    }
    return last.pool;
  }
  [[nodiscard]] Pool* PoolOf(const std::type_info& type) const { return _pools.Find(type); }

  /// A number that no other set of pools has, by which a pool found once can be known for one of these.
  [[nodiscard]] std::uint64_t ownerId() const { return _id; }

  /// An idle event, built when none is, which the caller then owns: a sender may keep it in a register while it
  /// dispatches it. The last event back is the first out: once reset, one idle event of a type is as good as
  /// another, and the one just used is warm.
  [[nodiscard]] static IEvent* Take(Pool& pool) {
    if (pool._last) [[likely]]
      return pool._last.release();
    if (pool._idle.empty()) return pool._blueprint().release();
    IEvent* event = pool._idle.back().release();
    pool._idle.pop_back();
    return event;
  }

  /// Takes back an event of the pool's own class once it has been reset.
  static void Put(Pool& pool, std::unique_ptr<IEvent>& event) {
    if (pool._last) pool._idle.push_back(std::move(pool._last));
    pool._last = std::move(event);
  }

 private:
  void AddBlueprint(const std::type_info& type, Pool::Blueprint blueprint);
  void Refill(Pool& pool) const;

  int _poolSize;
  /// A pool, once made, stays where it is for as long as these pools last.
  TypeTable<Pool> _pools;
  std::uint64_t _id = NewEventOwnerId();
};

}  // namespace qf::cranwork
