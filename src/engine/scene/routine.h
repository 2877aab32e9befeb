#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "base/lifetime.h"

namespace qf {

class FrameTime;

/// What a routine can `co_await`, besides another `Routine` and anything with `isDone()`.
struct Wait {
  enum class Kind { Frames, EndOfFrame, GameSeconds, RealSeconds, Condition };

  Kind kind;
  double amount = 0;
  std::function<bool()> condition;
};

/// A count of 0 or less does not wait.
[[nodiscard]] inline Wait Frames(int count) { return {Wait::Kind::Frames, static_cast<double>(count)}; }
[[nodiscard]] inline Wait NextFrame() { return Frames(1); }
/// After this frame's motion, late callbacks and layout.
[[nodiscard]] inline Wait EndOfFrame() { return {Wait::Kind::EndOfFrame}; }
/// Game time, and at least until the next frame.
[[nodiscard]] inline Wait Seconds(double seconds) { return {Wait::Kind::GameSeconds, seconds}; }
/// Real time, whatever the time scale, and at least until the next frame.
[[nodiscard]] inline Wait RealSeconds(double seconds) { return {Wait::Kind::RealSeconds, seconds}; }
/// Does not wait when the condition holds already; otherwise tests it once a frame.
[[nodiscard]] inline Wait Until(std::function<bool()> condition) {
  return {Wait::Kind::Condition, 0, std::move(condition)};
}

namespace detail {
struct RoutineState;
void Suspend(RoutineState& state, std::coroutine_handle<> at, Wait wait);
[[nodiscard]] bool IsOver(const Wait& wait);
}  // namespace detail

/// A coroutine stepped by the frame loop. It does nothing until it is started or awaited; its first step then runs
/// inside that call. It keeps its parameters across waits, so take them by value. An exception travels to the
/// awaiting routine, and from the outermost one to the log.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Coroutine = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr exception;

    struct ReturnToCaller : std::suspend_always {
      std::coroutine_handle<> await_suspend(Coroutine done) noexcept { return done.promise().caller; }
    };

    struct WaitAwaiter {
      Wait wait;
      [[nodiscard]] bool await_ready() const { return detail::IsOver(wait); }
      void await_suspend(Coroutine at) { detail::Suspend(*at.promise().state, at, std::move(wait)); }
      void await_resume() const {}
    };

    struct CallAwaiter : std::suspend_always {
      Coroutine callee;
      Coroutine await_suspend(Coroutine at) const {
        callee.promise().state = at.promise().state;
        callee.promise().caller = at;
        return callee;
      }
      void await_resume() const {
        if (callee.promise().exception) std::rethrow_exception(callee.promise().exception);
      }
    };

    Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
    std::suspend_always initial_suspend() { return {}; }
    ReturnToCaller final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    WaitAwaiter await_transform(Wait wait) { return {std::move(wait)}; }
    CallAwaiter await_transform(Routine&& callee) { return {{}, callee.m_coroutine}; }

    // A temporary in a co_await lives until the routine resumes, so these references hold.
    template <class Task>
    requires requires(const Task& task) { task.isDone(); }
    WaitAwaiter await_transform(const Task& task) {
      return {Until([&task] { return task.isDone(); })};
    }

    template <class Pointer>
    requires requires(const Pointer& task) { task->isDone(); }
    WaitAwaiter await_transform(const Pointer& task) {
      return {Until([task] { return task->isDone(); })};
    }
  };

  Routine(Routine&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, nullptr)) {}
  ~Routine() {
    if (m_coroutine) m_coroutine.destroy();
  }

 private:
  friend class Routines;
  explicit Routine(Coroutine coroutine) : m_coroutine(coroutine) {}

  Coroutine m_coroutine;
};

/// Waits, then calls the action if there is one.
Routine After(Wait wait, std::function<void()> action);

/// Runs a coroutine lambda and keeps its captures alive meanwhile, which calling the lambda directly would not.
Routine Run(std::function<Routine()> body);

/// Refers to a started routine; dropping it does not stop the routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  /// A routine that stops itself runs on to its next wait.
  void Stop();
  [[nodiscard]] bool isDone() const;

 private:
  friend class Routines;
  std::weak_ptr<detail::RoutineState> m_state;
};

/// Steps every started routine, oldest first.
class Routines {
 public:
  explicit Routines(const FrameTime& time) : m_time(time) {}

  /// The routine is never resumed after `owner` has ended.
  RoutineHandle Start(const Lifetime& owner, Routine routine);

  void Step();
  void StepEndOfFrame();
  /// Frees the routines that have ended or lost their owners.
  void Sweep();

 private:
  void ResumeThoseReady(bool endOfFrame);
  static void Resume(detail::RoutineState& state);

  const FrameTime& m_time;
  std::vector<std::shared_ptr<detail::RoutineState>> m_running;
};

}  // namespace qf
