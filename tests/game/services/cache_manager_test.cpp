/*
 * Exercises the cache on a real folder: names that try to leave it, reads held in memory, and
 * archives unpacked at once or in the background. Files lists that folder, so a test sees what is
 * left on disk. An archive given to ExtractZipTo is kept as a .zip if unpacking fails and goes
 * away once it succeeds.
 */
#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/assets/zip_archive.h"
#include "game/services/assets_fixture.h"
#include "support/zip_builder.h"

namespace qf::game {
namespace {

using enum CacheManager::Overwrite;
using testing::UnorderedElementsAre;
// Plain Yes already means Overwrite::Yes in this file, so the other Yes needs a name.
constexpr auto kHold = CacheManager::SaveOnCache::Yes;

struct CacheManagerTest : testing::Test, AssetsApp {
  CacheManager& cache = Get<CacheManager>();
  std::vector<std::string> Files() { return FolderSource(folder / "cache").Paths(); }
};

TEST_F(CacheManagerTest, NamesStayInsideTheCache) {
  EXPECT_EQ(cache.MountFilePath("Data//Event_Data/"), folder / "cache/data/event_data");
  EXPECT_EQ(cache.MountFilePath((folder / "cache/A").string()), folder / "cache/A");

  WriteFileAtomically(folder / "saves/game", "precious");
  // An empty list deletes nothing, so a filled one is used to put the check on the name to the
  // test.
  const std::vector<std::string> keep{"x"};
  for (const std::string& name : {std::string("../saves"), std::string("a/../../saves"), (folder / "saves").string(),
                                  (folder / "cache/../saves").string()}) {
    EXPECT_FALSE(cache.Exists(name + "/game")) << name;
    EXPECT_THROW(cache.SetBytes(name + "/game", "lost"), Error);
    EXPECT_THROW(cache.ExtractZipTo("a.json", BuildZip({{"game", "lost"}}), name, Yes), Error);
    EXPECT_THROW(cache.DeleteDatasAndDirectory(keep, name), Error);
    EXPECT_FALSE(cache.TryClearDirectory(name));
    cache.DeleteDirectory(name);
  }
  for (const RawZipEntry& entry : {RawZipEntry{"../../saves/game", "lost"}, {"/game", "lost"}, {"game", "/", true}}) {
    EXPECT_THROW(cache.ExtractZipTo("a.json", BuildZip({{"fine", "1"}, entry}), "out", Yes), ZipError);
  }
  EXPECT_EQ(ReadFile(folder / "saves/game"), "precious");
  // Not even fine, which comes ahead of the bad entry, is left behind; the stored archive stays.
  EXPECT_THAT(Files(), UnorderedElementsAre("a.zip"));
}

TEST_F(CacheManagerTest, HoldsAReadForAMinuteOrUntilItChanges) {
  EXPECT_THROW(std::ignore = cache.GetText("a"), Error);
  cache.SetBytes("a", "1");
  const auto held = cache.GetText("a", kHold);
  StepSeconds(59);
  EXPECT_EQ(cache.GetText("a"), held);
  StepSeconds(2);
  // 61 seconds have passed, so the text is read anew; the handles are compared, not the text.
  EXPECT_NE(cache.GetText("a", kHold), held);

  // A and a name the same entry, so this write must drop the held text.
  cache.SetData("A", std::vector{2, 3});
  EXPECT_EQ(*cache.GetText("a", kHold), "[2,3]");
  EXPECT_EQ(*cache.GetData<std::vector<int>>("a", kHold), (std::vector{2, 3}));
  EXPECT_TRUE(cache.TryClearDirectory(""));
  EXPECT_FALSE(cache.TryClearDirectory(""));
  cache.SetByZip("a.json", BuildZip({{"any", "4"}}), "a", No);
  EXPECT_EQ(*cache.GetText("a"), "4");
}

TEST_F(CacheManagerTest, UnpacksFlatAndPrunesOtherVersions) {
  // Folders are dropped and names lowered, so both entries end as x.json: with No the second fails
  // the whole unpacking, with Yes it wins and the text is 2.
  const std::string zip = BuildZip({{"a/X.json", "1"}, {"b/x.json", "2"}});
  EXPECT_THROW(cache.ExtractZipTo("d.json/game.json", zip, "d.json/old", No), FileError);
  EXPECT_TRUE(cache.HasAnyZip("d.json"));
  EXPECT_FALSE(cache.DirectoryExists("d.json/old"));

  const std::vector<std::string> keep{"d.json/ABC", "d.json/W/weak"};
  for (const std::string& version : {keep[0], keep[1], std::string("d.json/old")}) {
    cache.ExtractZipTo("d.json/game.json", zip, version, Yes);
  }
  EXPECT_FALSE(cache.HasAnyZip("d.json"));
  EXPECT_EQ(*cache.GetText("d.json/abc/x.json"), "2");
  cache.DeleteDatasAndDirectory({}, "d.json");
  EXPECT_EQ(Files().size(), 3u);
  // The kept names match whatever their case, and w stays because it holds w/weak.
  cache.DeleteDatasAndDirectory(keep, "d.json");
  EXPECT_THAT(Files(), UnorderedElementsAre("d.json/abc/x.json", "d.json/w/weak/x.json"));
}

TEST_F(CacheManagerTest, OnlyAWholeBackgroundUnpackingSucceeds) {
  const std::string zip = BuildZip({{"a", "1"}, {"b", "2"}});
  EXPECT_TRUE(Succeeds(*cache.ExtractZipToAsync("p/1.json", zip, "p/whole", Yes)));
  EXPECT_THAT(Files(), UnorderedElementsAre("p/whole/a", "p/whole/b"));
  EXPECT_FALSE(Succeeds(*cache.ExtractZipToAsync("p/2.json", "no archive", "p/broken", Yes)));

  const auto cancelled = cache.ExtractZipToAsync("p/3.json", zip, "p/cancelled", Yes);
  // An unpacking that is disposed of right after its start must not report success.
  cache.Dispose();
  EXPECT_FALSE(Succeeds(*cancelled));
}

}  // namespace
}  // namespace qf::game
