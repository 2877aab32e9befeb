#include <gmock/gmock.h>

#include "engine/assets/zip_archive.h"
#include "engine/render/pixels.h"
#include "game/services/bundles/manifest.h"
#include "game/services/game_settings.h"
#include "server/server.h"
#include "support/bombs.h"
#include "support/test_game.h"
#include "support/zip_builder.h"

namespace qf {
namespace {

using testing::Contains;
using testing::Not;

/// Serves `bundle` as the templates' bundle, under a manifest and lengths that agree.
void PublishTemplatesBundle(server::Server& server, const std::string& bundle) {
  using namespace game;
  const Path packed = GameSettings().packedFolder / "cdn/asset_bundles";
  const std::string templates = "main/templates";
  auto manifest = AssetBundleManifest::Parse(
      ZipArchive::Open(packed / AssetBundleManifest::kFileName).Read(AssetBundleManifest::kEntry).value());
  for (auto& file : manifest.files) {
    if (file.name == templates) file = {templates, false, AssetBundleHash(bundle), std::ssize(bundle)};
  }
  auto lengths = ParseLengths(ReadFile(packed / kLengthsFileName).value()).value();
  lengths[templates] = std::ssize(bundle);
  server.Publish("asset_bundles/" + templates, bundle);
  server.Publish("asset_bundles/lengths", WriteLengths(lengths));
  server.Publish(Format("asset_bundles/{0}", AssetBundleManifest::kFileName),
                 WriteZip({{std::string(AssetBundleManifest::kEntry), ToJson(manifest).Dump()}}));
}

std::ptrdiff_t CountRequests(server::Server& server, std::string_view request) {
  return std::ranges::count(server.TakeRequestLog(), request);
}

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

// A bundle is an archive too, whose version is its hash in the manifest. It is refused unopened, and not fetched again
// until the manifest names another. Meanwhile the version that the cache holds from an earlier start serves; with none,
// the start stops at the retry popup.
TEST(BundleBombed, IsRefusedUnopenedAndTheCachedVersionServesUntilItChanges) {
  constexpr std::string_view kDownload = "GET /cdn/Android/asset_bundles/main/templates";
  const auto served = testing::HasSubstr("'main/templates' that the manifest names was refused");
  TestGame game;
  game.Start();
  game.Quit();
  PublishTemplatesBundle(game.server(), ArchiveBomb("assets/bomb.json", 256 << 20));
  (void)game.server().TakeRequestLog();

  ForgetPeakMemory();
  ASSERT_NO_THROW(game.Start());
  EXPECT_LT(PeakMemoryMegabytes(), MemoryCeilingMegabytes());
  EXPECT_EQ(CountRequests(game.server(), kDownload), 1);
  EXPECT_THAT(game.log.warnings, Contains(served).Times(1));
  EXPECT_EQ(game.State()["scene"], "Game");
  EXPECT_NO_THROW(game.Run("play 5"));
  game.Restart();
  EXPECT_EQ(CountRequests(game.server(), kDownload), 0);
  EXPECT_THAT(game.log.warnings, Contains(served).Times(2));

  game.Quit();
  PublishTemplatesBundle(game.server(), ArchiveBomb("assets/other_bomb.json", 256 << 20));
  ASSERT_NO_THROW(game.Start());
  EXPECT_EQ(CountRequests(game.server(), kDownload), 1);

  // A cache that has lost the sound version has nothing to serve, and the refused one is still not fetched.
  game.Quit();
  std::filesystem::remove_all(game.dataFolder() / "cache/asset_bundles/main/templates");
  EXPECT_THROW(game.Start(), Error);
  EXPECT_EQ(CountRequests(game.server(), kDownload), 0);
}

// The manifest is fetched at each start, since it tells of new bundles. One that is refused is fetched once, not at
// each of the tries that the network gets, and the cached one serves.
TEST(ManifestBombed, IsFetchedOnceAStartAndTheCachedOneServes) {
  TestGame game;
  game.Start();
  game.Quit();
  game.server().Publish("asset_bundles/asset_bundles",
                        ArchiveBomb(std::string(game::AssetBundleManifest::kEntry), 256 << 20));
  (void)game.server().TakeRequestLog();

  ForgetPeakMemory();
  ASSERT_NO_THROW(game.Start());
  EXPECT_LT(PeakMemoryMegabytes(), MemoryCeilingMegabytes());
  EXPECT_EQ(CountRequests(game.server(), "GET /cdn/Android/asset_bundles/asset_bundles"), 1);
  EXPECT_NO_THROW(game.Run("play 5"));
}

}  // namespace
}  // namespace qf
