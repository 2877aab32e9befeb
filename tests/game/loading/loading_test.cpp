/*
 * Drives the start of the game against a test server and checks how it checks, downloads, caches
 * and repairs its archives and bundles. Tests publish or damage content, start the game, and
 * compare the folders on disk, the error log and the server's requests. FailedStart gives the text
 * of the popup that stopped a start; Confirm taps its button, and the following Start or
 * FailedStart sees how the loading goes on. Two plain tests cover the loading arguments and the
 * build number without a game.
 */
#include <gmock/gmock.h>

#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/assets/zip_archive.h"
#include "engine/device/preferences.h"
#include "game/loading/loading_settings.h"
#include "game/loading/update_check.h"
#include "game/services/bundles/manifest.h"
#include "game/services/game_settings.h"
#include "game/services/i18n.h"
#include "game/services/local_save.h"
#include "game/ui/loading/loading_screen_popup.h"
#include "support/test_game.h"
#include "support/zip_builder.h"

namespace qf::game {
namespace {

using server::Fault;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

class LoadingTest : public testing::Test {
 protected:
  /// The text of the popup that stops the start.
  std::string FailedStart() {
    try {
      game.Start();
    } catch (const Error& stop) {
      return ReplaceAll(stop.what(), "start: ", "");
    }
    return "";
  }

  // This only taps the button. The loading that it sets going is awaited by the next Start, so the
  // server must be put right before the tap.
  void Confirm() {
    game.Run("until node confirm");
    game.Run("tap confirm");
  }

  // Maps each file's path below the folder to its bytes, so comparing two results finds added,
  // missing and changed files alike. Empty folders do not show, and a folder that does not exist
  // throws.
  [[nodiscard]] static std::map<std::string, std::string> FilesIn(const Path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) files[entry.path().lexically_relative(folder)] = ReadFile(entry.path()).value();
    }
    return files;
  }

  // A second game is launched just to read the built-in texts. The archive then holds the full set
  // with only "sign" replaced.
  void PublishTexts(const std::string& text) {
    // The town complains of a currency without a name.
    TestGame another;
    another.Launch();
    Json texts = Json::Parse(another.app().assets().Read(I18N::kBuiltInTexts).value());
    texts.Set("sign", text);
    game.server().Publish("dev/1.0/localization.zip", BuildZip({{"English.json", texts.Dump()}}));
  }

  /// Serves the packed bundles again, with the templates' bundle changed, under a manifest and lengths that agree.
  void PublishTemplates(const std::function<void(std::map<std::string, std::string>&)>& change) {
    const Path packed = GameSettings().packedFolder / "cdn/asset_bundles";
    const std::string kTemplates = "main/templates";
    const ZipArchive archive = ZipArchive::Open(packed / kTemplates);
    std::map<std::string, std::string> entries;
    for (std::size_t i = 0; i < archive.entries().size(); ++i) entries[archive.entries()[i].name] = archive.ReadAt(i);
    change(entries);
    const std::string bundle = WriteZip(entries);

    auto manifest = AssetBundleManifest::Parse(
        ZipArchive::Open(packed / AssetBundleManifest::kFileName).Read(AssetBundleManifest::kEntry).value());
    for (auto& file : manifest.files) {
      if (file.name == kTemplates) file = {kTemplates, false, AssetBundleHash(bundle), std::ssize(bundle)};
    }
    auto lengths = ParseLengths(ReadFile(packed / kLengthsFileName).value()).value();
    lengths[kTemplates] = std::ssize(bundle);
    game.server().Publish("asset_bundles/" + kTemplates, bundle);
    game.server().Publish("asset_bundles/lengths", WriteLengths(lengths));
    game.server().Publish(Format("asset_bundles/{0}", AssetBundleManifest::kFileName),
                          WriteZip({{std::string(AssetBundleManifest::kEntry), ToJson(manifest).Dump()}}));
  }

  // Takes back the bundle, the lengths and the manifest together, since any one left behind would
  // disagree with the others.
  void WithdrawTemplates() {
    for (const char* path : {"asset_bundles/main/templates", "asset_bundles/lengths", "asset_bundles/asset_bundles"}) {
      game.server().Withdraw(path);
    }
  }

  TestGame game;
  // Made from game, so it must be declared after it: members are initialised in the order of their
  // declaration.
  const Path downloads = game.dataFolder() / "cache/downloads";
};

TEST(LoadingArguments, ResolvesReferencesOnceTheyAreKnown) {
  // "a" refers to "b" before "b" is listed and still becomes "xBy". Of the two values for "b" the
  // first one stands. "path" keeps its reference as text while "later" is unknown.
  LoadingArguments args({{.Key = "a", .StringValue = "x%b%y"},
                         {.Key = "b", .StringValue = "B"},
                         {.Key = "b", .StringValue = "ignored"},
                         {.Key = "on", .Type = VariableType::Boolean, .BoolValue = true},
                         {.Key = "path", .StringValue = "%later%/file"}});
  EXPECT_EQ(args.GetString("a") + args.GetString("path"), "xBy%later%/file");
  args.SetString("later", "L");
  // Setting "later" is followed by a Refresh, which resolves the references that were left open.
  args.Refresh();
  EXPECT_EQ(args.GetString("path"), "L/file");
  // A single percent sign is dropped, an empty pair stays as it is, and a boolean is written as
  // "True".
  for (const auto& [text, result] : {std::pair{"50%", "50"}, {"a%b", "ab"}, {"%%", "%%"}, {"%on%", "True"}}) {
    EXPECT_EQ(args.FormatStringValue(text), result);
  }
  EXPECT_THROW((void)args.GetBool("a"), Error);
}

TEST(BuildNumber, IsTheLastPieceOfTheVersionAndNoneWithoutOne) {
  // The text after the last dot must be digits and nothing else: "0-beta", "-3" and an empty piece
  // give no number, while "12" without a dot is taken whole. A build number of 0 is a number and
  // differs from none.
  for (const auto& [version, number] : {std::pair<const char*, std::optional<std::uint32_t>>{"1.0.0", 0},
                                        {"2.3.417", 417},
                                        {"12", 12},
                                        {"1.0.0-beta", std::nullopt},
                                        {"1.0.", std::nullopt},
                                        {"", std::nullopt},
                                        {"1.0.-3", std::nullopt}}) {
    EXPECT_EQ(BuildNumberOf(version), number) << version;
  }
}

TEST_F(LoadingTest, ASecondStartOnlyAsksAndAChangedArchiveReplacesItsFolder) {
  PublishTexts("old");
  game.Start();
  (void)game.server().TakeRequestLog();
  game.Restart();
  const auto requests = game.server().TakeRequestLog();
  EXPECT_THAT(requests, Contains("HEAD /cdn/dev/1.0/game_data/main_game.zip"));
  // Other GET requests are allowed on the second start; what must not be fetched again is an
  // archive.
  EXPECT_THAT(requests, Each(Not(testing::ContainsRegex("^GET .*zip$"))));

  PublishTexts("new");
  game.Restart();
  EXPECT_EQ(game.Resolve<I18N>().Get("sign"), "new");
  // One file means that the folder holds just what the new archive brought, with nothing of the
  // old one beside it.
  EXPECT_EQ(FilesIn(downloads / "localization").size(), 1u);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

TEST_F(LoadingTest, AFailingServerGivesTheRetryPopupAndTheRetryGoesOnFromThere) {
  // A route may give just the beginning of a request: "GET /cdn/dev/1.0/game_data" also hits
  // game_data/main_game.zip. The empty route hits whatever is asked.
  const std::pair<Fault, const char*> cases[] = {
      {{.route = "", .kind = Fault::Kind::Drop}, "Failed to connect to the server: There was an error connecting"},
      {{.route = "PUT /api/players/loginplayer"}, "Failed to login.: There was an error while trying to login."},
      {{.route = "GET /api/time", .kind = Fault::Kind::Corrupt}, "Failed: Failed to load server time"},
      {{.route = "HEAD /cdn/dev/1.0/localization", .kind = Fault::Kind::Stall}, "Failed to check localization: There"},
      {{.route = "GET /cdn/dev/1.0/game_data", .kind = Fault::Kind::Corrupt}, "Failed to check game data: There was"},
  };
  game.Start();
  for (const auto& [fault, text] : cases) {
    SCOPED_TRACE(text);
    game.Quit();
    // With the archives still cached the start would only ask for their headers, and the faults on
    // a GET would not be met.
    std::filesystem::remove_all(downloads);
    const auto save = FilesIn(game.dataFolder() / "_gamesave");
    game.server().Inject(fault);
    EXPECT_THAT(FailedStart(), testing::StartsWith(text));
    EXPECT_EQ(FilesIn(game.dataFolder() / "_gamesave"), save);
    // A stalled request raises the stored timeout from 30 to 40. The case after it expects 30
    // again, so the longer one does not last past a start that succeeded.
    EXPECT_EQ(game.app().preferences().GetFloat("timeout_value"), fault.kind == Fault::Kind::Stall ? 40 : 30);

    // Both the faults and the request log are cleared before the tap, so that the retry meets a
    // working server and the log holds only what the retry asks.
    game.server().ClearFaults();
    (void)game.server().TakeRequestLog();
    Confirm();
    game.Start();
    // A loading that began from its first step would ask for the maintenance file again; the retry
    // must go on from where it stopped.
    EXPECT_THAT(game.server().TakeRequestLog(), Not(Contains("HEAD /cdn/maintenance.json")));
  }
}

// What a failed check says of the network's answer: its status and the version that it did not name.
TEST_F(LoadingTest, ACheckThatTheNetworkFailsNamesItsStatus) {
  game.server().Inject({.route = "HEAD /cdn/dev/1.0/game_data", .kind = Fault::Kind::Fail});
  EXPECT_THAT(FailedStart(), testing::StartsWith("Failed to check game data"));
  EXPECT_THAT(game.log.errors, Contains(HasSubstr("OnHeadRequestFinished]: The request StatusCode is '500' but the "
                                                  "ETag is empty.")));
}

TEST_F(LoadingTest, AnArchiveThatCannotBeUnpackedIsLoggedWithItsFolder) {
  game.server().Inject({.route = "GET /cdn/dev/1.0/localization", .kind = Fault::Kind::Corrupt});
  EXPECT_THAT(FailedStart(), testing::StartsWith("Failed to check localization"));
  EXPECT_THAT(game.log.errors, Contains(HasSubstr("OnGetRequestFinished]: Error downloading localization at path: ")));
}

TEST_F(LoadingTest, MaintenanceAndAnOutdatedBuildStopTheStart) {
  game.server().Publish("maintenance.json", R"({"title":"Dredging","message":"Back at dusk."})");
  EXPECT_EQ(FailedStart(), "Dredging: Back at dusk.");

  game.server().Withdraw("maintenance.json");
  game.server().Publish("backend/api_match.json", R"({"UpdateRequired":true})");
  // The maintenance file is gone, so this retry gets past that check and stops at the next one,
  // the outdated build.
  Confirm();
  EXPECT_THAT(FailedStart(), testing::StartsWith("Update required"));
  Confirm();
  // On the update popup the same button opens a store page and asks the game to quit, where on
  // other popups it tries again.
  EXPECT_TRUE(game.app().isQuitRequested());
  EXPECT_THAT(game.app().device().openedUrls(), testing::ElementsAre(HasSubstr("android")));
}

TEST_F(LoadingTest, ABuildThatBecomesOutdatedIsToldInTheTown) {
  game.Start();
  // Published after the start has passed its own check, so only a check made on coming back from
  // the absence can find it.
  game.server().Publish("backend/api_match.json", R"({"UpdateRequired":true})");
  game.Run("away 600");
  game.Run("until screen GenericScreen");
}

TEST_F(LoadingTest, AnExperimentGetsItsVariantWhereThereIsOne) {
  game.server().Publish("remote_settings.json", R"({"content_ab_group":"b"})");
  game.server().Publish("dev/1.0/localization_b.zip", BuildZip({{"English.json", R"({"sign":"variant"})"}}));
  game.Start();
  EXPECT_EQ(game.Resolve<I18N>().Get("sign"), "variant");
  // No variant of the game data was published, so the experiment's group falls back to the common
  // archive there while the texts use theirs.
  EXPECT_THAT(game.server().TakeRequestLog(), Contains("GET /cdn/dev/1.0/game_data/main_game.zip"));
}

// Only a refusal tells that there is no variant; a probe that nobody answered proves nothing.
TEST_F(LoadingTest, AnExperimentKeepsItsVariantWhenItsProbeGoesUnanswered) {
  game.server().Publish("remote_settings.json", R"({"content_ab_group":"b"})");
  game.server().Publish("dev/1.0/localization_b.zip", BuildZip({{"English.json", R"({"sign":"variant"})"}}));
  // Just the first probe is dropped. Taking that silence for a missing variant would load the
  // common texts, and "sign" would not read "variant".
  game.server().Inject({.route = "HEAD /cdn/dev/1.0/localization_b.zip", .kind = Fault::Kind::Drop, .times = 1});
  game.Start();
  EXPECT_EQ(game.Resolve<I18N>().Get("sign"), "variant");
}

TEST_F(LoadingTest, DamagedTextsAreFetchedAgain) {
  game.Start();
  game.Quit();
  const auto whole = FilesIn(downloads / "localization");
  for (const auto& file : whole) WriteFile(downloads / "localization" / file.first, "{");
  // The cached texts are no longer JSON, yet no popup may appear: the start notices the damage and
  // downloads them again by itself.
  EXPECT_EQ(FailedStart(), "");
  EXPECT_EQ(FilesIn(downloads / "localization"), whole);
}

// The texts that were cached stay until a download proves sound.
TEST_F(LoadingTest, TextsThatCannotBeReadStopTheStartUntilARetry) {
  game.Start();
  game.Quit();
  const auto cached = FilesIn(downloads / "localization");
  // The archive unpacks without trouble and only the text inside is broken, so this is caught by
  // reading the texts and not by the unpacking.
  game.server().Publish("dev/1.0/localization.zip", BuildZip({{"English.json", "{"}}));
  EXPECT_THAT(FailedStart(), testing::StartsWith("Failed to check localization"));
  EXPECT_EQ(FilesIn(downloads / "localization"), cached);
  game.server().Withdraw("dev/1.0/localization.zip");
  Confirm();
  game.Start();
}

// Each is whole as an archive, and so has its own entity tag; the game data that was cached stays meanwhile.
TEST_F(LoadingTest, GameDataThatCannotBeUsedIsRefusedUntilTheServerMendsIt) {
  game.Start();
  game.Quit();
  const auto cached = FilesIn(downloads / "game_data");
  std::map<std::string, std::string> whole;
  // Keyed by file name alone, as WriteZip is to put the files at the top of the archive and not in
  // the cache's subfolders.
  for (const auto& [path, bytes] : cached) whole[Path(path).filename()] = bytes;

  // Works on a copy, so each archive has a single defect: no bytes given takes the file out,
  // otherwise they replace it.
  const auto without = [&](const std::string& name, std::optional<std::string> bytes) {
    auto files = whole;
    if (bytes)
      files[name] = *bytes;
    else
      files.erase(name);
    return WriteZip(files);
  };
  // The four defects are a main file that is missing, one cut off after 500 bytes, one that is
  // valid JSON but a list, and a stage that does not parse.
  for (const std::string& archive :
       {without("main_game.json", std::nullopt), without("main_game.json", whole["main_game.json"].substr(0, 500)),
        without("main_game.json", "[]"), without("stage_002.json", "{")}) {
    game.server().Publish("dev/1.0/game_data/main_game.zip", archive);
    EXPECT_THAT(FailedStart(), testing::StartsWith("Failed to check game data: There was an error"));
    EXPECT_EQ(FilesIn(downloads / "game_data"), cached);

    game.server().Withdraw("dev/1.0/game_data/main_game.zip");
    Confirm();
    // Each round ends in a start that succeeds, so the next refusal is again measured against a
    // sound cache.
    game.Start();
    game.Quit();
  }
}

// A copy in the cache may be damaged under the entity tag that the server still gives: it is fetched again.
TEST_F(LoadingTest, DamagedDownloadsInTheCacheAreFetchedAgain) {
  const std::optional<std::string> gone;
  // An absent value removes the file. "[" does not parse at all, while "[]" parses but has the
  // wrong shape, so a check of the syntax alone would let it through.
  const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
      {"game_data", "main_game.json", gone},
      {"game_data", "main_game.json", "[]"},
      {"game_data", "stage_003.json", "["},
      {"localization", "english.json", gone},
      {"localization", "english.json", "[]"},
      {"plot_points", "stage_001_1_opening.json", "["},
      {"plot_points", "stage_001_1_opening.json", "[]"},
  };
  game.Start();
  game.Quit();
  for (const auto& [folder, file, bytes] : cases) {
    SCOPED_TRACE(Format("{0} as {1}", file, bytes.value_or("nothing")));
    const auto whole = FilesIn(downloads / folder);
    // The keys are paths below the folder, so the file is looked up by how its path ends.
    const auto damaged = std::ranges::find_if(whole, [&](const auto& entry) { return entry.first.ends_with(file); });
    ASSERT_NE(damaged, whole.end());
    if (bytes) {
      WriteFile(downloads / folder / damaged->first, *bytes);
    } else {
      std::filesystem::remove(downloads / folder / damaged->first);
    }
    // Unlike a bad archive on the server, a bad copy in the cache is mended within the same start,
    // with no popup and, as the end of the test checks, nothing in the error log.
    ASSERT_NO_THROW(game.Start());
    EXPECT_TRUE(FilesIn(downloads / folder) == whole);
    game.Quit();
  }
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

// The manifest is the server's own, so the bundle is whole; the scene after the loading cannot be set up from it.
TEST_F(LoadingTest, ABundleWithoutATemplateEndsInTheRetryPopupUntilTheServerMendsIt) {
  const std::string root = "assets/assets/dynamic/";
  game.Start();
  // It may also bring files of its own for those that lead back from the failure.
  for (const bool replacesBuiltIns : {false, true}) {
    SCOPED_TRACE(replacesBuiltIns);
    game.Quit();
    PublishTemplates([&](auto& entries) {
      // The scene that follows the loading needs this template, so the downloads succeed and the
      // start fails only when that scene is set up.
      entries.erase(root + "templates/scenes/cranwork_init.template");
      // The second round also spoils the popup, the loading scene and the loading settings. The
      // same popup must still appear, so the way back from the failure may not depend on the
      // downloaded copies.
      if (!replacesBuiltIns) return;
      for (const char* path : {"templates/loading/popup.template", "templates/scenes/loading.template",
                               "resources/loadingsettings.json"}) {
        entries[root + path] = "<";
      }
    });
    EXPECT_THAT(FailedStart(), testing::StartsWith("The lamps won't light"));
    WithdrawTemplates();
    Confirm();
    game.Start();
  }
}

// A start compares only the sizes of cached bundles, so a damaged entry is found when the scene reads it.
TEST_F(LoadingTest, ABundleDamagedInTheCacheIsFetchedAgainOnTheRetry) {
  game.Start();
  game.Quit();
  const Path folder = game.dataFolder() / "cache/asset_bundles/main/templates";
  // Takes the first entry of the folder, which relies on a single file being cached for the
  // bundle.
  const Path cached = std::filesystem::directory_iterator(folder)->path();
  const std::string whole = ReadFile(cached).value();
  std::string damaged = whole;
  const std::string entry = "assets/assets/dynamic/templates/scenes/cranwork_init.template";
  // In a ZIP file the local header has 30 fixed bytes straight before the entry's name, and the
  // local headers come ahead of the central directory, so the first match is the right one.
  const std::size_t header = damaged.find(entry) - 30;
  // Bytes 28 and 29 of the header give the length of the extra field, low byte first. The casts
  // keep a byte above 127 from turning negative.
  const auto extra = static_cast<unsigned char>(damaged[header + 28]) | static_cast<unsigned char>(damaged[header + 29])
                                                                            << 8;
  // The entry's data follows the header, the name and the extra field. With this name of 61
  // characters and no extra field the changed byte is 30 + 61 + 4 = 95 from the header. Flipping
  // bits leaves the size as it was, so the comparison of sizes at the start does not notice.
  damaged[header + 30 + entry.size() + extra + 4] ^= 0x55;
  WriteFile(cached, damaged);

  EXPECT_THAT(FailedStart(), testing::StartsWith("The lamps won't light"));
  Confirm();
  game.Start();
  // The retry must have fetched the bundle anew, since the damaged file had the right size and
  // would otherwise have been kept.
  EXPECT_EQ(ReadFile(cached), whole);
}

// Whose the save was, a player made a moment ago gets it: only the player's own choice replaces a save.
TEST_F(LoadingTest, ANewAccountKeepsTheSaveThatItFinds) {
  game.Start();
  const Path marker = LocalSaveFolder(game.app()) / "marker.json";
  // A file that the game does not write itself: it survives only if the save folder is left in
  // place and not replaced.
  WriteFile(marker, "{}");
  game.Run("wait 1");
  game.Restart();
  EXPECT_TRUE(std::filesystem::exists(marker));

  // Another identifier makes the next start log in as a different player, while the save on disk
  // is still that of the first.
  game.app().preferences().SetString("player_unique_identifier", "somebody else");
  game.Restart();
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(LoadingTest, ASecondGameOnTheSameFolderIsRefused) {
  game.Start();
  // The first game is still running and holds the folder, so the second is refused while it is
  // being constructed.
  EXPECT_THROW(Application({.device = {.dataFolder = game.dataFolder(), .headless = true}}, game.clock()),
               DataFolderInUse);
}

}  // namespace
}  // namespace qf::game
