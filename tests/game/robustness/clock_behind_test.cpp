#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "base/text.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "game/services/server_clock.h"
#include "support/test_game.h"

namespace qf {
namespace {

double Glow(TestGame& game) { return game.State()["currencies"]["idle_currency"].AsDouble(); }

TEST(ClockBehind, ATownThatRanAheadOfTimeProducesAtOnceWhenTheTimeIsRightAgain) {
  TestGame game;
  game.Start();
  game.Run("play 300");
  const Millis rightTime = game.clock().UtcNow();
  game.Quit();

  game.clock().SetUtcNow(rightTime + kDay);
  game.Start();
  game.Run("play 30");
  const double ahead = Glow(game);
  game.Quit();

  game.clock().SetUtcNow(rightTime);
  game.Start();
  const double before = Glow(game);
  double oneCycle = 0;
  for (const auto& building : game.Resolve<cranwork::Content>().currentStage()->generatorEntities()) {
    if (building->IsBought()) oneCycle += building->payout();
  }
  EXPECT_LE(before, ahead + oneCycle) << "nothing is paid twice: at most the cycle that each building finishes";
  game.Run("away 600");
  EXPECT_GT(Glow(game), before) << "production waits for the time of the stamps that the clock ahead wrote";
  game.Run("play 30");
}

// A back end whose time has leapt years ahead pays for no more than the device's own clock saw pass since the last
// save, even at the first start of a device that kept no note of its last start, as none did before the note was kept.
TEST(ClockAhead, PaysNoMoreThanTheDeviceSawPassSinceTheLastSaveWithoutANoteOfTheLastStart) {
  namespace fs = std::filesystem;
  TestGame game;
  game.Start();
  game.Run("play 60");
  game.Quit();
  const Path save = game.dataFolder() / "_gamesave" / "_gamesave";
  const Millis saved = ParseNumber<Millis>(ReadFile(save / "latestSave.json").value()).value();
  const Path preferences = game.dataFolder() / "preferences.json";
  Json stored = Json::Parse(ReadFile(preferences).value());
  const auto erased = std::erase_if(stored.AsObject(), [](const auto& member) {
    return member.first == "last_start_server_time" || member.first == "last_start_device_time";
  });
  ASSERT_EQ(erased, 2u);
  WriteFile(preferences, stored.Dump());

  // The back end shares the device's clock: both leap on, and the files say that the device saw an hour pass.
  game.clock().SetUtcNow(game.clock().UtcNow() + kDay * 365 * 3);
  const std::chrono::sys_time<std::chrono::milliseconds> hourAgo{
      std::chrono::milliseconds(game.clock().UtcNow() - kHour)};
  for (const auto& entry : fs::directory_iterator(save)) {
    fs::last_write_time(entry.path(), std::chrono::file_clock::from_sys(hourAgo));
  }
  game.Start();
  const Millis now = game.Resolve<game::ServerClock>().CurrentServerTime();
  EXPECT_GE(now - saved, kHour);
  EXPECT_LT(now - saved, kHour + 2 * kMinute);
  EXPECT_THAT(game.log.warnings, testing::Contains(testing::HasSubstr("since the last save")));
}

}  // namespace
}  // namespace qf
