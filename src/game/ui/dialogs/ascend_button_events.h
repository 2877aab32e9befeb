#pragma once

#include "cranwork/runtime/event.h"

namespace qf::game {

struct AscendButtonEvent : cranwork::IEvent {
  cranwork::EventTypes dispatchAs() const override { return {}; }
};

/// Sent in the frame after the stage's ascend button has appeared.
struct AscendButtonDispatchEvent final : AscendButtonEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<AscendButtonDispatchEvent>; }
};

}  // namespace qf::game
