/*
 * Carries news of a collector or generator from the code that sends it to its handlers. A base
 * struct for each sort of news holds the values and the `Initialize` that fills them, while the
 * final types add only the list of types under which they are dispatched. Events are pooled, so
 * `OnReturnToPool` runs `Initialize` again with empty values. The unit target event stands apart:
 * it builds on the modifier events and is heard as one of them.
 */
#pragma once

#include "cranwork/economy/collector.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/modifier_events.h"

// What collectors and generators announce. Each is sent for its entity, and a handler of a `BaseCollector` event
// hears of both kinds.
namespace qf::cranwork {

struct BaseCollectorEvent : EntityEvent {
  // The casts start from the one `entity` pointer in the base event, so these getters have nothing
  // of their own to reset.
  [[nodiscard]] std::shared_ptr<BaseCollectorEntity> baseCollectorEntity() const {
    return entityAs<BaseCollectorEntity>();
  }
  /// None when it is about the other kind.
  [[nodiscard]] std::shared_ptr<CollectorEntity> collectorEntity() const { return entityAs<CollectorEntity>(); }
  [[nodiscard]] std::shared_ptr<GeneratorEntity> generatorEntity() const { return entityAs<GeneratorEntity>(); }
};

struct BaseCollectorInitializedEvent : BaseCollectorEvent {
  GeneratorStateType currentState{};

  void Initialize(std::shared_ptr<BaseCollectorEntity> subject, GeneratorStateType state) {
    // The event shares ownership of its entity from here until it returns to the pool.
    entity = std::move(subject);
    currentState = state;
  }

  // Passing null drops that ownership; otherwise an idle event in the pool would keep its entity
  // alive, and could show it to the next user.
  void OnReturnToPool() override { Initialize(nullptr, {}); }
};

struct BaseCollectorStateChangedEvent : BaseCollectorEvent {
  GeneratorStateType previousState{};
  GeneratorStateType currentState{};

  void Initialize(std::shared_ptr<BaseCollectorEntity> subject, GeneratorStateType previous, GeneratorStateType next) {
    entity = std::move(subject);
    // Both states travel with the event, because by the time a handler runs the entity itself may
    // only show the newer one.
    previousState = previous;
    currentState = next;
  }

  void OnReturnToPool() override { Initialize(nullptr, {}, {}); }
};

struct BaseCollectorPayoutChangedEvent : BaseCollectorEvent {
  double previousPayout = 0;
  double currentPayout = 0;

  void Initialize(std::shared_ptr<BaseCollectorEntity> subject, double previous, double current) {
    entity = std::move(subject);
    previousPayout = previous;
    currentPayout = current;
  }

  void OnReturnToPool() override { Initialize(nullptr, 0, 0); }
};

/// The speeds are the durations of a cycle, in milliseconds.
struct BaseCollectorSpeedChangedEvent : BaseCollectorEvent {
  // A smaller number means a faster entity: going from 10000 to 5000 doubles the speed.
  double previousSpeed = 0;
  double currentSpeed = 0;

  void Initialize(std::shared_ptr<BaseCollectorEntity> subject, Millis previous, Millis current) {
    entity = std::move(subject);
    previousSpeed = static_cast<double>(previous);
    currentSpeed = static_cast<double>(current);
  }

  void OnReturnToPool() override { Initialize(nullptr, 0, 0); }
};

struct CollectorInitializedEvent final : BaseCollectorInitializedEvent {
  // The base is listed beside the concrete type, and that is what lets its handlers hear of
  // collectors and generators alike. A new final type has to list both as well.
  EventTypes dispatchAs() const override {
    return kDispatchAs<CollectorInitializedEvent, BaseCollectorInitializedEvent>;
  }
};

struct CollectorStateChangedEvent final : BaseCollectorStateChangedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<CollectorStateChangedEvent, BaseCollectorStateChangedEvent>;
  }
};

struct CollectorPayoutChangedEvent final : BaseCollectorPayoutChangedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<CollectorPayoutChangedEvent, BaseCollectorPayoutChangedEvent>;
  }
};

struct CollectorSpeedChangedEvent final : BaseCollectorSpeedChangedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<CollectorSpeedChangedEvent, BaseCollectorSpeedChangedEvent>;
  }
};

struct GeneratorInitializedEvent final : BaseCollectorInitializedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<GeneratorInitializedEvent, BaseCollectorInitializedEvent>;
  }
};

struct GeneratorStateChangedEvent final : BaseCollectorStateChangedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<GeneratorStateChangedEvent, BaseCollectorStateChangedEvent>;
  }
};

struct GeneratorPayoutChangedEvent final : BaseCollectorPayoutChangedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<GeneratorPayoutChangedEvent, BaseCollectorPayoutChangedEvent>;
  }
};

struct GeneratorSpeedChangedEvent final : BaseCollectorSpeedChangedEvent {
  EventTypes dispatchAs() const override {
    return kDispatchAs<GeneratorSpeedChangedEvent, BaseCollectorSpeedChangedEvent>;
  }
};

/// The indexes are the numbers of unit targets reached before and after.
struct GeneratorUnitTargetHitEvent final : ModifierIndexChangedEvent {
  [[nodiscard]] std::shared_ptr<GeneratorEntity> generatorEntity() const { return entityAs<GeneratorEntity>(); }

  // Dispatched as an index change too, so code that follows modifier levels needs no special case
  // for generators. `Initialize` and the reset are inherited; reaching the third and fourth
  // targets at once is a previous index of 2 and a new one of 4.
  EventTypes dispatchAs() const override { return kDispatchAs<GeneratorUnitTargetHitEvent, ModifierIndexChangedEvent>; }
};

}  // namespace qf::cranwork
