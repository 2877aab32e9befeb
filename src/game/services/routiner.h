#pragma once

#include <functional>

#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/scene/routine.h"

namespace qf::game {

/// Does something later on behalf of the scene: when the scene ends, what is waiting is dropped uncalled.
/// An action may be empty. One whose object can end before the scene goes through that object's `Lifetime::Guard`.
class Routiner final : public Injectable, public IDisposable {
 public:
  using Action = std::function<void()>;

  using Injectable::Injectable;

  /// The current scene's, for a service that outlives scenes.
  [[nodiscard]] static Routiner& Of(const Application& app);

  /// The first step runs inside the call. Stop it through the handle.
  RoutineHandle DoRoutine(Routine routine);

  /// A count of 0 or less calls at once.
  RoutineHandle WaitFrames(int count, Action action) { return DoRoutine(After(Frames(count), std::move(action))); }
  RoutineHandle WaitOneFrame(Action action) { return WaitFrames(1, std::move(action)); }
  RoutineHandle WaitUntil(std::function<bool()> condition, Action action) {
    return DoRoutine(After(Until(std::move(condition)), std::move(action)));
  }
  /// Game time.
  RoutineHandle WaitForSeconds(Action action, float seconds) {
    return DoRoutine(After(Seconds(seconds), std::move(action)));
  }

  /// Tells the setter the whole seconds left, now and after each real second, and calls the action together with the
  /// 0. Going `forward`, it counts up until it is stopped.
  RoutineHandle DoCountdownTimer(float seconds, Action action, std::function<void(int)> setter, bool forward = false);

  void Dispose() override { m_lifetime.End(); }

 private:
  Lifetime m_lifetime;
};

}  // namespace qf::game
