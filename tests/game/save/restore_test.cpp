/*
 * Harms single records of the save and checks that each comes back from its newest sound copy, be
 * it a change still pending, the cloud or a save kept aside, while the other records stay as they
 * were. The damage tests share one path: play or set pearls, sync or write, quit, Launch, harm the
 * files, Start, then compare with values noted before. Launch has to come before the damage, since
 * the save folder is asked of the running app, and Start after it, since that is when the records
 * are read. The last tests cover links, pending changes that are dropped and the notice of a
 * failing cloud.
 */
#include "base/format.h"
#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/serializer.h"
#include "engine/device/preferences.h"
#include "game/services/local_save.h"
#include "support/save_checks.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A fault injected on this route without a count lasts until ClearFaults, which is how the tests
// keep changes pending across several starts.
constexpr const char* kSync = "PUT /api/sync";

// Leaves out the currencies, whose amounts may move between the snapshot and the comparison.
Json Town(TestGame& game) {
  Json state = game.State();
  return Json::Object{{"stage", state["stage"]}, {"generators", state["generators"]}};
}

/// Of one that has been bought.
std::string BuildingRecord(TestGame& game) {
  const Json state = game.State();
  for (const Json& generator : state["generators"].AsArray()) {
    // The state gives the id without its content, while the record is filed with "main_game_" in
    // front. A count above 0 also matters to the caller that puts "-10" before its digits.
    if (generator["units"].AsDouble() > 0) return "main_game_" + generator["id"].AsString();
  }
  throw Error("No building has been bought");
}

/// A record's own fields, without the stamps that each write pass may renew.
Json Unstamped(const std::string& text) {
  Json::Object fields;
  // Kept in a variable because the loop walks into it: before C++23, a temporary parsed in the
  // loop's own head would be gone before the first step.
  const Json record = Json::Parse(text);
  for (const auto& [name, value] : record.AsObject()) {
    if (!name.starts_with("_time")) fields.emplace_back(name, value);
  }
  return fields;
}

// Does not start the game, as some tests have to prepare the data folder before the first start.
// WritePass brings changes to the files without a sync, and Damage overwrites a file behind the
// game's back; it takes the full saved id, content prefix included.
class DamagedRecord : public testing::Test {
 protected:
  void WritePass() { game.Resolve<cranwork::ISavedDataManager>().SerializeSavedData(); }
  void Damage(const std::string& savedId, const std::string& text) {
    WriteFile(LocalSaveFolder(game.app()) / (savedId + ".json"), text);
  }

  TestGame game;
};

// Each way of damage in a record that matters: the town, the pearls, a building. The cloud has them all.
TEST_F(DamagedRecord, ComesBackFromTheCloudWhichKeepsItsCopyAndThePlayerIsToldOnce) {
  game.Start();
  game.Run("play stage 2");
  game.Run("play 30");
  Sync(game);
  const Json town = Town(game);
  const double pearls = Pearls(game);
  const std::string generator = BuildingRecord(game);
  const SavedRecords local = LocalSave(game);
  const SavedRecords cloud = CloudSave(game);
  game.Quit();

  game.Launch();
  // Three kinds of damage: text cut after 20 characters is no longer JSON, "{}" is JSON without
  // any field, and "-10" set before the digits turns a count of 3 into -103, which reads well but
  // cannot be.
  Damage("main_game", local.at("main_game").substr(0, 20));
  Damage("hard_currency", "{}");
  Damage(generator, ReplaceAll(local.at(generator), R"("_generatorUnit":)", R"("_generatorUnit":-10)"));
  game.Start();
  EXPECT_EQ(Town(game), town);
  EXPECT_EQ(Pearls(game), pearls);
  EXPECT_EQ(TopScreen(game), "GenericScreen");
  EXPECT_THAT(VisibleTexts(game), Contains("Patched up"));
  game.Run("tap GenericScreen/confirm");
  Sync(game);
  for (const std::string& id : {std::string("main_game"), std::string("hard_currency"), generator}) {
    // Compared without stamps, since a restored record may have been written and sent again with
    // new ones; what counts is that no damaged or empty value has replaced the cloud's.
    EXPECT_EQ(Unstamped(CloudSave(game).at(id)), Unstamped(cloud.at(id))) << id;
  }

  // Drops the errors of the start that did the repair, so that only those of the next start are
  // judged.
  game.log.errors.clear();
  game.Restart();
  EXPECT_EQ(Town(game), town);
  EXPECT_NE(TopScreen(game), "GenericScreen") << "told once";
  EXPECT_THAT(game.log.errors, IsEmpty()) << "no damaged file is left in place";
  // `+=` adds to the folder's name without a separator, which gives a folder beside the save
  // folder and not one inside it. The numbered folder in it holds what one repair has set aside.
  const Path aside = LocalSaveFolder(game.app()) += ".unreadable";
  EXPECT_TRUE(std::filesystem::exists(aside / "1" / "hard_currency.json"));
}

/// The first record whose text holds `field`, and that is not `other`.
std::string RecordWith(const SavedRecords& records, std::string_view field, std::string_view other = {}) {
  // Searches the plain text, so `field` must be spelled exactly as the serializer writes it,
  // without spaces. Finding nothing throws, rather than let a test go on with an id that does not
  // exist.
  for (const auto& [id, text] : records) {
    if (id != other && text.find(field) != std::string::npos) return id;
  }
  throw Error(Format("No record holds {0}", field));
}

Json Lasting(TestGame& game) {
  Json state = game.State();
  Json::Object currencies;
  for (const auto& [id, amount] : state["currencies"].AsObject()) {
    // This amount moves with time as well as with play, so it could differ after a restart without
    // any fault in the repair.
    if (id != "idle_currency") currencies.emplace_back(id, amount);
  }
  return Json::Object{{"stage", state["stage"]}, {"generators", state["generators"]}, {"currencies", currencies}};
}

// One value that no play can reach, in a file that reads well, damages that record alone: it comes back from its
// newest sound copy, and the rest of the save, the changes that the cloud has not taken among it, stays as it was.
TEST_F(DamagedRecord, WithOneImpossibleValueComesBackAloneAndTheRestStays) {
  game.Start();
  game.Run("play stage 2");
  game.Run("play 20");
  Sync(game);
  // From here on the cloud keeps the state after "play 20", and the 10 that follow exist only on
  // the device, as files and pending changes. A repair that took the cloud's copy of main_game
  // would lose them.
  game.server().Inject({.route = kSync});
  game.Run("play 10");
  WritePass();
  const Json town = Lasting(game);
  const SavedRecords local = LocalSave(game);
  const auto pending = PendingIds(game);
  // Without this, the cases below would not show that a pending copy is preferred to the cloud's
  // older one.
  ASSERT_THAT(pending, Contains("main_game"));
  game.Quit();
  const std::string card = RecordWith(local, R"("_upgradeLevel":1)");
  const std::string building = RecordWith(local, R"("_isAutomated":true)");
  const std::string stage = R"("_currentStageId":"stage_002")";

  struct Bad {
    std::string savedId;
    std::string good;
    std::string bad;
  };
  // Each replacement leaves valid JSON, so that only the value is wrong. Where the old number has
  // to go somewhere, it moves to a field of its own: `"_amount":777` becomes
  // `"_amount":1e308,"_was":777`.
  for (const Bad& value :
       {Bad{"main_game", stage, R"("_currentStageId":"stage_00r")"}, Bad{"main_game", stage, R"("_currentStageId":"")"},
        Bad{"main_game", stage, R"("_currentStageId":null)"},
        Bad{"hard_currency", R"("_amount":)", R"("_amount":1e308,"_was":)"},
        Bad{building, R"("_generatorUnit":)", R"("_generatorUnit":2147483647,"_was":)"},
        Bad{card, R"("_upgradeLevel":1)", R"("_upgradeLevel":100000)"}}) {
    SCOPED_TRACE(value.bad);
    game.Launch();
    const std::string& text = local.at(value.savedId);
    // If the sound text were not there, ReplaceAll would change nothing and the case would pass on
    // an undamaged file.
    ASSERT_THAT(text, HasSubstr(value.good));
    // Built from the snapshot and not from the file now on disk, so a case does not inherit what
    // an earlier one left in that record.
    Damage(value.savedId, ReplaceAll(text, value.good, value.bad));
    game.Start();
    EXPECT_EQ(Lasting(game), town);
    EXPECT_FALSE(std::filesystem::exists(LocalSaveFolder(game.app()).parent_path() += ".failed"))
        << "the save is not set aside whole";
    EXPECT_THAT(VisibleTexts(game), Contains("Patched up"));
    // The fault on the sync still stands, so everything that was pending before the damage has to
    // be pending after the repair too.
    for (const std::string& id : pending) EXPECT_THAT(PendingIds(game), Contains(id));
    game.Run("tap GenericScreen/confirm");
    game.Quit();
    // The game has quit, so the path is put together from the data folder instead of being asked
    // of the app.
    EXPECT_THAT(ReadFile(game.dataFolder() / "_gamesave" / "_gamesave" / (value.savedId + ".json")).value(),
                Not(HasSubstr(value.bad)));
  }
  game.server().ClearFaults();
  game.Start();
  Sync(game);
  // Compared as whole text, stamps included: once the sync goes through, the cloud holds the very
  // record that the device has.
  EXPECT_EQ(CloudSave(game).at("main_game"), LocalSave(game).at("main_game"));
  EXPECT_EQ(CloudPearls(game), Pearls(game));
}

// With no copy beside it, a damaged record comes back from the newest save kept aside rather than start from nothing.
TEST_F(DamagedRecord, WithNoOtherCopyComesBackFromTheNewestSaveKeptAside) {
  StartWithPearls(game, 5);
  const Path folder = LocalSaveFolder(game.app());
  const Path kept = Path(folder.parent_path()) += ".failed";
  std::filesystem::create_directories(kept / "1");
  // Without the recursive option, copying a folder takes the files directly in it and no
  // subfolders. The parent "1" has to exist first, hence the line above.
  std::filesystem::copy(folder, kept / "1" / "_gamesave");
  StartWithPearls(game, 777);
  std::filesystem::create_directories(kept / "2");
  // The two kept saves differ only in what the test gave them: 5 pearls in "1" and 777 in "2".
  // Getting 777 back shows that the higher number counts as the newer save.
  std::filesystem::copy(folder, kept / "2" / "_gamesave");
  const Lifetime owner;
  const std::vector<veltrane::PersistenceItem> pearls{{.key = "hard_currency", .deleted = true}};
  // Goes through the SDK and not through the serializer's Delete, because a record deleted there
  // is meant to stay deleted, while this one only loses its copy in the cloud.
  ASSERT_TRUE(
      game.Await(game.Resolve<veltrane::VeltraneSDK>().playerPersistence().DeletePlayerPersistence(owner, pearls)));
  ASSERT_FALSE(CloudSave(game).contains("hard_currency"));
  game.Quit();

  game.Launch();
  Damage("hard_currency", "{}");
  game.Start();
  EXPECT_EQ(Pearls(game), 777);
}

TEST_F(DamagedRecord, ComesBackAsItsChangeThatTheCloudHasNotTaken) {
  StartWithPearls(game, 777);
  game.server().Inject({.route = kSync});
  SetPearls(game, 5);
  WritePass();
  game.Quit();
  // The cloud can be reached again at the next start, so its older 777 stands against the pending
  // 5 and has to lose.
  game.server().ClearFaults();

  game.Launch();
  // The stamps are there and the text parses; the negative amount is what makes the record
  // unsound.
  Damage("hard_currency", R"({"_timeCreated":1,"_timeModified":2,"_amount":-1070.0})");
  game.Start();
  EXPECT_EQ(Pearls(game), 5);
  Sync(game);
  EXPECT_EQ(CloudPearls(game), 5);
}

// A missing record is damaged as much as a truncated one; one deleted on purpose stays deleted, in the cloud too.
TEST_F(DamagedRecord, ThatIsMissingComesBackFromItsCopyButNotOnceDeletedOnPurpose) {
  game.Start();
  game.Run("play stage 2");
  Sync(game);
  const Json town = Town(game);
  game.server().Inject({.route = kSync});
  SetPearls(game, 5);
  WritePass();
  game.Quit();
  game.server().ClearFaults();

  game.Launch();
  // The two removed records have different newest copies: the pearls were changed after the sync
  // and are pending at 5, while the town is expected back as the cloud has it.
  std::filesystem::remove(LocalSaveFolder(game.app()) / "hard_currency.json");
  std::filesystem::remove(LocalSaveFolder(game.app()) / "main_game.json");
  game.Start();
  EXPECT_EQ(Pearls(game), 5) << "from the pending change, and no first-start gift again";
  EXPECT_EQ(Town(game), town) << "from the cloud";
  Sync(game);
  EXPECT_EQ(CloudPearls(game), 5);

  // A record in the cloud, then deleted while the cloud is out of reach, across a start.
  auto& serializer = game.Resolve<cranwork::ISerializer>();
  const auto spare = std::make_shared<cranwork::CurrencySavedData>("spare_pearls",
                                                                   game.Resolve<cranwork::DependencyContainer>(), true);
  serializer.MarkDirty("spare_pearls", *spare);
  WritePass();
  Sync(game);
  ASSERT_TRUE(CloudSave(game).contains("spare_pearls"));
  game.server().Inject({.route = kSync});
  serializer.Delete("spare_pearls");
  WritePass();
  EXPECT_FALSE(serializer.Deserialize("spare_pearls", *spare));
  game.Quit();
  game.Start();
  // Resolved again, as the earlier reference belongs to the game that has quit. The fault outlasts
  // the restart, so the cloud still has spare_pearls here, and a start that took the record for a
  // lost one would bring it back.
  EXPECT_FALSE(game.Resolve<cranwork::ISerializer>().Deserialize("spare_pearls", *spare));
  game.server().ClearFaults();
  Sync(game);
  EXPECT_FALSE(CloudSave(game).contains("spare_pearls"));
  EXPECT_FALSE(LocalSave(game).contains("spare_pearls"));
}

// A link in place of a folder of the data folder is moved aside, and nothing is written where it points.
TEST_F(DamagedRecord, ALinkInPlaceOfAFolderIsNeverWrittenThrough) {
  // Lies beside the data folder and not in it, so the test removes it itself at the end.
  const Path theirs = game.dataFolder().parent_path() / (game.dataFolder().filename().string() + ".theirs");
  std::filesystem::create_directories(theirs / "save");
  std::filesystem::create_directories(theirs / "cache");
  // The links have to be in place before the first start, while these names are still free;
  // creating a link over an existing folder throws.
  std::filesystem::create_symlink(theirs / "save", game.dataFolder() / "_gamesave");
  std::filesystem::create_symlink(theirs / "cache", game.dataFolder() / "cache");
  StartWithPearls(game, 777);
  game.Restart();
  EXPECT_EQ(Pearls(game), 777);
  EXPECT_FALSE(std::filesystem::is_symlink(game.dataFolder() / "_gamesave"));
  EXPECT_FALSE(std::filesystem::is_symlink(game.dataFolder() / "cache"));
  EXPECT_TRUE(std::filesystem::is_empty(theirs / "save"));
  EXPECT_TRUE(std::filesystem::is_empty(theirs / "cache"));
  std::filesystem::remove_all(theirs);
}

// With no sound copy anywhere, the record starts fresh, but a player who has played is not paid to start again.
TEST_F(DamagedRecord, ThatCannotBeRestoredPaysNoFirstStartGiftAgain) {
  StartWithPearls(game, 30);
  // Spoils the cloud's copy as well as the local one below, so main_game has no sound source left.
  // The pearls have a record of their own, and a second gift would show as more than 30.
  game.server().EditSave(game.app().device().id(), "main_game", "{}");
  game.Quit();
  game.Launch();
  Damage("main_game", "{}");
  game.Start();
  EXPECT_EQ(Pearls(game), 30);
}

TEST_F(DamagedRecord, APendingChangeWhoseKeyIsNoFileNameIsDroppedAndTheRestSync) {
  StartWithPearls(game, 1);
  // One fault each: the first key would lead out of the save folder although its record is sound,
  // and the second has a good key but a negative "_timeModified". Neither may hold up the 42
  // pearls that follow.
  game.Resolve<PlayerPersistenceManager>().AddChanges(
      std::vector<veltrane::PersistenceItem>{{"../escaped", R"({"_timeCreated":1,"_timeModified":2})"},
                                             {"tutorial", R"({"_timeCreated":1,"_timeModified":-2})"}});
  SetPearls(game, 42);
  Sync(game);
  EXPECT_EQ(CloudPearls(game), 42);
  EXPECT_THAT(PendingIds(game), IsEmpty());
  EXPECT_THAT(game.log.errors, Contains(HasSubstr("its key cannot be a file name")));
  EXPECT_THAT(game.log.errors, Contains(HasSubstr("it is no sound record")));
  EXPECT_FALSE(CloudSave(game).contains("tutorial"));
}

TEST_F(DamagedRecord, ACloudSaveThatHasFailedForLongIsToldOfInTheSettings) {
  StartWithPearls(game, 1);
  game.server().Inject({.route = kSync});
  SetPearls(game, 2);
  Sync(game);
  game.Run("tap settingsButton");
  game.Run("until node saveStatus");
  EXPECT_THAT(VisibleTexts(game), Contains("The cloud is out of reach"));
  game.Run("back");
  // 3700 seconds are one hour and 100 seconds, just enough for the notice to change from the cloud
  // being out of reach to a time of "1h".
  game.Run("away 3700");
  Sync(game);
  game.Run("tap settingsButton");
  game.Run("until node saveStatus");
  EXPECT_THAT(VisibleTexts(game), Contains(HasSubstr("Not saved to the cloud for 1h")));
}

}  // namespace
}  // namespace qf::game
