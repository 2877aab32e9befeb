#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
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

/// Why a player event's change cannot be made now, as its `Check` answers.
enum class Refusal : std::uint8_t {
  /// Its entity is missing, or in a state that does not allow it.
  NotNow,
  /// It costs more than is held.
  CannotAfford,
  /// The sender asked for what can never be made, such as no units; `Check` has reported it.
  Invalid,
};

/// `Check`'s answer, and a send's: nothing when the change can be made, or has been.
using Refused = std::optional<Refusal>;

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
  friend class EventManager;

  /// Whether the change can be made now, asked by the bus before `Apply` and by anyone through
  /// `IEventManager::Check`. A refused event is neither applied nor heard. It changes nothing; a sender's fault is
  /// reported here, once, and answered `Refusal::Invalid`.
  [[nodiscard]] virtual Refused Check() const { return {}; }
  /// The change of player state, which the bus makes before any handler runs. A notification has none;
  /// a player event that extends a notification overrides this directly.
  virtual void Apply() {}

 private:
  /// Where a bus last found what it keeps for this object's class, and its pool, so that steady traffic looks
  /// nothing up. Each object keeps its own: a copy, which may be of a base, starts without.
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
  };

  mutable Found _found;
};

/// An event that changes the player's state.
class IPlayerStateEvent : public IEvent {
 protected:
  void Apply() override = 0;
};

}  // namespace qf::cranwork
