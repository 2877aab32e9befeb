#pragma once

#include <memory>

#include "cranwork/runtime/event.h"

// None of these is sent for an instance.
namespace qf::cranwork {

struct PlotPointSequenceData;

/// Each of these is dispatched as itself alone, so a handler of this base hears nothing.
struct PlotPointSequenceEvent : IEvent {
  std::shared_ptr<PlotPointSequenceData> sequenceData;

  void Initialize(std::shared_ptr<PlotPointSequenceData> sequence) { sequenceData = std::move(sequence); }
  void OnReturnToPool() override { sequenceData = nullptr; }
};

struct PlotPointSequenceQueuedEvent final : PlotPointSequenceEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointSequenceQueuedEvent>; }
};

struct PlotPointSequenceStartedEvent final : PlotPointSequenceEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointSequenceStartedEvent>; }
};

/// The player is about to show another frame.
struct PlotPointSequenceProgressEvent final : PlotPointSequenceEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointSequenceProgressEvent>; }
};

struct PlotPointSequenceEndedEvent final : PlotPointSequenceEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointSequenceEndedEvent>; }
};

struct PlotPointPlaybackEvent : IEvent {
  bool canPlay = false;

  void Initialize(bool allowed) { canPlay = allowed; }
};

/// Switches the playing of story scenes on or off.
struct PlotPointSetPlaybackAvailabilityEvent final : PlotPointPlaybackEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointSetPlaybackAvailabilityEvent>; }
};

/// A player's answer to every switching, whether or not the value has changed.
struct PlotPointPlaybackAvailabilityChangedEvent final : PlotPointPlaybackEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointPlaybackAvailabilityChangedEvent>; }
};

struct PlotPointDataAddedEvent final : IEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointDataAddedEvent>; }
};

}  // namespace qf::cranwork
