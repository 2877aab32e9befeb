#pragma once

#include <memory>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/event.h"
#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class ISavedData;
class IStaticData;

/// The base of the notifications about one entity.
struct EntityEvent : IEvent {
  std::shared_ptr<IEntityController> entity;

  void Initialize(std::shared_ptr<IEntityController> subject) { entity = std::move(subject); }
  void OnReturnToPool() override { entity = nullptr; }

  /// None when the entity is not a `T`.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> entityAs() const {
    return std::dynamic_pointer_cast<T>(entity);
  }
};

struct EntityAddedEvent final : EntityEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<EntityAddedEvent>; }
};

struct EntityRemovedEvent final : EntityEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<EntityRemovedEvent>; }
};

struct StaticDataAddedEvent final : IEvent {
  std::vector<std::shared_ptr<IStaticData>> data;

  EventTypes dispatchAs() const override { return kDispatchAs<StaticDataAddedEvent>; }
  void OnReturnToPool() override { data.clear(); }
};

struct SerializationEvent : IEvent {
  /// The records that are waiting to be written.
  std::vector<std::shared_ptr<ISavedData>> savedDatas;

  void Initialize(std::vector<std::shared_ptr<ISavedData>> dirty) { savedDatas = std::move(dirty); }
  void OnReturnToPool() override { savedDatas.clear(); }
};

struct PreSerializationEvent final : SerializationEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PreSerializationEvent>; }
};

struct PostSerializationEvent final : SerializationEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PostSerializationEvent>; }
};

struct OfflineEvent : IEvent {
  /// Negative when the date has been set back.
  Millis timeOffline = 0;
  /// The catch-up leaves this at 0.
  Millis offlineTimestamp = 0;
  /// The timers that ran out in that time.
  std::vector<TimerListenerHandle> timerListeners;

  void Initialize(Millis time, const std::vector<TimerListenerHandle>& expired) {
    timeOffline = time;
    timerListeners = expired;
  }

  void OnReturnToPool() override {
    timeOffline = offlineTimestamp = 0;
    timerListeners.clear();
  }
};

/// The catch-up is about to move the clock.
struct OfflineProgressEvent final : OfflineEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<OfflineProgressEvent>; }
};

/// The clock has reached the present.
struct OfflineProgressEndEvent final : OfflineEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<OfflineProgressEndEvent>; }
};

/// A content and its stage have been started.
struct CranworkInitializedEvent final : IEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<CranworkInitializedEvent>; }
};

}  // namespace qf::cranwork
