/*
 * Runs coroutines across frames. Start wraps a routine in a shared state and takes its first step
 * at once; each wait then stores itself there through Suspend, and the two step calls resume the
 * innermost coroutine once IsReady agrees. Stopping or finishing only sets a flag, and the
 * coroutine's memory stays until Sweep.
 */
#include "engine/scene/routine.h"

#include <algorithm>

#include "base/error.h"
#include "engine/scene/frame_time.h"

namespace qf {
namespace detail {

struct RoutineState {
  const FrameTime& time;
  Watch owner;
  Routine outermost;
  std::coroutine_handle<> innermost;
  Wait wait{};
  std::int64_t waitingSinceFrame = 0;
  bool ended = false;

  [[nodiscard]] bool live() const { return !ended && owner.alive(); }

  /// The reading of whatever the wait counts.
  [[nodiscard]] double Now() const {
    switch (wait.kind) {
      case Wait::Kind::GameSeconds: return time.gameTime();
      case Wait::Kind::RealSeconds: return time.realTime();
      default: return static_cast<double>(time.frameCount());
    }
  }

  [[nodiscard]] bool IsReady(bool endOfFrame) const {
    // The end-of-frame pass serves EndOfFrame waits alone, and the ordinary pass all others.
    if (endOfFrame || wait.kind == Wait::Kind::EndOfFrame) return endOfFrame && wait.kind == Wait::Kind::EndOfFrame;
    // Seconds(0) therefore still lasts until the next frame.
    if (time.frameCount() == waitingSinceFrame) return false;
    return wait.kind == Wait::Kind::Condition ? wait.condition() : Now() >= wait.amount;
  }
};

void Suspend(RoutineState& state, std::coroutine_handle<> at, Wait wait) {
  state.innermost = at;
  state.wait = std::move(wait);
  // Turns a duration into a deadline: Frames(2) begun in frame 10 becomes 12. The wait must be
  // stored first, because its kind decides which clock Now reads.
  state.wait.amount += state.Now();
  state.waitingSinceFrame = state.time.frameCount();
}

bool IsOver(const Wait& wait) {
  return wait.kind == Wait::Kind::Condition ? wait.condition() : wait.kind == Wait::Kind::Frames && wait.amount <= 0;
}

}  // namespace detail

Routine After(Wait wait, std::function<void()> action) {
  co_await std::move(wait);
  if (action) action();
}

Routine Run(std::function<Routine()> body) { co_await body(); }

void RoutineHandle::Stop() {
  if (const auto state = m_state.lock()) state->ended = true;
}

bool RoutineHandle::isDone() const {
  const auto state = m_state.lock();
  return !state || !state->live();
}

RoutineHandle Routines::Start(const Lifetime& owner, Routine routine) {
  // Read before the move below, which leaves the routine without its handle.
  const Routine::Coroutine coroutine = routine.m_coroutine;
  const auto state = std::make_shared<detail::RoutineState>(
      detail::RoutineState{m_time, owner.watch(), std::move(routine), coroutine});
  // Must precede the first resume, since a wait reaches its state through this pointer.
  coroutine.promise().state = state.get();
  m_running.push_back(state);
  Resume(*state);

  RoutineHandle handle;
  handle.m_state = state;
  return handle;
}

void Routines::Step() { ResumeThoseReady(false); }
void Routines::StepEndOfFrame() { ResumeThoseReady(true); }

void Routines::Sweep() {
  if (std::ranges::all_of(m_running, &detail::RoutineState::live)) return;
  // Freed only once the list is whole again: a routine's locals may start another as they go.
  for (const auto previous = std::exchange(m_running, {}); const auto& state : previous) {
    if (state->live()) m_running.push_back(state);
  }
}

void Routines::ResumeThoseReady(bool endOfFrame) {
  // The count is fixed beforehand: routines started during the pass have already had their first
  // step. Indexing withstands the list growing meanwhile.
  for (std::size_t i = 0, count = m_running.size(); i < count; ++i) {
    detail::RoutineState& state = *m_running[i];
    if (!state.live()) continue;
    const bool survived = RunContained([&] {
      // Testing a condition can stop the routine or end its owner, hence the second look at
      // live().
      if (state.IsReady(endOfFrame) && state.live()) Resume(state);
    });
    if (!survived) state.ended = true;
  }
}

void Routines::Resume(detail::RoutineState& state) {
  // Returns at the next wait or when the outermost routine is done; a finished callee passes
  // straight on to its caller within this call.
  state.innermost.resume();
  const Routine::Coroutine outermost = state.outermost.m_coroutine;
  if (!outermost.done()) return;
  state.ended = true;
  if (const auto exception = outermost.promise().exception) LogException(exception);
}

}  // namespace qf
