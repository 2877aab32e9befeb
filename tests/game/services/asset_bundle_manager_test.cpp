/*
 * Runs the bundle manager through start, download, load and unload against a local test server,
 * and checks what the cache keeps between starts. The fixture owns the server, the manifest and
 * the data folder, while Start replaces the game, so a test can restart on the same files with a
 * good or a dead address. A bundle is published before the Start that should see it, then
 * downloaded, then loaded, and its assets are reached through the AssetManager.
 */
#include "game/services/bundles/asset_bundle_manager.h"

#include <gmock/gmock.h>

#include "base/format.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/assets_fixture.h"
#include "game/services/bundles/loaded_asset_bundle.h"
#include "game/services/bundles/request.h"
#include "support/test_server.h"
#include "support/zip_builder.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Names = std::vector<std::string>;

struct AssetBundleManagerTest : testing::Test {
  AssetBundleManagerTest() {
    Publish("ui", {{"Assets/Assets/Dynamic/Templates/A.template", "<node id='plain'/>"}});
    Publish("town", {{"assets/assets/dynamic/templates/b.template", "<node id='blurred'/>"}});
    // The .hd archive has its own manifest entry but is not a bundle name; it supplies the content
    // of town, so b.template reads sharp and not blurred.
    Publish("town.hd", {{"assets/assets/dynamic/#hd#/templates/b.template", "<node id='sharp'/>"}});
  }

  // Keeps the archive's bytes, adds them to the manifest and serves manifest and lengths anew, so
  // that the answers agree after each call. A name published twice would get two manifest entries.
  void Publish(const std::string& name, const std::vector<RawZipEntry>& entries) {
    const std::string& bytes = files[name] = BuildZip(entries);
    manifest.files.push_back({name, name.ends_with(".hd"), AssetBundleHash(bytes), std::ssize(bytes)});
    lengths[name] = std::ssize(bytes);
    server.Serve("/" + name, {.body = bytes});
    server.Serve("/lengths", {.body = WriteLengths(lengths)});
    server.Serve("/asset_bundles", {.body = BuildZip({{"assetbundlemanifest", ToJson(manifest).Dump()}})});
  }

  /// Starts the game again on the same data folder.
  bool Start(const std::string& url, std::uint32_t atOnce = 10) {
    game.emplace(data.path());
    return game->Succeeds(*bundles().Init({.BaseUri = url + "/", .MaxSimultaneousDownloads = atOnce}));
  }

  AssetBundleManager& bundles() { return game->Get<AssetBundleManager>(); }
  bool DownloadMissing() { return game->Succeeds(bundles().DownloadAssetBundles(Missing())); }
  bool LoadAll() { return game->Succeeds(bundles().LoadAssetBundles(bundles().GetAssetBundleNames())); }
  Names Missing() { return bundles().GetMissingAssetBundleNames(); }
  // The file is named by the hash of its content, so this path moves when the bytes in files
  // change.
  Path CachedUi() { return data / "cache/asset_bundles/ui" / AssetBundleHash(files["ui"]); }
  TemplateRef Get(const std::string& name) {
    return game->Get<AssetManager>().GetAsset<Template>("Assets/Assets/Dynamic/Templates/" + name + ".template");
  }

  TestServer server;
  AssetBundleManifest manifest;
  AssetBundleLengths lengths;
  std::map<std::string, std::string> files;
  TempFolder data;
  std::optional<AssetsApp> game;
};

TEST_F(AssetBundleManagerTest, AssetsFollowTheLoadedBundles) {
  ASSERT_TRUE(Start(server.url()));
  EXPECT_THROW(bundles().Init({}), Error);
  EXPECT_THAT(Missing(), ElementsAre("ui", "town"));
  EXPECT_THROW(bundles().LoadAssetBundle("ui"), Error);
  ASSERT_TRUE(DownloadMissing() && LoadAll());

  const TemplateRef town = Get("B");
  EXPECT_EQ(town->name(), "sharp");
  // Lookup ignores case and the #hd# folder, so both spellings give one template and the count
  // below is 2: A and B.
  EXPECT_EQ(Get("b"), town);
  EXPECT_EQ(game->Get<AssetManager>().GetAllAssets<Template>().size(), 2u);
  EXPECT_FALSE(game->Get<AssetManager>().GetAsset<Sprite>("Assets/Assets/Dynamic/Templates/B.template"));
  bundles().UnloadAssetBundle("town");
  EXPECT_FALSE(Get("B"));
  EXPECT_TRUE(Get("A"));

  bundles().Reset();
  game->Get<AssetManager>().Reset();
  EXPECT_FALSE(Get("A"));
  EXPECT_THROW(Missing(), Error);
}

TEST_F(AssetBundleManagerTest, DownloadsAFewAtATimeAndAnAbortEndsThemAll) {
  for (const std::string name : {"a", "b", "c"}) Publish(name, {{name, name}});
  ASSERT_TRUE(Start(server.url(), 2));
  const auto before = server.requests().size();
  const auto group = bundles().DownloadAssetBundles(Missing());
  // With a limit of 2, c is last in the group and has no request yet, but being queued is enough
  // to refuse a second download.
  EXPECT_THROW(bundles().DownloadAssetBundle("c"), Error);
  game->StepFrames(3);
  EXPECT_EQ(server.requests().size(), before + 2);
  ASSERT_TRUE(game->StepUntil([&] { return group.totalProgress() > 0; }));
  EXPECT_THAT(Missing(), ElementsAre("a", "b", "c"));
  game->StepFrames();

  bundles().AbortDownloadsInProgress();
  EXPECT_TRUE(group.isDone());
  EXPECT_EQ(group.failMessage(), "Request Aborted!");
  // Time passes so that a transfer that outlived the abort would show up as a bundle no longer
  // missing.
  game->StepSeconds(1);
  EXPECT_THAT(Missing(), ElementsAre("a", "b", "c"));
  EXPECT_TRUE(DownloadMissing());
}

TEST_F(AssetBundleManagerTest, ResumesFromTheCacheOffline) {
  EXPECT_FALSE(Start(TestServer::DeadUrl()));
  EXPECT_FALSE(bundles().IsInitializing());
  ASSERT_TRUE(Start(server.url()));
  ASSERT_TRUE(game->Succeeds(*bundles().DownloadAssetBundle("ui")));

  ASSERT_TRUE(Start(TestServer::DeadUrl()));
  EXPECT_FALSE(bundles().IsInternetAvailable());
  EXPECT_TRUE(game->Succeeds(*bundles().LoadAssetBundle("ui")));
  // The size is known from data kept by the earlier start, and for town it is that of the .hd
  // file.
  EXPECT_EQ(bundles().GetAssetBundleSize("town"), std::ssize(files["town.hd"]));
  const auto group = bundles().DownloadAssetBundles(Missing());
  EXPECT_FALSE(game->Succeeds(group));
  EXPECT_EQ(group.error(), OperationError::HttpRequest);
}

TEST_F(AssetBundleManagerTest, KeepsNothingOfABadDownload) {
  ASSERT_TRUE(Start(server.url()));
  // The three answers are a body cut short, a status without a file, and a complete archive that
  // is not the one the manifest describes.
  for (const auto& [answer, message] :
       {std::pair<CannedAnswer, std::string>{{.body = files["ui"], .delivery = Delivery::CutOff}, "with Error!"},
        {{.status = 304}, "Status Code: 304"},
        {{.body = files["town"]}, "damaged"}}) {
    server.Serve("/ui", answer);
    const auto download = bundles().DownloadAssetBundle("ui");
    EXPECT_FALSE(game->Succeeds(*download));
    EXPECT_THAT(download->failMessage(), HasSubstr(message));
    EXPECT_FALSE(exists(CachedUi()));
  }
  server.Serve("/ui", {.body = files["ui"]});
  EXPECT_TRUE(DownloadMissing() && LoadAll());
}

TEST_F(AssetBundleManagerTest, HealsADamagedCache) {
  ASSERT_TRUE(Start(server.url()) && DownloadMissing());
  // 40 bytes is the wrong size, which is noticed without a load.
  WriteFile(CachedUi(), files["ui"].substr(0, 40));
  EXPECT_THAT(Missing(), ElementsAre("ui"));

  // The size is right here and the load finds the damage; after it the bundle must count as
  // missing again.
  WriteFile(CachedUi(), std::string(files["ui"].size(), 'x'));
  EXPECT_FALSE(LoadAll());
  EXPECT_THAT(Missing(), ElementsAre("ui"));

  // Both words have five letters, so the archive keeps its layout and loads; the wrong content
  // surfaces as a ZipError when the entry is read. The restart has to fetch ui again to give
  // plain.
  WriteFile(CachedUi(), ReplaceAll(files["ui"], "plain", "stain"));
  ASSERT_TRUE(LoadAll());
  EXPECT_THROW(Get("A"), ZipError);
  ASSERT_TRUE(Start(server.url()) && DownloadMissing() && LoadAll());
  EXPECT_EQ(Get("A")->name(), "plain");
}

TEST_F(AssetBundleManagerTest, ABadManifestLeavesTheGoodOne) {
  ASSERT_TRUE(Start(server.url()));
  // Start succeeds on the manifest cached by the first start. IsInternetAvailable is false
  // although the server answers, because the answer could not be used.
  const auto expectTheOldOne = [&] {
    ASSERT_TRUE(Start(server.url()));
    EXPECT_FALSE(bundles().IsInternetAvailable());
    EXPECT_THAT(bundles().GetAssetBundleNames(), ElementsAre("ui", "town"));
  };
  // A name with .. would lead out of the cache folder, so the whole manifest is turned down, not
  // just this entry.
  Publish("../escape", {});
  expectTheOldOne();
  server.Serve("/asset_bundles", {.body = "<html>Sign in to this network</html>"});
  expectTheOldOne();
  server.Serve("/lengths", {.body = "ui:12:town"});
  expectTheOldOne();
}

TEST_F(AssetBundleManagerTest, ThePackedBundlesNeedNoServer) {
  game.emplace();
  game->Get<AssetManager>().MountBuiltIn(game->settings.packedFolder);
  const auto sprite = [&](std::string_view path) {
    return game->Get<AssetManager>().GetAsset<Sprite>(Format("Assets/Assets/Dynamic/Sprites/{0}.png", path));
  };
  EXPECT_TRUE(sprite("UI/Buttons/button_blue"));
  EXPECT_FALSE(sprite("Gachas/gacha_gold"));

  ASSERT_TRUE(game->Succeeds(*bundles().Init(AssetBundleLoadOptions::FromStreamingAssets())));
  ASSERT_TRUE(DownloadMissing() && LoadAll());
  EXPECT_TRUE(sprite("Gachas/gacha_gold"));
  EXPECT_THAT(bundles().GetAssetBundleNames(AssetBundleSettings::Load(game->app).m_mainBundle), Not(IsEmpty()));
}

TEST(PackedRequest, GivesTheWholeFileOrFails) {
  TempFolder packed;
  // 3 << 20 is 3145728 bytes, and the letters at the end show whether the tail of a large file
  // arrives.
  const std::string large = std::string(3 << 20, 'x') + "end";
  WriteFile(packed / "large", large);
  WriteFile(packed / "empty", "");
  create_directories(packed / "folder");
  AssetsApp game;
  game.settings.packedFolder = packed.path();
  const struct {
    std::string path;
    // No value means the request must fail, which keeps an empty file, a success with 0 bytes,
    // apart from a failure.
    std::optional<std::string> bytes;
  } cases[] = {{"large", large}, {"empty", ""}, {"missing", {}}, {"folder", {}}, {"../large", {}}, {"/large", {}}};
  for (const auto& [path, bytes] : cases) {
    SCOPED_TRACE(path);
    const auto request = Request::Get(game.app.container(), Format("jar:{0}", path));
    ASSERT_TRUE(game.StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->isSuccess(), bytes.has_value());
    EXPECT_EQ(request->data(), bytes.value_or(""));
    EXPECT_EQ(request->downloadedBytes(), std::ssize(bytes.value_or("")));
    if (bytes) {
      EXPECT_THAT(request->failMessage(), IsEmpty());
    } else {
      EXPECT_THAT(request->failMessage(), HasSubstr("Cannot read"));
    }
  }
}

TEST(LoadedAssetBundle, MarkedFoldersDisappear) {
  // The leading Assets/Assets/Dynamic and the folders wrapped in a pair of marks are dropped and
  // the case is lowered; B&W.png stays because its single & wraps nothing.
  EXPECT_EQ(LoadedAssetBundle::NormalizedPath("Assets/Assets/Dynamic/$x$/a/&y&/B&W.png"), "a/b&w.png");
  // Everything from the first marked folder to the last goes, even the unmarked one between them.
  EXPECT_EQ(LoadedAssetBundle::NormalizedPath("#a#/between/#b#/c.png"), "c.png");
}

}  // namespace
}  // namespace qf::game
