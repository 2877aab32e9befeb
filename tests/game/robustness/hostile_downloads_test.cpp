#include <gmock/gmock.h>

#include "engine/render/pixels.h"
#include "server/server.h"
#include "support/bombs.h"
#include "support/test_game.h"

namespace qf {
namespace {

using testing::Contains;
using testing::Not;

/// An archive of the content network, by its path there.
class ArchiveBombed : public testing::TestWithParam<const char*> {};

// Each kind of archive is replaced by one that inflates to far more than any bundle. It is refused before it
// unpacks, the version in the cache serves meanwhile, and the refused one is not downloaded again.
TEST_P(ArchiveBombed, IsRefusedUnopenedAndNotFetchedAgain) {
  TestGame game;
  game.Start();
  game.Quit();
  game.server().Publish(GetParam(), ArchiveBomb("bomb.json", 256 << 20));
  const std::string download = "GET /cdn/" + std::string(GetParam());
  (void)game.server().TakeRequestLog();

  ForgetPeakMemory();
  ASSERT_NO_THROW(game.Start());
  EXPECT_LT(PeakMemoryMegabytes(), MemoryCeilingMegabytes());
  EXPECT_THAT(game.server().TakeRequestLog(), Contains(download));
  game.Restart();
  EXPECT_THAT(game.server().TakeRequestLog(), Not(Contains(download)));
  EXPECT_NO_THROW(game.Run("play 5"));

  // Another version is another entity tag, and is fetched; refused in turn, it is remembered in the first one's place.
  game.server().Publish(GetParam(), ArchiveBomb("other_bomb.json", 256 << 20));
  game.Restart();
  EXPECT_THAT(game.server().TakeRequestLog(), Contains(download));
  game.Restart();
  EXPECT_THAT(game.server().TakeRequestLog(), Not(Contains(download)));
}

// One whose headers state a small size is cut at the first byte beyond it, and the version in the cache serves.
TEST_P(ArchiveBombed, ThatStatesASmallSizeIsCutShortAndTheCacheServes) {
  TestGame game;
  game.Start();
  game.Quit();
  game.server().Publish(GetParam(), ArchiveBomb("bomb.json", 256 << 20, 1000));

  ForgetPeakMemory();
  ASSERT_NO_THROW(game.Start());
  EXPECT_LT(PeakMemoryMegabytes(), MemoryCeilingMegabytes());
  EXPECT_NO_THROW(game.Run("play 5"));
}

INSTANTIATE_TEST_SUITE_P(Kind, ArchiveBombed,
                         testing::Values("dev/1.0/game_data/main_game.zip", "dev/1.0/localization.zip",
                                         "dev/1.0/plot_points.zip", "dev/1.0/game_data/event_local.zip"),
                         [](const auto& path) {
                           std::string name = Path(path.param).stem().string();
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
}  // namespace qf
