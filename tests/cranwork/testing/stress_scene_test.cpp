/*
 * Runs the auto-collect stress scene on a clock moved by hand, and checks the cycle lengths and
 * the number of handler calls.
 */
#include "cranwork/testing/stress_scene.h"

#include <gmock/gmock.h>

#include "cranwork/economy/generator.h"
#include "cranwork/testing/dummy_context.h"

namespace qf::cranwork {
namespace {

TEST(StressScene, EveryGeneratorCollectsByItselfAndEveryHandlerHearsOfIt) {
  DummyContext context;
  AutoCollectStressTest stress;
  stress.Start(context, context.deviceClock);

  ASSERT_EQ(stress.generatorsEntity().size(), 100u);
  for (const auto& generator : stress.generatorsEntity()) {
    EXPECT_THAT(generator->duration(), testing::AllOf(testing::Ge(502 * kSecond), testing::Le(1500 * kSecond)));
  }
  // This is the upper bound checked above, so even the slowest generator has ended a cycle by now.
  context.Resolve<TestTimerService>().IncrementTime(1500 * kSecond);
  EXPECT_EQ(stress.handlerCalls(), 100 * 100);
}

TEST(StressScene, NoCycleIsShorterThanASecond) {
  DummyContext context;
  AutoCollectStressTest stress;
  stress.numberOfGenerators = 1;
  // Set before Start, which uses them; zero speed and zero range leave just the floor of one
  // second.
  stress.speed = stress.speedRange = 0;
  stress.Start(context, context.deviceClock);
  EXPECT_EQ(stress.generatorsEntity().at(0)->duration(), kSecond);
}

}  // namespace
}  // namespace qf::cranwork
