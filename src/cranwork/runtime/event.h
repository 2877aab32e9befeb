#pragma once

#include <array>
#include <concepts>
#include <span>
#include <typeinfo>

namespace qf::cranwork {

using EventTypes = std::span<const std::type_info* const>;

/// The answer of `dispatchAs`: the event's own class, then the bases whose handlers also receive it.
template <class Self, class... Bases>
requires(std::derived_from<Self, Bases>&&...) inline constexpr std::array<const std::type_info*,
                                                                          1 + sizeof...(Bases)> kDispatchAs{
    &typeid(Self), &typeid(Bases)...};

/// What travels over the bus. Events are pooled, so a handler must not keep one.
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

  /// The change of player state, which the bus makes before any handler runs. A notification has none;
  /// a player event that extends a notification overrides this directly.
  virtual void Apply() {}
};

/// An event that changes the player's state.
class IPlayerStateEvent : public IEvent {
 protected:
  void Apply() override = 0;
};

}  // namespace qf::cranwork
