/*
 * Runs tasks on worker threads and checks when their outcome becomes visible. A task may finish in
 * the background, but its result and callback arrive with Poll, on the thread that polls. Ending
 * the owner or destroying the workers cancels what still runs, without a callback.
 */
#include "engine/device/workers.h"

#include <gmock/gmock.h>

#include <thread>

namespace qf {
namespace {

// Reports progress before it spins, so a test can wait for 0.5 and know that the task has really
// begun. It returns only once cancelled, so a missing cancellation would leave it running.
void RunUntilCancelled(TaskControl& control) {
  control.ReportProgress(0.5f);
  while (!control.cancelled()) std::this_thread::yield();
}

TEST(WorkersTest, FinishesOnThePollingThreadWithTheTrueOutcome) {
  Workers workers;
  Lifetime owner;
  std::vector<TaskResult> heard;
  // The id is captured here, on the test's thread, and compared with the thread on which the
  // callback runs.
  const auto hear = [&, main = std::this_thread::get_id()](const Task& task) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    heard.push_back(task.result());
  };
  const auto quick = workers.Start([](TaskControl&) {}, owner, hear);
  const auto failing = workers.Start([](TaskControl&) { throw Error("disk full"); }, owner, hear);
  const auto endless = workers.Start(RunUntilCancelled, owner, hear);
  while (endless->progress() != 0.5f) workers.Wait(1);
  endless->Cancel();
  workers.Wait(kMinute);
  // The work has ended by now, yet the task does not count as done until Poll delivers it.
  EXPECT_FALSE(quick->isDone());

  workers.Poll();
  // The outcomes are heard in the order in which the tasks were started.
  EXPECT_THAT(heard, testing::ElementsAre(TaskResult::Succeeded, TaskResult::Failed, TaskResult::Cancelled));
  EXPECT_EQ(failing->error(), "disk full");
  EXPECT_FALSE(workers.busy());
}

TEST(WorkersTest, WorkEndsWithItsOwnerOrWithTheWorkers) {
  Lifetime owner;
  auto workers = std::make_unique<Workers>();
  const auto unexpected = [](const Task&) { ADD_FAILURE(); };
  const auto orphan = workers->Start(RunUntilCancelled, owner, unexpected);
  owner.End();
  workers->Wait(kMinute);
  workers->Poll();
  EXPECT_EQ(orphan->result(), TaskResult::Cancelled);

  const auto last = workers->Start(RunUntilCancelled, owner, unexpected);
  // The task handle outlives the workers and can still be asked for its result.
  workers.reset();
  EXPECT_EQ(last->result(), TaskResult::Cancelled);
}

}  // namespace
}  // namespace qf
