/*
 * Exercises a signal whose handlers unsubscribe, subscribe, throw or destroy it in the middle of a
 * call, and a lifetime that ends subscriptions and guarded callbacks together.
 */
#include "base/signal.h"

#include <gmock/gmock.h>

#include "base/lifetime.h"
#include "support/log_capture.h"

namespace qf {
namespace {

TEST(Signal, HandlersMayChangeTheListWhileItIsCalled) {
  Signal<> signal;
  std::string calls;
  Subscription first, second, added;
  first = signal.Subscribe([&] {
    // The handler ends its own subscription and then goes on using its captures, so it must stay
    // alive until it returns.
    first.Reset();
    second.Reset();
    added = signal.Subscribe([&] { calls += "c"; });
    calls += "a";
  });
  second = signal.Subscribe([&] { calls += "b"; });

  // The second handler is dropped before its turn, and the one added during the call waits for the
  // next.
  signal.Emit();
  EXPECT_EQ(calls, "a");
  signal.Emit();
  EXPECT_EQ(calls, "ac");
}

TEST(Signal, SurvivesAHandlerThatThrowsAndOneThatDestroysIt) {
  LogCapture log;
  auto signal = std::make_unique<Signal<int>>();
  Lifetime owner;
  owner += signal->Subscribe([](int) { throw Error("no glow"); });
  // After this handler the signal is gone: the next one must not run, and the owner is left with
  // subscriptions that outlive their signal.
  owner += signal->Subscribe([&](int) { signal.reset(); });
  owner += signal->Subscribe([](int) { FAIL(); });

  signal->Emit(1);
  EXPECT_EQ(signal, nullptr);
  EXPECT_THAT(log.errors, testing::ElementsAre("Error: no glow"));
}

TEST(Lifetime, EndsWhatItOwnsAndCanBeUsedAgain) {
  Signal<> signal;
  Lifetime owner;
  int calls = 0;
  owner += signal.Subscribe([&] { ++calls; });
  // Ending the owner disarms this guard, while one made afterwards runs, so the 10 comes from the
  // second guard alone.
  auto before = owner.Guard([&] { ++calls; });
  owner.End();
  auto after = owner.Guard([&] { calls += 10; });

  signal.Emit();
  before();
  after();
  EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace qf
