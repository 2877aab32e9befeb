/*
 * Starts routines under the scene's lifetime and supplies the countdown coroutine, which gets the
 * application's clock and runs through `DoRoutine` like any other.
 */
#include "game/services/routiner.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "engine/application.h"
#include "engine/scene/scenes.h"

namespace qf::game {
namespace {

Routine Countdown(const FrameTime& time, float seconds, Routiner::Action action, std::function<void(int)> setter,
                  bool forward) {
  const auto now = [&time] { return static_cast<float>(time.realTime()); };
  const double valueToAdd = forward ? 1 : -1;
  // Rounds down, so 3.7 starts at 3. A negative or non-finite length gives a negative count, which
  // skips the setter and goes straight to the action.
  int count = std::isfinite(seconds) ? ClampCast<int>(std::floor(seconds)) : -1;
  while (count >= 0) {
    setter(count);
    const float start = now();
    if (count > 0) {
      do {
        co_await NextFrame();
      } while (now() < start + 1);
    }
    // A long frame takes off all the whole seconds it lasted: 2.6 s after a 5 the count is 3. A 0
    // does not wait, and the minimum of 1 then takes it to -1, which ends the loop.
    count = ClampCast<int>(count + valueToAdd * std::max(std::trunc(now() - start), 1.0f));
  }
  if (action) action();
}

}  // namespace

Routiner& Routiner::Of(const Application& app) { return app.scenes().container().Resolve<Routiner>(); }

RoutineHandle Routiner::DoRoutine(Routine routine) { return app().routines().Start(m_lifetime, std::move(routine)); }

RoutineHandle Routiner::DoCountdownTimer(float seconds, Action action, std::function<void(int)> setter, bool forward) {
  return DoRoutine(Countdown(app().time(), seconds, std::move(action), std::move(setter), forward));
}

}  // namespace qf::game
