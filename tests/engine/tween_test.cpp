/*
 * Checks easing curves, single tweens, sequences and punches by moving one node while the test
 * steps the time by hand. Expected positions follow from the seconds stepped.
 */
#include "engine/motion/tween.h"

#include <gmock/gmock.h>

#include "base/format.h"
#include "support/test_app.h"

namespace qf {
namespace {

class TweenTest : public testing::Test {
 protected:
  TestApp t;
  Node& node = t.scene().AddChild("lantern");
};

TEST(Ease, EveryEaseJoinsItsEnds) {
  for (const auto& [name, ease] : EnumNames(Ease{})) {
    if (ease == Ease::Step) continue;
    EXPECT_NEAR(Eased(ease, 1e-5f), 0, 0.01) << name;
    EXPECT_NEAR(Eased(ease, 1 - 1e-5f), 1, 0.01) << name;
  }
  // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75; OutBack overshoots 1 before it settles.
  EXPECT_FLOAT_EQ(Eased(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(Eased(Ease::OutBack, 0.7f), 1);
}

TEST_F(TweenTest, TakesItsStartAfterTheDelayAndSwingsBack) {
  int completed = 0;
  TweenPositionX(node, 30, 1).SetEase(Ease::Linear).SetDelay(1).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++completed;
  });
  t.StepSeconds(0.5);
  // The node moves during the delay, so the tween must start from 10 and not from where it stood
  // when the tween was made.
  node.SetPosition({10, 0});
  t.StepSeconds(1.75);
  // After 2.25 seconds, one went to the delay and one to the way out; a quarter of the way back
  // from 30 to 10 gives 25.
  EXPECT_NEAR(node.position().x, 25, 0.01);
  t.StepSeconds(2);
  EXPECT_EQ(node.position().x, 10);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletingASequenceRunsTheRestAndKillingDoesNot) {
  std::string calls;
  // The scale runs beside the first move; the callback comes at 1 second, the second move runs
  // from 2 to 3.
  const auto start = [&] {
    return t.app.tweens()
        .Sequence(node.lifetime())
        .Append(TweenPositionX(node, 10, 1))
        .Join(TweenScale(node, 2, 0.5f))
        .AppendCallback([&] { calls += ToText(node.position().x); })
        .AppendInterval(1)
        .Append(TweenPositionX(node, 20, 1))
        .OnComplete([&] { calls += "!"; });
  };
  const Tween killed = start();
  t.StepSeconds(0.6);
  // At 0.6 seconds the half-second scaling is done and stays at 2, but the callback has not been
  // reached.
  killed.Kill();
  t.StepSeconds(3);
  EXPECT_EQ(node.scale().x, 2);
  EXPECT_EQ(calls, "");

  // No time is stepped: Complete passes through the callback while x is 10, then ends at 20.
  start().Complete();
  EXPECT_EQ(node.position().x, 20);
  EXPECT_EQ(calls, "10!");
}

TEST_F(TweenTest, OverlappingPunchesEndWhereTheyBegan) {
  PunchScale(node, {0.5f, 0.5f});
  t.StepFrames(3);
  EXPECT_GT(node.scale().x, 1.3f);
  // The second punch starts from an enlarged node, yet must come to rest at 1.
  PunchScale(node, {0.5f, 0.5f});
  ASSERT_TRUE(t.StepUntil([&] { return !t.app.tweens().IsTweening(node.lifetime()); }));
  EXPECT_NEAR(node.scale().x, 1, 1e-5);
}

}  // namespace
}  // namespace qf
