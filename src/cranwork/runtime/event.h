#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <typeinfo>

namespace qf::cranwork {

using EventTypes = std::span<const std::type_info* const>;

/// The answer of `dispatchAs`: the event's own class, then the bases whose handlers also receive it.
template <class Self, class... Bases>
requires(std::derived_from<Self, Bases>&&...) inline constexpr std::array<const std::type_info*,
                                                                          1 + sizeof...(Bases)> kDispatchAs{
    &typeid(Self), &typeid(Bases)...};

/// A number for each bus and each set of pools, never given twice in a process, by which an event knows that what it
/// found of its class belongs to the one that is handling it.
[[nodiscard]] std::uint64_t NewEventOwnerId();

/// What travels over the bus. Events are pooled, so a handler must not keep one. `dispatchAs` answers the same for
/// every object of a class.
///
///     struct StageInitializedEvent final : StageEvent {
///       bool wasNew = false;
///
///       EventTypes dispatchAs() const override { return kDispatchAs<StageInitializedEvent>; }
///       void OnReturnToPool() override { *this = {}; }
///     };
class IEvent {
 public:
  IEvent() = default;
  IEvent(const IEvent&) = default;
  IEvent& operator=(const IEvent&) = default;
  virtual ~IEvent() = default;

  [[nodiscard]] virtual EventTypes dispatchAs() const = 0;
  /// Lets go of arguments and results.
  virtual void OnReturnToPool() {}

 protected:
  friend class IEventManager;
  friend class EventManager;

  /// The change of player state, which the bus makes before any handler runs. A notification has none;
  /// a player event that extends a notification overrides this directly.
  virtual void Apply() {}

 private:
  friend class IEventManager;
  friend class EventPools;

  /// Whether `Self` has an `Apply` or an `OnReturnToPool` of its own, or of a base below this one. One that is
  /// declared where this class cannot name it counts as its own, as does an ambiguous one.
  template <class Self>
  static constexpr bool kOwnApply = !requires {
    { &Self::Apply } -> std::same_as<void (IEvent::*)()>;
  };
  template <class Self>
  static constexpr bool kOwnReturnToPool = !requires {
    { &Self::OnReturnToPool } -> std::same_as<void (IEvent::*)()>;
  };

  /// Marks a new event of the class `Self` itself so that the bus and the pools skip the steps that the class leaves
  /// empty. An event that was not marked, or a copy, has every step called.
  template <class Self>
  static void NoteSteps(Self& event) {
    event._found.apply = kOwnApply<Self>;
    event._found.returnToPool = kOwnReturnToPool<Self>;
  }

  /// Where a bus and a set of pools last found what they keep for this object's class, so that steady traffic looks
  /// nothing up, and which steps the class leaves empty. Each object keeps its own: a copy, which may be of a base,
  /// starts without.
  struct Found {
    Found() = default;
    Found(const Found& /*other*/) {}
    // Keeps its own, which is as right for an object assigned to itself as for any other.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    Found& operator=(const Found& /*other*/) { return *this; }
    ~Found() = default;

    std::uint64_t routeOwner = 0;
    const void* route = nullptr;
    std::uint64_t poolOwner = 0;
    void* pool = nullptr;
    bool apply = true;
    bool returnToPool = true;
  };

  mutable Found _found;
};

/// An event that changes the player's state.
class IPlayerStateEvent : public IEvent {
 protected:
  void Apply() override = 0;
};

}  // namespace qf::cranwork
