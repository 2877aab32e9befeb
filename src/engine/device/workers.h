#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"

namespace qf {

/// What a piece of background work may touch of its task, from its own thread.
class TaskControl {
 public:
  /// The work should look now and then, and return when it is set.
  [[nodiscard]] bool cancelled() const { return m_cancelled; }
  void ReportProgress(float fraction) { m_progress = fraction; }

 private:
  friend class Task;

  std::atomic<bool> m_cancelled = false;
  std::atomic<float> m_progress = 0;
};

enum class TaskResult { Running, Succeeded, Failed, Cancelled };

/// The main thread's view of a piece of background work.
class Task {
 public:
  [[nodiscard]] TaskResult result() const { return m_result; }
  [[nodiscard]] bool isDone() const { return m_result != TaskResult::Running; }
  [[nodiscard]] bool isSuccess() const { return m_result == TaskResult::Succeeded; }
  [[nodiscard]] float progress() const { return isSuccess() ? 1 : m_control.m_progress.load(); }
  /// The message of the exception that failed the work.
  [[nodiscard]] const std::string& error() const { return m_error; }
  /// The exception itself, for a caller to whom its kind matters.
  [[nodiscard]] const std::exception_ptr& exception() const { return m_exception; }

  /// Asks the work to stop. A running task then ends as `Cancelled`, however far it got.
  void Cancel() { m_control.m_cancelled = true; }

 private:
  friend class Workers;

  TaskControl m_control;
  TaskResult m_result = TaskResult::Running;
  std::string m_error;
  std::exception_ptr m_exception;
};

/// Runs slow work off the main thread, and finishes it on the main thread.
class Workers {
 public:
  /// It can outlive its owner by a moment, so it must own, not borrow, all that it uses.
  using Work = std::function<void(TaskControl&)>;
  using OnDone = std::function<void(const Task&)>;

  Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  /// Cancels what still runs and waits for it.
  ~Workers();

  /// When `owner` ends, the task is cancelled and `onDone` is dropped.
  std::shared_ptr<Task> Start(Work work, const Lifetime& owner, OnDone onDone = {});

  /// Finishes the tasks whose work has returned, in the order they were started. Once a frame.
  void Poll();

  [[nodiscard]] bool busy() const { return !m_jobs.empty(); }

  /// Blocks until the next poll can finish every task. A task is waited for until it is `realTimeout` old.
  void Wait(Millis realTimeout);

 private:
  struct Job;

  void CancelOrphans();

  std::vector<std::unique_ptr<Job>> m_jobs;
};

}  // namespace qf
