#include "cranwork/runtime/event_manager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "base/type_name.h"
#include "cranwork/runtime/event_pools.h"
#include "cranwork/runtime/type_table.h"

namespace qf::cranwork {

/// The handler lists. While an event is being delivered, an ended handler is only marked, so that no list shrinks
/// and no handler is destroyed under a call; the outermost delivery sweeps them up.
class EventManager::Handlers {
 public:
  using Slot = HandlerSlot;

  std::weak_ptr<Slot> Add(const std::type_info& type, std::shared_ptr<Slot> slot, const void* instance) {
    slot->type = &type;
    slot->instance = instance;
    Channel& channel = _channels[type];
    List& list = instance ? channel.instanced[instance] : channel.global;
    return list.emplace_back(std::move(slot));
  }

  void End(std::shared_ptr<Slot> slot) {
    if (!slot->live()) return;
    slot->call = &Slot::EndedCall;
    _ended.push_back(std::move(slot));
    if (_deliveries == 0) Sweep();
  }

  void EndGlobal() {
    List slots;
    _channels.ForEach(
        [&](Channel& channel) { slots.insert(slots.end(), channel.global.begin(), channel.global.end()); });
    for (auto& slot : slots) End(std::move(slot));
  }

  [[gnu::always_inline]] void Deliver(const IEvent& event, const void* instance) {
    const Route& route = RouteOf(event);
    // Nothing between the two counts throws: each handler runs contained.
    ++_deliveries;
    if (route.only) [[likely]] {
      Call(route.only->global, event);
    } else {
      for (const Channel* channel : route.channels) Call(channel->global, event);
    }
    if (instance) CallInstanced(route, event, instance);
    if (--_deliveries == 0 && !_ended.empty()) [[unlikely]]
      Sweep();
  }

 private:
  using List = std::vector<std::shared_ptr<Slot>>;

  struct Channel {
    List global;
    std::unordered_map<const void*, List> instanced;
  };

  /// The channels of a class's dispatch types, in their order. Channels, once made, stay where they are.
  struct Route {
    std::vector<const Channel*> channels;
    /// The channel of a class that is dispatched under one type alone, as most are, itself or a base.
    const Channel* only = nullptr;
    bool made = false;
  };

  [[gnu::always_inline]] static void Call(const List& list, const IEvent& event) {
    for (std::size_t i = 0, count = list.size(); i < count; ++i) {
      Slot& slot = *list[i];
      RunContained([&] { slot.call(slot, event); });
    }
  }

  // The rarer paths stay out of line, so that a common delivery keeps few registers.
  [[gnu::noinline]] static void CallInstanced(const Route& route, const IEvent& event, const void* instance) noexcept {
    for (const Channel* channel : route.channels) {
      const auto found = channel->instanced.find(instance);
      if (found != channel->instanced.end()) Call(found->second, event);
    }
  }

  [[gnu::noinline]] void Sweep() {
    // The handlers are destroyed last, with `ended`: what they captured may end further subscriptions.
    const List ended = std::exchange(_ended, {});
    for (const auto& slot : ended) {
      Channel& channel = _channels[*slot->type];
      List& list = slot->instance ? channel.instanced[slot->instance] : channel.global;
      std::erase(list, slot);
      if (list.empty()) channel.instanced.erase(slot->instance);
    }
  }

  [[gnu::always_inline]] const Route& RouteOf(const IEvent& event) {
    const IEvent::Found& found = event._found;
    if (found.routeOwner == _id) [[likely]]
      return *static_cast<const Route*>(found.route);
    return FindRoute(event);
  }

  [[gnu::noinline]] const Route& FindRoute(const IEvent& event) {
    IEvent::Found& found = event._found;
    Route& route = _routes[typeid(event)];
    if (!std::exchange(route.made, true)) {
      for (const std::type_info* type : event.dispatchAs()) route.channels.push_back(&_channels[*type]);
      if (route.channels.size() == 1) route.only = route.channels[0];
    }
    found.routeOwner = _id;
    found.route = &route;
    return route;
  }

  TypeTable<Channel> _channels;
  TypeTable<Route> _routes;
  std::uint64_t _id = NewEventOwnerId();
  List _ended;
  int _deliveries = 0;
};

void IEventManager::HandlerSlot::EndedCall(HandlerSlot& /*self*/, const IEvent& /*event*/) {}

EventManager::EventManager(EventPools& eventPools) : _eventPools(eventPools), _handlers(std::make_shared<Handlers>()) {}

void EventManager::Cleanup() {
  _eventPools.ResetPools();
  _handlers->EndGlobal();
}

Subscription EventManager::AddHandler(const std::type_info& type, std::shared_ptr<HandlerSlot> handler,
                                      Instance instance) {
  return Subscription([weakHandlers = std::weak_ptr(_handlers),
                       weakSlot = _handlers->Add(type, std::move(handler), instance.address())] {
    const auto handlers = weakHandlers.lock();
    if (auto slot = weakSlot.lock(); handlers && slot) handlers->End(std::move(slot));
  });
}

void EventManager::Notify(const IEvent& event, Instance instance) { _handlers->Deliver(event, instance.address()); }

void EventManager::PoolOwnClass(std::unique_ptr<IEvent>& event) {
  const IEvent& returned = *event;
  IEvent::Found& found = returned._found;
  const std::uint64_t owner = _eventPools.ownerId();
  auto* pool =
      found.poolOwner == owner ? static_cast<EventPools::Pool*>(found.pool) : _eventPools.PoolOf(typeid(returned));
  if (!pool) return;
  found.poolOwner = owner;
  found.pool = pool;
  EventPools::Put(*pool, event);
}

void EventManager::ThrowNotRegistered(const std::type_info& type) {
  throw Error("The event type " + TypeName(type) + " has no pool");
}

}  // namespace qf::cranwork
