#pragma once

#include "cranwork/economy/modifier.h"
#include "cranwork/runtime/runtime_events.h"

// Each is sent for its modifier.
namespace qf::cranwork {

struct ModifierEvent : EntityEvent {
  [[nodiscard]] std::shared_ptr<IModifier> modifier() const { return entityAs<IModifier>(); }
};

struct ModifierRegisteredEvent final : ModifierEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<ModifierRegisteredEvent>; }
};

struct ModifierUnregisteredEvent final : ModifierEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<ModifierUnregisteredEvent>; }
};

/// A modifier's level has changed; or, with both indexes 0, whether it applies.
struct ModifierIndexChangedEvent : ModifierEvent {
  int previousIndex = 0;
  int newIndex = 0;

  void Initialize(std::shared_ptr<IModifier> subject, int previous = 0, int next = 0) {
    entity = std::move(subject);
    previousIndex = previous;
    newIndex = next;
  }

  EventTypes dispatchAs() const override { return kDispatchAs<ModifierIndexChangedEvent>; }
  void OnReturnToPool() override { Initialize(nullptr); }
};

}  // namespace qf::cranwork
