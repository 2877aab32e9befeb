#pragma once

#include "cranwork/runtime/event.h"

namespace qf::cranwork {

/// Switches the playing of story scenes on or off.
struct PlotPointSetPlaybackAvailabilityEvent final : IEvent {
  bool canPlay = false;

  void Initialize(bool allowed) { canPlay = allowed; }
  EventTypes dispatchAs() const override { return kDispatchAs<PlotPointSetPlaybackAvailabilityEvent>; }
  void OnReturnToPool() override { *this = {}; }
};

}  // namespace qf::cranwork
