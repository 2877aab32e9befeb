#include <gmock/gmock.h>

#include "cranwork/testing/dummy_services.h"
#include "engine/device/preferences.h"
#include "game/services/routiner.h"
#include "game/services/server_clock.h"
#include "services_fixture.h"
#include "support/log_capture.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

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

// A back end whose time leaps years on between two starts pays no more for the absence than the device's own clock saw
// pass, and is told of. One a little ahead, or one that a device whose clock went back cannot check, is taken at its
// word.
TEST(ServerClock, TakesNoMoreTimeThanTheDeviceSawPassSinceTheLastStart) {
  constexpr Millis kServerTime = 1'800'000'000'000;
  TestApp game;
  LogCapture log;
  const auto start = [&](Millis serverTime) {
    ServerClock clock(game.clock, game.app.preferences());
    clock.SetServerTime(serverTime);
    return clock.CurrentServerTime();
  };
  EXPECT_EQ(start(kServerTime), kServerTime);
  game.clock.Advance(3600);
  EXPECT_EQ(start(kServerTime + kDay * 365 * 3), kServerTime + kHour);
  EXPECT_THAT(log.warnings, ElementsAre(HasSubstr("the device's count holds")));

  game.clock.Advance(3600);
  EXPECT_EQ(start(kServerTime + 2 * kHour + 5 * kMinute), kServerTime + 2 * kHour + 5 * kMinute);
  game.clock.SetUtcNow(0);
  EXPECT_EQ(start(kServerTime + 3 * kDay), kServerTime + 3 * kDay);
  EXPECT_EQ(log.warnings.size(), 1u);
}

// A device with no note of its last start, as each had before the note was kept, counts from its last save: the stamp
// of the save's last pass, and the time at which the device's clock saw its file written.
TEST(ServerClock, WithoutANoteOfTheLastStartTakesNoMoreThanTheDeviceSawPassSinceTheLastSave) {
  constexpr Millis kSaved = 1'800'000'000'000;
  TestApp game;
  LogCapture log;
  const ServerClock::LastSave hourAgo{.serverTime = kSaved, .deviceTime = game.clock.UtcNow() - kHour};
  const auto firstStart = [&](Millis serverTime, std::optional<ServerClock::LastSave> lastSave) {
    game.app.preferences().DeleteKey("last_start_server_time");
    game.app.preferences().DeleteKey("last_start_device_time");
    ServerClock clock(game.clock, game.app.preferences());
    clock.SetServerTime(serverTime, lastSave);
    return clock.CurrentServerTime();
  };
  EXPECT_EQ(firstStart(kSaved + kDay * 365 * 3, hourAgo), kSaved + kHour);
  EXPECT_THAT(log.warnings, ElementsAre(HasSubstr("since the last save")));
  EXPECT_EQ(firstStart(kSaved + kHour + 5 * kMinute, hourAgo), kSaved + kHour + 5 * kMinute);
  EXPECT_EQ(firstStart(kSaved + 3 * kDay, std::nullopt), kSaved + 3 * kDay);
  // A file written after the device's present tells nothing of the absence.
  EXPECT_EQ(firstStart(kSaved + 3 * kDay, {{kSaved, game.clock.UtcNow() + kDay}}), kSaved + 3 * kDay);
  EXPECT_EQ(log.warnings.size(), 1u);

  // The note, once there, holds over the save.
  game.clock.Advance(60);
  ServerClock clock(game.clock, game.app.preferences());
  clock.SetServerTime(kSaved + kDay * 365, hourAgo);
  EXPECT_EQ(clock.CurrentServerTime(), kSaved + 3 * kDay + kMinute);
}

}  // namespace
}  // namespace qf::game
