/*
 * Starts coroutines under an owner and steps frames to see when they resume. Each wait resumes the
 * routine at a defined point, which the tests record as frame numbers. A routine stops for good at
 * its next wait once its owner has ended, and an exception passes through the awaiting routines
 * before it reaches the log.
 */
#include "engine/scene/routine.h"

#include <gmock/gmock.h>

#include "support/log_capture.h"
#include "support/test_app.h"

namespace qf {
namespace {

class RoutineTest : public testing::Test {
 protected:
  // The closure is moved along because a coroutine lambda reads its captures from the closure
  // object, which is a mere temporary at the call.
  RoutineHandle Start(std::function<Routine()> body) { return t.app.routines().Start(owner, qf::Run(std::move(body))); }

  TestApp t;
  Lifetime owner;
};

TEST_F(RoutineTest, EachWaitEndsInItsFrame) {
  std::vector<std::int64_t> frames;
  const auto note = [&] { frames.push_back(t.app.time().frameCount()); };
  const auto routine = Start([&]() -> Routine {
    note();
    co_await After(Frames(0), note);
    co_await After(Frames(2), note);
    co_await After(EndOfFrame(), note);
    co_await After(Until([&] { return t.app.time().frameCount() >= 5; }), note);
    t.app.time().SetTimeScale(0.5f);
    co_await After(Seconds(0.5), note);
    t.app.time().SetTimeScale(0);
    co_await After(RealSeconds(0.5), note);
  });
  ASSERT_TRUE(t.StepUntil([&] { return routine.isDone(); }));
  // Frames(0) and the end of the frame cost no frame. Half a second at half speed lasts one real
  // second, 60 frames from 5 to 65. Real seconds ignore the time scale of 0 and add 30.
  EXPECT_THAT(frames, testing::ElementsAre(0, 0, 2, 2, 5, 65, 95));
}

TEST_F(RoutineTest, OneThatEndsItsOwnerRunsToItsNextWaitAndIsThenFreed) {
  const auto token = std::make_shared<int>(0);
  Start([&, token]() -> Routine {
    co_await NextFrame();
    owner.End();
    // Ending the owner does not interrupt the running stretch, so this line still counts; the
    // second increment is not reached.
    ++*token;
    co_await NextFrame();
    ++*token;
  });
  t.StepFrames(3);
  EXPECT_EQ(*token, 1);
  // The test's own pointer is the last one left, so the routine and its captures have been freed.
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, AnExceptionClimbsToTheCallerAndThenToTheLog) {
  LogCapture log;
  const auto failing = [] { return After(NextFrame(), [] { throw Error("dropped"); }); };
  bool caught = false;
  const auto routine = Start([&]() -> Routine {
    try {
      co_await failing();
    } catch (const Error&) {
      caught = true;
    }
    // Nothing catches this second failure, so it ends the routine and is the one logged.
    co_await failing();
  });
  t.StepFrames(2);
  EXPECT_TRUE(caught && routine.isDone());
  EXPECT_THAT(log.errors, testing::ElementsAre("Error: dropped"));
}

}  // namespace
}  // namespace qf
