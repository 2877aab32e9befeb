/*
 * Drives a timer service by hand and checks which listeners it ends, in what order and how often.
 * The fixture's cases start at 10'000 ms and move time with IncrementTime, which makes one pass
 * over the subscribed listeners; the last case lets a device clock and simulated frames move a
 * plain service instead. Listener actions may unsubscribe or destroy listeners during a pass, so
 * the order of the Subscribe calls matters there.
 */
#include "cranwork/runtime/timer_service.h"

#include "cranwork/runtime/exceptions.h"
#include "cranwork/testing/dummy_services.h"
#include "support/log_capture.h"

namespace qf::cranwork {
namespace {

struct Loop final : ITimerListener {
  explicit Loop(std::function<void()> action) : onEnded(std::move(action)) {}
  TimerSubscription* timerSubscription() override { return &period; }
  void OnTimerEnded(std::int64_t) override {
    // The action may destroy this Loop, and onEnded with it, so a local copy is what runs.
    const auto survivesThisListener = onEnded;
    survivesThisListener();
  }

  TimerSubscription period{100, true};
  std::function<void()> onEnded;
};

struct Timers : testing::Test {
  SteppedClock device{10'000};
  TestTimerService timers{device};
};

TEST_F(Timers, ALoopCountsMissedPeriodsAndKeepsTheRemainder) {
  DummyTimerListener loop({500, true});
  DummyTimerListener instant({0, true});
  timers.Subscribe(loop);
  timers.Subscribe(instant);

  timers.IncrementTime(1250);
  EXPECT_EQ(loop.count, 2);
  EXPECT_EQ(loop.progression, 0);
  // Two periods of 500 fit into 1250, so the start moves from 10'000 to 11'000; the 250 left over
  // show as 0.5 on the next pass.
  EXPECT_EQ(loop.subscription->initialTimestamp(), 11'000);
  EXPECT_EQ(instant.count, 1);

  timers.IncrementTime(0);
  EXPECT_EQ(loop.progression, 0.5f);
  timers.IncrementTime(-600);
  EXPECT_EQ(loop.progression, 0.5f) << "a period that starts in the future is told nothing";
}

TEST_F(Timers, AOneShotEndsOnceAndLeaves) {
  DummyTimerListener past({100, 0, false});
  // This timer was over long before 10'000, so Subscribe ends it on the spot and returns false.
  EXPECT_FALSE(timers.Subscribe(past));
  EXPECT_EQ(past.count, 1);

  DummyTimerListener waiting({100, false});
  // Start plus duration would overflow here, yet the timer must still count as running.
  DummyTimerListener hurried({INT64_MAX, false});
  EXPECT_TRUE(timers.Subscribe(waiting) && timers.Subscribe(hurried));
  timers.IncrementTime(1000);
  EXPECT_EQ(waiting.count, 1);
  EXPECT_FALSE(hurried.timerEnded);
  timers.CompleteSubscription(hurried);
  EXPECT_TRUE(hurried.timerEnded);
  EXPECT_TRUE(timers.timerListeners().empty());
}

TEST_F(Timers, AnAdditionTakesThePlaceThatWasFreedLast) {
  std::string order;
  std::deque<Loop> loops;
  for (const char name : std::string("abcdef")) loops.emplace_back([&order, name] { order += name; });
  for (const int i : {0, 1, 2, 3}) timers.Subscribe(loops[i]);
  timers.Unsubscribe(loops[0]);
  timers.Unsubscribe(loops[2]);
  // Slots 0 and 2 are free and 2 was freed last, so e goes there and f into 0; b is still
  // subscribed and keeps its place.
  for (const int i : {4, 5, 1}) timers.Subscribe(loops[i]);

  timers.IncrementTime(100);
  EXPECT_EQ(order, "fbed");
}

TEST_F(Timers, APassStillReachesTheUnsubscribedButNeverTheDestroyed) {
  DummyTimerListener unsubscribed({100, true});
  auto destroyed = std::make_unique<Loop>([] { FAIL(); });
  std::unique_ptr<Loop> first;
  first = std::make_unique<Loop>([&] {
    timers.Unsubscribe(unsubscribed);
    // Nothing unsubscribes this one or first, so their destruction alone has to take them off the
    // list.
    destroyed.reset();
    first.reset();
  });
  timers.Subscribe(*first);
  timers.Subscribe(*destroyed);
  timers.Subscribe(unsubscribed);

  timers.IncrementTime(100);
  EXPECT_TRUE(unsubscribed.timerEnded);
  EXPECT_TRUE(timers.timerListeners().empty());
}

TEST_F(Timers, AFailingListenerStallsNeitherItselfNorTheRest) {
  const LogCapture log;
  Loop failing([] { throw Error("failed"); });
  DummyTimerListener next({100, true});
  timers.Subscribe(failing);
  timers.Subscribe(next);

  timers.IncrementTime(100);
  // The failed period has still been restarted, so this short pass adds no second error.
  timers.IncrementTime(1);
  EXPECT_TRUE(next.timerEnded);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(Timers, ReportsMisuseAndBoundsTheDate) {
  DummyLogger logger;
  const auto registration = CranworkLog::RegisterLogger(logger);
  DummyTimerListener empty;
  EXPECT_THROW(timers.Subscribe(empty), NullReferenceException);
  EXPECT_THROW(TimerSubscription(-1, false), ArgumentException);
  EXPECT_THROW(TimerSubscription(1, false).SetDuration(-1), ArgumentException);

  timers.SetTime(INT64_MIN);
  EXPECT_EQ(timers.timestamp(), kMaxDate);
}

TEST(TimerService, FollowsFramesExceptInTheBackground) {
  SteppedClock device(0);
  DummyVessaEventListener engine;
  TimerService timers(device, &engine);
  timers.Load();
  const auto afterAFrame = [&] {
    device.Advance(1);
    engine.SendUpdate();
    return timers.timestamp();
  };

  EXPECT_EQ(afterAFrame(), 1000);
  engine.SendApplicationPaused(true);
  EXPECT_EQ(afterAFrame(), 1000);
  engine.SendApplicationPaused(false);
  // The device stands at 3 s by now, so the second spent in the background is caught up.
  EXPECT_EQ(afterAFrame(), 3000);
  timers.Cleanup();
  EXPECT_EQ(afterAFrame(), 3000);
}

}  // namespace
}  // namespace qf::cranwork
