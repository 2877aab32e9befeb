#include <gmock/gmock.h>

#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/device/preferences.h"
#include "game/loading/loading_settings.h"
#include "game/loading/update_check.h"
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

  void Confirm() {
    game.Run("until node confirm");
    game.Run("tap confirm");
  }

  [[nodiscard]] static std::map<std::string, std::string> FilesIn(const Path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) files[entry.path().lexically_relative(folder)] = ReadFile(entry.path()).value();
    }
    return files;
  }

  void PublishTexts(const std::string& text) {
    // The town complains of a currency without a name.
    TestGame another;
    another.Launch();
    Json texts = Json::Parse(another.app().assets().Read(I18N::kBuiltInTexts).value());
    texts.Set("sign", text);
    game.server().Publish("dev/1.0/localization.zip", BuildZip({{"English.json", texts.Dump()}}));
  }

  TestGame game;
  const Path downloads = game.dataFolder() / "cache/downloads";
};

TEST(LoadingArguments, ResolvesReferencesOnceTheyAreKnown) {
  LoadingArguments args({{.Key = "a", .StringValue = "x%b%y"},
                         {.Key = "b", .StringValue = "B"},
                         {.Key = "b", .StringValue = "ignored"},
                         {.Key = "on", .Type = VariableType::Boolean, .BoolValue = true},
                         {.Key = "path", .StringValue = "%later%/file"}});
  EXPECT_EQ(args.GetString("a") + args.GetString("path"), "xBy%later%/file");
  args.SetString("later", "L");
  args.Refresh();
  EXPECT_EQ(args.GetString("path"), "L/file");
  for (const auto& [text, result] : {std::pair{"50%", "50"}, {"a%b", "ab"}, {"%%", "%%"}, {"%on%", "True"}}) {
    EXPECT_EQ(args.FormatStringValue(text), result);
  }
  EXPECT_THROW((void)args.GetBool("a"), Error);
}

TEST(BuildNumber, IsTheLastPieceOfTheVersionAndNoneWithoutOne) {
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
  EXPECT_THAT(requests, Each(Not(testing::ContainsRegex("^GET .*zip$"))));

  PublishTexts("new");
  game.Restart();
  EXPECT_EQ(game.Resolve<I18N>().Get("sign"), "new");
  EXPECT_EQ(FilesIn(downloads / "localization").size(), 1u);
  EXPECT_THAT(game.log.errors, testing::IsEmpty());
}

TEST_F(LoadingTest, AFailingServerGivesTheRetryPopupAndTheRetryGoesOnFromThere) {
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
    std::filesystem::remove_all(downloads);
    const auto save = FilesIn(game.dataFolder() / "_gamesave");
    game.server().Inject(fault);
    EXPECT_THAT(FailedStart(), testing::StartsWith(text));
    EXPECT_EQ(FilesIn(game.dataFolder() / "_gamesave"), save);
    EXPECT_EQ(game.app().preferences().GetFloat("timeout_value"), fault.kind == Fault::Kind::Stall ? 40 : 30);

    game.server().ClearFaults();
    (void)game.server().TakeRequestLog();
    Confirm();
    game.Start();
    EXPECT_THAT(game.server().TakeRequestLog(), Not(Contains("HEAD /cdn/maintenance.json")));
  }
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
  Confirm();
  EXPECT_THAT(FailedStart(), testing::StartsWith("Update required"));
  Confirm();
  EXPECT_TRUE(game.app().isQuitRequested());
  EXPECT_THAT(game.app().device().openedUrls(), testing::ElementsAre(HasSubstr("android")));
}

TEST_F(LoadingTest, ABuildThatBecomesOutdatedIsToldInTheTown) {
  game.Start();
  game.server().Publish("backend/api_match.json", R"({"UpdateRequired":true})");
  game.Run("away 600");
  game.Run("until screen GenericScreen");
}

TEST_F(LoadingTest, AnExperimentGetsItsVariantWhereThereIsOne) {
  game.server().Publish("remote_settings.json", R"({"content_ab_group":"b"})");
  game.server().Publish("dev/1.0/localization_b.zip", BuildZip({{"English.json", R"({"sign":"variant"})"}}));
  game.Start();
  EXPECT_EQ(game.Resolve<I18N>().Get("sign"), "variant");
  EXPECT_THAT(game.server().TakeRequestLog(), Contains("GET /cdn/dev/1.0/game_data/main_game.zip"));
}

TEST_F(LoadingTest, DamagedTextsAreFetchedAgain) {
  game.Start();
  game.Quit();
  const auto whole = FilesIn(downloads / "localization");
  for (const auto& file : whole) WriteFile(downloads / "localization" / file.first, "{");
  EXPECT_EQ(FailedStart(), "");
  EXPECT_EQ(FilesIn(downloads / "localization"), whole);
}

TEST_F(LoadingTest, TextsThatCannotBeReadStopTheStartUntilARetry) {
  game.Start();
  game.Quit();
  game.server().Publish("dev/1.0/localization.zip", BuildZip({{"English.json", "{"}}));
  EXPECT_THAT(FailedStart(), testing::StartsWith("Processing Localization Failed"));
  game.server().Withdraw("dev/1.0/localization.zip");
  Confirm();
  game.Start();
}

// Whose the save was, a player made a moment ago gets it: only the player's own choice replaces a save.
TEST_F(LoadingTest, ANewAccountKeepsTheSaveThatItFinds) {
  game.Start();
  const Path marker = LocalSaveFolder(game.app()) / "marker.json";
  WriteFile(marker, "{}");
  game.Run("wait 1");
  game.Restart();
  EXPECT_TRUE(std::filesystem::exists(marker));

  game.app().preferences().SetString("player_unique_identifier", "somebody else");
  game.Restart();
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(LoadingTest, ASecondGameOnTheSameFolderIsRefused) {
  game.Start();
  EXPECT_THROW(Application({.device = {.dataFolder = game.dataFolder(), .headless = true}}, game.clock()),
               DataFolderInUse);
}

}  // namespace
}  // namespace qf::game
