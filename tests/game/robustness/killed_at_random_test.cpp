#include <gmock/gmock.h>

#include <deque>
#include <functional>

#include "base/random.h"
#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/save_folder.h"
#include "engine/device/device.h"
#include "engine/drive/driver.h"
#include "engine/inject/container.h"
#include "game/app/drive/player.h"
#include "game/save/pending_items.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/save_files.h"
#include "game/save/save_game_listener.h"
#include "game/services/local_save.h"
#include "support/faulty_disk.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

constexpr double kMostLost = 0.5;

/// What a kill may not take back: all of the state that does not grow by itself.
struct Snapshot {
  double seconds;
  Json state;
};

Json Lasting(Json state) {
  Json lasting = Json::Object{{"stage", state["stage"]}, {"generators", state["generators"]}};
  Json::Object currencies;
  for (const auto& [id, amount] : state["currencies"].AsObject()) {
    if (id != "idle_currency") currencies.emplace_back(id, amount);
  }
  lasting.Set("currencies", std::move(currencies));
  return lasting;
}

/// `kills` times over, launches the game, lets `play` run it, and kills it; then starts it once more.
void KillEachStart(TestGame& game, const std::function<void()>& play, int kills = 6) {
  for (int kill = 0; kill < kills; ++kill) {
    game.Launch();
    play();
    game.Kill();
  }
  game.Start();
}

/// Kills each of `kills` starts after a chance number of changes to the disk, once it has come up as `town`; the start
/// after the last kill comes up as `town` too.
void KillWhileRestoring(TestGame& game, Random& random, const Json& town, int kills = 6) {
  FaultPlan plan;
  cranwork::SaveDisks disks{[&] { return std::make_unique<FaultyDisk>(plan); }};
  KillEachStart(
      game,
      [&] {
        plan = {.fault = Fault::Kill, .countdown = random.Range(0, 12)};
        SCOPED_TRACE(Format("killed after {0} changes", plan.countdown));
        game.app().container().BindInstance(disks);
        game.Start();
        EXPECT_EQ(Lasting(game.State()), town);
        game.Run("wait 0.6");
      },
      kills);
  EXPECT_EQ(Lasting(game.State()), town);
}

class KilledAtRandom : public testing::TestWithParam<int> {};

// The player is killed at chance moments of its play; each time the game comes back as it was at most half a second
// before.
TEST_P(KilledAtRandom, LosesNoMoreThanTheLastHalfSecond) {
  Random random(GetParam());
  TestGame game;
  game.lessons = true;
  game.Start();
  for (int kill = 0; kill < 6; ++kill) {
    SCOPED_TRACE(kill);
    Player player(game.driver());
    // Each frame could be the last; the kill may come less than half a second after the first part of the play.
    std::deque<Snapshot> recent;
    const auto note = [&] {
      recent.push_back({game.clock().RealSeconds(), Lasting(game.State())});
      while (recent.front().seconds < recent.back().seconds - kMostLost - 1e-6) recent.pop_front();
    };
    note();
    const Subscription noting = game.driver().advancing().Subscribe([&](double) { note(); });
    player.PlayFor(random.Range(2, 30));
    player.PlayFor(player.seconds() + random.Range(1, 200) / 60.0);
    note();
    const Json last = recent.back().state;
    game.Kill();

    game.Start();
    const Json restored = Lasting(game.State());
    EXPECT_TRUE(std::ranges::any_of(recent, [&](const Snapshot& each) { return each.state == restored; }))
        << "restored " << restored.Dump() << "\nlast " << last.Dump();
  }
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Seed, KilledAtRandom, testing::Values(1, 2));

// The start that restores damaged records is killed after a chance number of changes to the disk, again and again;
// every start after brings back the town as it was, since the copies outlive the kills.
TEST(KilledWhileRestoring, LosesNothing) {
  Random random(3);
  TestGame game;
  game.Start();
  game.Run("play 40");
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  const Json town = Lasting(game.State());
  game.Quit();
  const Path folder = game.dataFolder() / "_gamesave" / "_gamesave";
  for (const char* record : {"main_game", "hard_currency", "main_game_soft_currency", "main_game_stage_001"}) {
    WriteFile(folder / (std::string(record) + ".json"), "{}");
  }

  KillWhileRestoring(game, random, town);
}

// Values that no play reaches, in files that read well: the start that restores those records alone is killed after a
// chance number of changes to the disk, and every start after brings back the town as it was.
TEST(KilledWhileRestoring, ABadValueLosesNothing) {
  Random random(4);
  TestGame game;
  game.Start();
  game.Run("play 40");
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  const Json town = Lasting(game.State());
  game.Quit();
  const Path folder = game.dataFolder() / "_gamesave" / "_gamesave";
  const auto damage = [&](const std::string& record, std::string_view good, std::string_view bad) {
    const Path file = folder / (record + ".json");
    const std::string text = ReadFile(file).value();
    ASSERT_THAT(text, testing::HasSubstr(good));
    WriteFile(file, ReplaceAll(text, good, bad));
  };
  damage("main_game", R"("_currentStageId":"stage_00)", R"("_currentStageId":"stage_0r)");
  damage("hard_currency", R"("_amount":)", R"("_amount":1e308,"_was":)");
  damage("main_game_soft_currency", R"("_amount":)", R"("_amount":2e60,"_was":)");

  KillWhileRestoring(game, random, town);
  EXPECT_FALSE(std::filesystem::exists(game.dataFolder() / "_gamesave.failed"));
}

/// Kills the game a chance number of frames into its start, again and again.
void KillDuringStarts(TestGame& game, Random& random) {
  KillEachStart(game, [&] {
    for (int frame = random.Range(0, 40); frame > 0; --frame) game.Run("wait 0.017");
  });
}

/// Plays a new game that the cloud takes once, then refuses what follows, in which the pearls come to 42.
void PlayChangesThatTheCloudRefuses(TestGame& game) {
  game.Start();
  game.Run("play 20");
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  game.server().Inject({.route = "PUT /api/sync"});
  game.Run("play 10");
  game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("hard_currency", 42);
}

// The changes that the cloud has not taken, whose pending file is damaged, reach it from the save whatever the kills
// of the starts that send them again.
TEST(KilledWhileSendingLostChanges, LosesNothing) {
  Random random(5);
  TestGame game;
  PlayChangesThatTheCloudRefuses(game);
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  game.Kill();
  game.server().ClearFaults();
  WriteFile(game.dataFolder() / PendingItems::kFileName, "{}");

  KillDuringStarts(game, random);
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  const auto cloud = game.server().SavedRecords(game.app().device().id());
  EXPECT_EQ(Json::Parse(cloud.at("hard_currency"))["_amount"].AsDouble(), 42);
  for (const auto& record : SaveFiles(game.app()).Records())
    EXPECT_EQ(cloud.at(record.key), record.value) << record.key;
}

// A changed cloud save that is older than this one never replaces it unasked, whatever the kills of the starts that
// meet it.
TEST(KilledWhileAskingWhichSaveStays, NeverLosesTheTown) {
  Random random(6);
  TestGame game;
  game.Start();
  game.Run("play 20");
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  game.server().Inject({.route = "PUT /api/sync"});
  game.server().EditSave(game.app().device().id(), "hard_currency", R"({"_amount":900})");
  game.Run("play 10");
  game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("hard_currency", 42);
  game.Run("wait 1");
  const Json town = Lasting(game.State());
  game.Quit();
  game.server().ClearFaults();

  KillDuringStarts(game, random);
  EXPECT_EQ(Lasting(game.State()), town);
  EXPECT_FALSE(std::filesystem::exists(game.dataFolder() / "_gamesave.failed"));
}

// A start that brings the cloud's save back for a local one that is gone takes the changes that the cloud has not taken
// over it, and sends them, whatever kills cut the starts short: before the cloud's save is written, once it is and
// before the changes have gone up, and as the town writes its passes.
TEST(KilledWhileRestoringTheCloudSave, KeepsTheChangesThatItLacks) {
  Random random(7);
  TestGame game;
  PlayChangesThatTheCloudRefuses(game);
  game.Run("wait 1");
  const Json town = Lasting(game.State());
  game.Quit();
  std::filesystem::remove_all(game.dataFolder() / "_gamesave");

  // While the cloud refuses them, the changes stay pending over the restored town.
  KillDuringStarts(game, random);
  EXPECT_EQ(Lasting(game.State()), town);
  const auto pending = game.Resolve<PlayerPersistenceManager>().pendingItems().All();
  EXPECT_TRUE(std::ranges::any_of(pending, [](const auto& item) { return item.key == "hard_currency"; }));
  game.Kill();
  game.server().ClearFaults();

  KillWhileRestoring(game, random, town, 4);
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  game.Run("wait 0.5");
  const auto cloud = game.server().SavedRecords(game.app().device().id());
  EXPECT_EQ(Json::Parse(cloud.at("hard_currency"))["_amount"].AsDouble(), 42);
  for (const auto& record : SaveFiles(game.app()).Records())
    EXPECT_EQ(cloud.at(record.key), record.value) << record.key;
}

}  // namespace
}  // namespace qf::game
