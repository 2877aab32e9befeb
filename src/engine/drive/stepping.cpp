#include "engine/drive/stepping.h"

#include "base/numeric.h"
#include "engine/application.h"
#include "engine/device/workers.h"
#include "engine/net/http_client.h"

namespace qf {
namespace {

// Long enough for a busy machine. After it a silent server is left to the game's own time-outs.
constexpr Millis kNetworkPatience = 3 * kSecond;
constexpr Millis kWorkerPatience = kMinute;

}  // namespace

int FramesIn(double seconds) { return ClampCast<int>(std::round(seconds * kFramesPerSecond)); }

void FinishBackgroundWork(Application& app) {
  if (app.http().busy()) app.http().Wait(kNetworkPatience);
  if (app.workers().busy()) app.workers().Wait(kWorkerPatience);
}

void StepFrame(Application& app, SteppedClock& clock) {
  FinishBackgroundWork(app);
  clock.Advance(1.0 / kFramesPerSecond);
  app.Step();
}

bool StepUntil(Application& app, SteppedClock& clock, const std::function<bool()>& condition, double seconds) {
  for (int left = FramesIn(seconds); !condition(); --left) {
    if (left <= 0) return false;
    StepFrame(app, clock);
  }
  return true;
}

}  // namespace qf
