/*
 * Runs each job on a thread of its own and settles it on the thread that polls. Start launches the
 * work, and Poll collects the jobs that have returned, records their results and then calls
 * onDone. Only the atomics in TaskControl are shared with the work.
 */
#include "engine/device/workers.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace qf {

struct Workers::Job {
  std::shared_ptr<Task> task;
  Watch owner;
  OnDone onDone;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  /// Last, because destroying it waits for the work.
  std::future<void> outcome;

  [[nodiscard]] bool returned() const { return outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

  void Finish() {
    task->m_result = TaskResult::Succeeded;
    try {
      outcome.get();
    } catch (const std::exception& exception) {
      task->m_result = TaskResult::Failed;
      task->m_error = exception.what();
      task->m_exception = std::current_exception();
    }
    // Checked last, so a cancel overrules success and failure, even if the work had returned
    // before it.
    if (task->m_control.cancelled()) task->m_result = TaskResult::Cancelled;
  }
};

Workers::Workers() = default;

Workers::~Workers() {
  // Cancels them all before waiting for the first, so that they wind down together.
  for (const auto& job : m_jobs) job->task->Cancel();
  for (const auto& job : m_jobs) job->Finish();
}

std::shared_ptr<Task> Workers::Start(Work work, const Lifetime& owner, OnDone onDone) {
  auto task = std::make_shared<Task>();
  auto job = std::make_unique<Job>(Job{.task = task, .owner = owner.watch(), .onDone = std::move(onDone)});
  // The work holds a reference into the task, which the job keeps alive even if the caller drops
  // its pointer.
  job->outcome = std::async(std::launch::async, std::move(work), std::ref(task->m_control));
  m_jobs.push_back(std::move(job));
  return task;
}

void Workers::Poll() {
  CancelOrphans();
  // Tasks that the callbacks start wait for the next poll, however quick they are.
  std::vector<std::unique_ptr<Job>> ended;
  for (auto& job : m_jobs) {
    if (job->returned()) ended.push_back(std::move(job));
  }
  std::erase(m_jobs, nullptr);

  for (const auto& job : ended) {
    job->Finish();
    if (job->owner.alive()) RunContained([&] { CallOnce(job->onDone, *job->task); });
  }
}

void Workers::Wait(Millis realTimeout) {
  CancelOrphans();
  // With a timeout of 100 ms, a job started 80 ms ago gets 20 ms more.
  for (const auto& job : m_jobs) job->outcome.wait_until(job->started + std::chrono::milliseconds(realTimeout));
}

void Workers::CancelOrphans() {
  for (const auto& job : m_jobs) {
    if (!job->owner.alive()) job->task->Cancel();
  }
}

}  // namespace qf
