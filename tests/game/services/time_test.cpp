#include <gmock/gmock.h>

#include "cranwork/testing/dummy_services.h"
#include "game/services/routiner.h"
#include "game/services/server_clock.h"
#include "services_fixture.h"

namespace qf::game {
namespace {

using testing::ElementsAre;

TEST(Routiner, WaitsAndDiesWithItsScene) {
  ServicesApp game;
  game.Load(kLoadingScene);
  std::string calls;
  Routiner& routiner = Routiner::Of(game.app);
  routiner.WaitOneFrame([&] { calls += "1"; });
  routiner.WaitFrames(0, [&] { calls += "0"; });
  routiner.WaitUntil([&] { return calls.size() == 3; }, [&] { calls += "u"; });
  routiner.WaitForSeconds([&] { calls += "s"; }, 0.5f);
  routiner.WaitForSeconds([&] { calls += "never"; }, 2);
  game.StepSeconds(1);
  game.Load(kGameScene);
  Routiner::Of(game.app).WaitOneFrame([&] { calls += "n"; });
  game.StepSeconds(2);
  EXPECT_EQ(calls, "01sun");
}

TEST(Routiner, CountsRealSeconds) {
  ServicesApp game;
  game.Load(kGameScene);
  game.app.time().SetTimeScale(0);
  std::vector<int> told;
  const auto count = [&](float seconds, bool forward = false) {
    told.clear();
    return game.Get<Routiner>().DoCountdownTimer(
        seconds, [&] { told.push_back(-1); }, [&](int left) { told.push_back(left); }, forward);
  };

  count(0.6f);
  EXPECT_THAT(told, ElementsAre(0, -1));
  count(INFINITY);
  EXPECT_THAT(told, ElementsAre(-1));

  count(6.9f);
  game.StepSeconds(1.5);
  game.clock.Advance(3);
  game.StepSeconds(3);
  EXPECT_THAT(told, ElementsAre(6, 5, 2, 1, 0, -1));

  RoutineHandle forward = count(0, true);
  game.StepSeconds(2.5);
  forward.Stop();
  game.StepSeconds(2);
  EXPECT_THAT(told, ElementsAre(0, 1, 2, 3));
}

TEST(ServerClock, IgnoresTheDevicesDateAndKeepsTheDebugOffset) {
  constexpr Millis kServerTime = 1'800'000'000'000;
  TestApp game;
  ServerClock clock(game.clock, game.app.preferences());
  game.clock.Advance(12.5);
  EXPECT_EQ(clock.CurrentServerTime(), kMinDate + 12'500);
  clock.SetServerTime(kServerTime);

  cranwork::DummyVessaEventListener engine;
  OrvikTimerService timers(clock, engine);
  timers.Load();
  EXPECT_EQ(timers.timestamp(), kServerTime);

  game.clock.SetUtcNow(0);
  game.clock.Advance(60);
  clock.AddDebugTime(3600);
  engine.SendUpdate();
  EXPECT_EQ(timers.timestamp(), kServerTime + kMinute + kHour);
  EXPECT_EQ(ServerClock(game.clock, game.app.preferences()).DebugAdditionalTime(), 3600);
}

}  // namespace
}  // namespace qf::game
