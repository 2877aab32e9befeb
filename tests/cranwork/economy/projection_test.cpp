/*
 * Checks forecasts of when a currency target is met and how much is earned by a given time.
 * Automated generators supply the income and active timed boosts raise it until they run out. The
 * clock is not advanced, so the times count from one fixed moment.
 */
#include "cranwork/economy/projection.h"

#include "cranwork/economy/economy_fixture.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;

class ProjectionTest : public EconomyFixture {
 protected:
  ProjectionService& projection = context.Resolve<ProjectionService>();
  const Millis now = clock.timestamp();
};

TEST_F(ProjectionTest, CountsAutomatedGeneratorsAndEachBoostUntilItEnds) {
  AddGenerator("mill");
  AddGenerator("well");
  StartBought("mill")->Automate();
  StartBought("well");
  LoadTimedBoost("long", 60 * kSecond, 0)->Activate();
  LoadTimedBoost("idle", kHour, 0);

  // Only the mill is automated: 100 per 2 s, or 50 a second, doubled for the first 60 s. That
  // makes 6000, and the other 3000 take 60 s more.
  EXPECT_EQ(projection.GetTimeToTargetAmount({"coins", 9000}, true), now + 120'000);
  EXPECT_EQ(projection.GetTimeToTargetAmount({"coins", 50}, false, now + kHour), now + kHour + 1000);
  EXPECT_THAT(projection.GetProjectedEarnings(now + 90'000, false), ElementsAre(CurrencyAmount{"coins", 7500}));

  LoadTimedBoost("short", 10 * kSecond, 0)->Activate();
  // With false the result stays at the earlier 60 * 100 + 30 * 50 = 7500 although the short boost
  // now runs. With true it counts: 10 * 200 + 50 * 100 + 30 * 50 = 8500.
  EXPECT_EQ(projection.GetProjectedEarnings(*coins, now + 90'000, false).currencyAmount, 7500);
  EXPECT_EQ(projection.GetProjectedEarnings(*coins, now + 90'000, true).currencyAmount, 8500);
}

TEST_F(ProjectionTest, ATargetOutOfReachIsNeverMet) {
  AddGenerator("mill");
  StartBought("mill")->Automate();
  const CurrencyAmount targets[] = {{"coins", 0}, {"coins", 1e300}, {"gems", 1}};
  // A target of 0 is met at once, nothing here earns gems, and 1e300 coins at 50 a second lie
  // beyond the range of the clock.
  EXPECT_THAT(projection.GetTimesToTargetAmounts(targets, true),
              ElementsAre(now, PayoutProjection::kNever, PayoutProjection::kNever));
  EXPECT_EQ(projection.GetProjectedEarnings(*coins, now - 1, false).currencyAmount, 0);
}

}  // namespace
}  // namespace qf::cranwork
