#pragma once

#include <functional>

#include "base/time.h"

// Running an application on a stepped clock, as fast as the machine can.
namespace qf {

class Application;

inline constexpr int kFramesPerSecond = 60;

[[nodiscard]] int FramesIn(double seconds);

/// Waits for the network and the workers, which costs real time and no game time.
void FinishBackgroundWork(Application& app);

/// One frame, after the background work.
void StepFrame(Application& app, SteppedClock& clock);

/// Answers false when the condition has not held within that many seconds' frames.
[[nodiscard]] bool StepUntil(Application& app, SteppedClock& clock, const std::function<bool()>& condition,
                             double seconds);

}  // namespace qf
