/*
 * Follows a timed reward from its first countdown through claims and a reload, using the order of
 * its events as the record. Load gives an initialized trunk, and moving the clock makes it ready.
 * In what is heard, " stamp" means that a new start time was set, while " start" also follows a
 * reload that resumes the old one.
 */
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/progression/timer_trunk_events.h"

namespace qf::cranwork {
namespace {

struct TimerTrunkTest : ProgressionFixture {
  TimerTrunkTest() {
    Add(A::TimerTrunkDataBuilder().WithId("trunk").WithRewardId("gem").WithInitialDuration(60).WithDuration(3600));
    StartStage();
    lifetime += events.Subscribe<TimerTrunkInitializePlayerEvent>([this] { heard += " stamp"; });
    lifetime += events.Subscribe<TimerTrunkStartEvent>([this] { heard += " start"; });
    lifetime += events.Subscribe<TimerTrunkAvailableEvent>([this] { heard += " ready"; });
    lifetime += events.Subscribe<ClaimTimedRewardPlayerEvent>([this] { heard += " open"; });
  }

  std::shared_ptr<TimerTrunk> Load() {
    auto trunk = loader.LoadEntity<TimerTrunk, TimerTrunkData>("trunk");
    trunk->Initialize();
    return trunk;
  }

  std::string heard;
};

TEST_F(TimerTrunkTest, CountsItsInitialDurationOnceAndThenTheRegularOne) {
  const auto trunk = Load();
  clock.IncrementTime(15 * kSecond);
  EXPECT_FLOAT_EQ(trunk->progressPercentage(), 0.25f);
  trunk->Claim();
  // The claim at 15 seconds was refused and left the countdown alone, so 75 of 60 seconds have
  // passed: 15 too many, with the percentage held at 1.
  clock.IncrementTime(kMinute);
  EXPECT_EQ(trunk->durationRemaining(), -15 * kSecond);
  EXPECT_EQ(trunk->progressPercentage(), 1);

  trunk->Claim();
  EXPECT_EQ(Amount("gems"), 1);
  // The regular hour runs from the claim, so the 15 seconds of delay are not taken off it.
  EXPECT_EQ(trunk->durationRemaining(), kHour);
  EXPECT_EQ(OwnFields(trunk->timedRewardSavedData()),
            Format(R"({{"_timeStarted":{0},"_neverClaimed":false}})", clock.timestamp()));
  clock.IncrementTime(kHour);
  EXPECT_EQ(heard, " stamp start ready open stamp start ready");
}

TEST_F(TimerTrunkTest, ItsEventRefusesItUntilItsTimeHasRunOut) {
  const auto trunk = Load();
  EXPECT_EQ(events.Check<OpenTimerTrunkPlayerEvent>(trunk), Refusal::NotNow);
  EXPECT_EQ(trunk->Claim(), Refusal::NotNow);
  clock.IncrementTime(kMinute);
  EXPECT_EQ(events.Check<OpenTimerTrunkPlayerEvent>(trunk), std::nullopt);
  EXPECT_EQ(trunk->Claim(), std::nullopt);
  EXPECT_EQ(Amount("gems"), 1);
}

TEST_F(TimerTrunkTest, IsInertAfterCleanupAndItsSuccessorResumesTheCountdown) {
  const auto old = Load();
  old->Cleanup(context.Resolve<IEntityCache>());
  clock.IncrementTime(kMinute);
  old->Claim();
  EXPECT_EQ(heard, " stamp start");
  // The start time was saved, so the successor starts without a new stamp and, as the minute has
  // passed meanwhile, is ready at once.
  EXPECT_TRUE(Load()->CanClaim());
  EXPECT_EQ(heard, " stamp start start ready");
}

TEST_F(TimerTrunkTest, OneThatIsOpenedAsSoonAsItIsAvailableBecomesAvailableAgain) {
  const auto trunk = Load();
  // The claim begins the next countdown while the event for the last one is still being sent. The
  // second gem shows that this new countdown survives.
  lifetime += events.Subscribe<TimerTrunkAvailableEvent>([&] { trunk->Claim(); });
  clock.IncrementTime(kMinute);
  clock.IncrementTime(kHour);
  EXPECT_EQ(Amount("gems"), 2);
}

}  // namespace
}  // namespace qf::cranwork
