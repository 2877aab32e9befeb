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
    return pool ? Take(*pool) : nullptr;
  }

  /// As the above, for a type named where it is taken, which looks nothing up in steady traffic: each thread
  /// remembers the pool of `E` that it last took from.
  template <class E>
  [[nodiscard]] std::unique_ptr<IEvent> GetEventFromPool() {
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
    return Take(*last.pool);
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
    pool->idle.push_back(std::move(event));
    return true;
  }

  /// Replaces every pool's idle events by new ones.
  void ResetPools();

 private:
  using Blueprint = std::function<std::unique_ptr<IEvent>()>;

  struct Pool {
    Blueprint blueprint;
    std::vector<std::unique_ptr<IEvent>> idle;
  };

  static std::unique_ptr<IEvent> Take(Pool& pool) {
    if (pool.idle.empty()) return pool.blueprint();
    auto event = std::move(pool.idle.back());
    pool.idle.pop_back();
    return event;
  }

  void AddBlueprint(const std::type_info& type, Blueprint blueprint);
  void Refill(Pool& pool) const;

  int _poolSize;
  /// A pool, once made, stays where it is for as long as these pools last.
  TypeTable<Pool> _pools;
  std::uint64_t _id = NewEventOwnerId();
};

}  // namespace qf::cranwork
