/*
 * Plays the game against a test server and checks that the local save, the changes still to be
 * sent and the cloud save come to agree. A test usually sets the pearls, writes a pass or forces a
 * sync, lets time run and compares both sides. Faults on the sync route hold changes back, while
 * quits, kills and files altered between runs show what the next start makes of them. Time moves
 * by the game's commands, so a request needs a `wait` before its result can be checked.
 */
#include "base/text.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/serializer.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/model/timer_trunk_action.h"
#include "game/save/player_attribute_service.h"
#include "game/services/local_save.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "support/full_disk.h"
#include "support/save_checks.h"
#include "veltrane/resources/attributes.h"
#include "veltrane/resources/sync.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

using server::Fault;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The route on which the tests inject faults, so that changes stay on the device while other
// requests still get through.
constexpr const char* kSync = "PUT /api/sync";

// GoogleTest builds a new fixture for each test, so the tests share no game. Within a test, one
// `TestGame` goes through all the quits, kills and starts.
class CloudSync : public testing::Test {
 protected:
  // Resolved at each call and not kept, so that after a restart it gives the listener of the game
  // that now runs.
  SaveGameListener& listener() { return game.Resolve<SaveGameListener>(); }
  // Writes the local save without forcing a sync, which leaves the changes pending until one is
  // due.
  void WritePass() { game.Resolve<cranwork::ISavedDataManager>().SerializeSavedData(); }

  // Reads the attributes back through the SDK. The short wait lets the answer arrive before
  // `response` is read, and `owner` lives until the function returns, so the request is not cut
  // off before that.
  std::map<std::string, double> CloudAttributes() {
    const Lifetime owner;
    const auto call = game.Resolve<veltrane::VeltraneSDK>().sync().Get(owner);
    game.Run("wait 0.1");
    std::map<std::string, double> values;
    for (const auto& attribute : call.response().attributes) values[attribute.name] = attribute.value;
    return values;
  }

  TestGame game;
};

// `CountSyncs` counts from its previous call on, which is why a count of 1 can be followed by 0.
TEST_F(CloudSync, SyncsAtTheFirstWriteAndThenOnceAMinuteWhateverTheDevicesDate) {
  game.Start();
  game.Run("wait 1");
  EXPECT_EQ(CountSyncs(game), 1);
  EXPECT_EQ(listener().RequestStatus(), SaveRequestStatus::SUCCEEDED);

  SetPearls(game, 777);
  // With the date a day back, a wait measured by the device's date would last a day longer than
  // the minute.
  game.clock().SetUtcNow(game.clock().UtcNow() - kDay);
  // 50 and 1 seconds stay within the minute; the 10 and 1 that follow make 62 and pass it.
  game.Run("away 50");
  game.Run("wait 1");
  EXPECT_EQ(CountSyncs(game), 0);
  game.Run("away 10");
  game.Run("wait 1");
  EXPECT_EQ(CountSyncs(game), 1);
  EXPECT_EQ(CloudPearls(game), 777);
  EXPECT_EQ(Ids(CloudSave(game)), Ids(LocalSave(game)));
  EXPECT_THAT(game.log.errors, IsEmpty());
}

// Whether or not a sync is due when it is asked for, a forced sync is one request, and it carries the pass that it
// wrote.
TEST_F(CloudSync, AForcedSyncIsOneRequest) {
  game.Start();
  game.Run("wait 1");
  for (const bool due : {false, true}) {
    SCOPED_TRACE(due ? "due" : "not due");
    SetPearls(game, due ? 9 : 8);
    // Past the minute a timed sync is due as well, and the forced one has to take its place
    // instead of adding a second request.
    if (due) game.clock().Advance(61);
    // Called for its side effect: it drops the syncs counted so far, so that the next count holds
    // the forced one alone.
    CountSyncs(game);
    listener().ForceSyncSaveProgress();
    game.Run("wait 0.1");
    EXPECT_EQ(CountSyncs(game), 1);
    EXPECT_EQ(CloudPearls(game), due ? 9 : 8);
  }
}

TEST_F(CloudSync, SumsTheSaveUpAndAddsTheLatestSourceOfEachName) {
  // Hands out `value` as it is when asked, so the test can change it after the source has been
  // added.
  struct Source : ISyncedPlayerAttribute {
    explicit Source(double reported) : value(reported) {}
    std::optional<veltrane::AttributeItem> GetAttributeItem() override { return {{.name = "score", .value = value}}; }
    double value;
  };
  game.Start();
  // Both sources report `score`. The one added last wins, so the cloud gets 2 and not 1.
  const auto latest = std::make_shared<Source>(2);
  listener().AddSyncedAttribute(std::make_shared<Source>(1));
  listener().AddSyncedAttribute(latest);
  game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("soft_currency", 55);
  StartWithPearls(game, 777);
  listener().RemoveSyncedAttribute(*latest);
  // The source is no longer registered, so the 3 must not be sent. The cloud keeps the 2 that it
  // got before, and the older source's 1 does not replace it.
  latest->value = 3;
  Sync(game);

  EXPECT_EQ(CloudAttributes(),
            (std::map<std::string, double>{
                {"current_stage", 1}, {"hard_currency", 777}, {"main_game_soft_currency", 55}, {"score", 2}}));
}

TEST_F(CloudSync, KeepsWhatIsWrittenWhileARequestIsOutAndSendsInOrder) {
  StartWithPearls(game, 1);
  SetPearls(game, 2);
  listener().ForceSyncSaveProgress();
  // The request already under way carries 2. The 3 is written behind it and has to stay pending,
  // since the answer confirms just what was sent.
  SetPearls(game, 3);
  WritePass();
  game.Run("wait 0.1");
  EXPECT_EQ(CloudPearls(game), 2);
  EXPECT_THAT(PendingIds(game), testing::Contains("hard_currency"));

  std::vector<int> confirmed;
  // The last amount repeats the first, so dropping it as a duplicate would leave 5 in the cloud.
  // The list of callbacks shows that each request was confirmed, and in order.
  for (const int pearls : {4, 5, 4}) {
    SetPearls(game, pearls);
    listener().ForceSyncSaveProgress([&, pearls] { confirmed.push_back(pearls); });
  }
  EXPECT_EQ(listener().RequestStatus(), SaveRequestStatus::REQUESTING);
  game.Run("wait 0.2");
  EXPECT_THAT(confirmed, testing::ElementsAre(4, 5, 4));
  EXPECT_EQ(CloudPearls(game), 4);
  EXPECT_THAT(PendingIds(game), Not(testing::Contains("hard_currency")));
}

TEST_F(CloudSync, SendsPendingChangesAndDeletionsAfterAKill) {
  StartWithPearls(game, 1);
  SetPearls(game, 777);
  // The card has to be in the cloud first, or its deletion would prove nothing.
  ASSERT_TRUE(CloudSave(game).contains("main_game_generator_card_03"));
  game.server().Inject({.route = kSync});
  game.Resolve<cranwork::ISerializer>().Delete("main_game_generator_card_03");
  // The request fails, and a callback for a finished sync must not run then.
  listener().ForceSyncSaveProgress([] { ADD_FAILURE(); });
  const Path file = game.dataFolder() / "preferences.json";
  // Read before time moves on, so that it holds what was on disk when the request had just gone
  // out.
  const std::string onDisk = ReadFile(file).value();
  game.Run("wait 0.1");
  EXPECT_EQ(listener().RequestStatus(), SaveRequestStatus::FAILED);

  // Ending the application writes the preferences, which a real kill would not.
  game.Kill();
  WriteFile(file, onDisk);
  game.server().ClearFaults();
  game.Launch();
  // Looked at after `Launch` and before `Start`, while the changes read back from disk still wait
  // to be sent. One of them is the deletion.
  const auto pending = game.app().container().Resolve<PlayerPersistenceManager>().pendingItems().All();
  EXPECT_EQ(std::ranges::count(pending, true, &veltrane::PersistenceItem::deleted), 1);
  game.Start();
  game.Run("wait 1");
  EXPECT_EQ(CloudPearls(game), 777);
  // Equal ids show that the deletion reached the cloud too: the card would otherwise still be
  // listed there.
  EXPECT_EQ(Ids(CloudSave(game)), Ids(LocalSave(game)));
}

// Whatever is wrong with the pending changes, a whole file or one item of it, the changes that the cloud lacks reach
// it from the save, and the items that can be read go as they are.
TEST_F(CloudSync, SendsTheChangesWhosePendingCopyIsDamagedFromTheSave) {
  const Path file = game.dataFolder() / PendingItems::kFileName;
  // Makes a damage that swaps the pearls' item for `item` and leaves the others alone. A `$` in it
  // becomes the stored value dumped as JSON, so `{"value":$}` keeps the right value and lacks just
  // the key.
  const auto withPearls = [](std::string_view item) {
    return [item = std::string(item)](const std::string& text) {
      Json items = Json::Parse(text);
      for (Json& stored : items.AsArray()) {
        if (stored["key"] == Json("hard_currency")) stored = Json::Parse(ReplaceAll(item, "$", stored["value"].Dump()));
      }
      return items.Dump();
    };
  };
  const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> damages = {
      {"cut short", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
      {"an object", [](const std::string&) { return std::string("{}"); }},
      {"a number as value", withPearls(R"({"key":"hard_currency","value":7})")},
      {"no value", withPearls(R"({"key":"hard_currency"})")},
      {"deleted as a text", withPearls(R"({"key":"hard_currency","value":$,"deleted":"yes"})")},
      {"no key", withPearls(R"({"value":$})")},
      {"a value that is no record", withPearls(R"({"key":"hard_currency","value":"{\"_amount\":"})")},
      {"a folder", nullptr},
  };
  StartWithPearls(game, 1);
  // Each round has its own amount, from 3 in the first to 10 in the eighth, so that an amount left
  // by an earlier round cannot pass for this one's.
  for (int pearls = 2; const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    game.server().Inject({.route = kSync});
    // Playing on changes other records too. The check for more than two pending items below makes
    // sure that some undamaged ones stand beside the pearls.
    game.Run("play 5");
    SetPearls(game, ++pearls);
    WritePass();
    const auto pending = PendingIds(game);
    ASSERT_THAT(pending, testing::Contains("hard_currency"));
    ASSERT_GT(pending.size(), 2u);
    game.Kill();
    game.server().ClearFaults();
    if (damage) {
      WriteFile(file, damage(ReadFile(file).value()));
    } else {
      std::filesystem::remove(file);
      // The inner folder keeps the outer one from being empty, so a plain remove of that path
      // fails.
      std::filesystem::create_directories(file / "in the way");
    }
    game.Start();
    Sync(game);
    EXPECT_EQ(Pearls(game), pearls);
    EXPECT_EQ(CloudPearls(game), pearls);
    const SavedRecords cloud = CloudSave(game);
    for (const auto& [id, text] : LocalSave(game)) {
      // Compares the records that were pending before the kill, since these are the ones that the
      // cloud lacked.
      if (std::ranges::find(pending, id) != pending.end()) EXPECT_EQ(cloud.at(id), text) << id;
    }
  }
}

// The changes that the cloud has not taken are newer than its save: when the local save is gone, or a file stands in
// place of its folder, the town comes back from the cloud with those changes over it, a deletion among them, and they
// still go up.
TEST_F(CloudSync, BringsTheCloudSaveBackWhenTheLocalOneIsGoneWithTheChangesThatItLacks) {
  const Path root = game.dataFolder() / "_gamesave";
  const std::string deleted = "main_game_generator_card_03";
  const std::vector<std::pair<const char*, std::function<void()>>> losses = {
      {"gone", [&] { std::filesystem::remove_all(root); }},
      {"a file for the save",
       [&] {
         // The folder has to go before a file can take its name.
         std::filesystem::remove_all(root);
         WriteFile(root, "{}");
       }},
      {"a file for its records",
       [&] {
         std::filesystem::remove_all(root / kSaveFolderName);
         WriteFile(root / kSaveFolderName, "{}");
       }},
  };
  // The amount is raised before use, so the rounds play with 6, 7 and 8, while `first` still sees
  // the 5.
  for (double pearls = 5; const auto& [name, lose] : losses) {
    SCOPED_TRACE(name);
    const bool first = pearls == 5;
    StartWithPearls(game, 777);
    // A save brought back must not count as a new player's, so from the second round on the flag
    // has to read 0.
    EXPECT_EQ(game.app().preferences().GetInt("isFirstSession"), first ? 1 : 0);
    SetPearls(game, ++pearls);
    if (first) {
      ASSERT_TRUE(CloudSave(game).contains(deleted));
      // Done in the first round alone, as the card is then gone from the cloud for the later ones
      // as well.
      game.Resolve<cranwork::ISerializer>().Delete(deleted);
    }
    WritePass();
    ASSERT_EQ(CloudPearls(game), 777) << "the change is not sent before the minute is out";
    game.Quit();
    lose();

    game.Start();
    game.Run("wait 1");
    // The cloud save alone would give 777. The raised amount shows that the pending change was
    // laid over it.
    EXPECT_EQ(Pearls(game), pearls);
    EXPECT_EQ(CloudPearls(game), pearls);
    EXPECT_FALSE(LocalSave(game).contains(deleted));
    EXPECT_EQ(Ids(CloudSave(game)), Ids(LocalSave(game)));
    EXPECT_THAT(PendingIds(game), IsEmpty());
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(game.app().preferences().GetInt("isFirstSession", -1), 0);
    game.Quit();
  }
  EXPECT_THAT(game.log.errors, IsEmpty());
}

// The stamp beside the records is not the save: with it gone or a link, the unsynced change stays and goes up.
TEST_F(CloudSync, KeepsTheLocalSaveWhoseStampAloneIsGone) {
  const Path stamp = game.dataFolder() / "_gamesave" / kSaveFolderName / "latestSave.json";
  for (const bool link : {false, true}) {
    StartWithPearls(game, 777);
    // Keeps the 5 off the cloud, which still holds 777, so the amount after the start tells which
    // of the two saves was used.
    game.server().Inject({.route = kSync});
    SetPearls(game, 5);
    WritePass();
    game.Quit();
    game.server().ClearFaults();
    std::filesystem::remove(stamp);
    // The link's target does not exist, so `std::filesystem::exists` is false for the stamp
    // although the folder has an entry of that name.
    if (link) std::filesystem::create_symlink(game.dataFolder() / "nowhere", stamp);

    game.Start();
    EXPECT_EQ(Pearls(game), 5) << link;
    Sync(game);
    EXPECT_EQ(CloudPearls(game), 5) << link;
    game.Quit();
  }
}

TEST_F(CloudSync, ANewPlayerForADeviceWithASaveKeepsItAndGetsItWholeEvenThroughKills) {
  StartWithPearls(game, 777);
  const SavedRecords before = LocalSave(game);
  const Path preferences = game.dataFolder() / "preferences.json";
  // The back end no longer knows the device, as when its id is damaged or new.
  const auto newDevice = [&](const std::string& id) {
    // The game is ended first, so that the next launch is the one to meet the new id.
    game.Quit();
    WriteFile(game.dataFolder() / "device_id", id);
  };
  /// Until the back end has made the player, then a kill, which writes no preferences.
  const auto killAtLogin = [&] {
    game.Launch();
    // Copied before the login, and put back after the kill, since `Kill` writes the preferences on
    // its way out.
    const std::string onDisk = ReadFile(preferences).value_or("");
    auto& sdk = game.app().container().Resolve<veltrane::VeltraneSDK>();
    while (!sdk.player().player()) game.Run("wait 0.017");
    // The loop moves on by about a frame at a time, so the kill falls right after the player is
    // known and before the game has been played to the town.
    game.Kill();
    WriteFile(preferences, onDisk);
  };

  /// The whole save, and not only what changed since the start.
  const auto expectWholeInTheCloud = [&] {
    game.Run("wait 1");
    EXPECT_EQ(Pearls(game), 777);
    listener().ForceSyncSaveProgress();
    // Read before the answer is waited for, so that it is the pass which the forced sync has just
    // written.
    const SavedRecords local = LocalSave(game);
    game.Run("wait 0.1");
    EXPECT_EQ(CloudSave(game), local);
    EXPECT_EQ(Ids(local), Ids(before));
  };

  newDevice("a-new-device");
  // The player now exists on the back end but has not been given the whole save. The next start
  // finds a known player and must still send all of it.
  killAtLogin();
  game.Start();
  expectWholeInTheCloud();

  newDevice("yet-another-device");
  game.Start();
  // The same interruption at a later point, once the start has gone through.
  game.Kill();
  game.Start();
  expectWholeInTheCloud();
  EXPECT_THAT(game.log.errors, IsEmpty());
}

TEST_F(CloudSync, ReloadsASaveThatSupportHasChangedAndTrustsNoKeyOfIt) {
  StartWithPearls(game, 1);
  const std::string device = game.app().device().id();
  game.server().EditSave(device, "hard_currency", R"({"_amount":900})");
  // As a file name this key would lead out of the save's folder. The reload has to refuse it and
  // still restore the other records.
  game.server().EditSave(device, "../escaped", "{}");
  // A record that the cloud does not have. The reload must not leave it among the restored ones.
  WriteFile(LocalSaveFolder(game.app()) / "stale.json", "{}");
  SetPearls(game, 2);
  // The sync meets a save changed behind the game's back, so the 2 pearls are not taken and the
  // player is offered a reload.
  Sync(game);
  game.Run("until screen GenericScreen");
  EXPECT_THAT(VisibleTexts(game), testing::Contains("News from support"));
  game.Run("tap GenericScreen/confirm");
  game.Run("until scene Loading");
  game.Start();
  game.Run("wait 1");

  EXPECT_EQ(Pearls(game), 900);
  EXPECT_EQ(CloudPearls(game), 900);
  EXPECT_FALSE(LocalSave(game).contains("stale"));
  // The save that support's replaced is kept aside all the same.
  const Path kept = LocalSaveFolder(game.app()).parent_path() += ".failed";
  // `+=` on a path adds text without a separator, so `kept` lies beside the folder that holds the
  // save and not inside it.
  EXPECT_EQ(ReadFile(kept / "1" / "_gamesave" / "stale.json"), "{}");
  // This is where `../escaped` would have ended up, one level above the records.
  EXPECT_FALSE(std::filesystem::exists(LocalSaveFolder(game.app()).parent_path() / "escaped.json"));
  EXPECT_THAT(game.log.errors, testing::Contains(HasSubstr("cannot be a file name")));
}

/// Picks one of the two saves that the player is asked about, "cloud" or "device".
void Choose(TestGame& game, const std::string& card) {
  // The card, the confirm button and `keep` are tapped in this order, each once it is there.
  for (const std::string& path : {card, std::string("DeviceMigrationScreen/confirm"), std::string("keep")}) {
    game.Run("wait 0.4");
    game.Run("until node " + path);
    game.Run("tap " + path);
  }
  game.Run("wait 2");
}

// The login's word that support has changed the cloud save replaces the town only for a change: a cloud save that is
// older than this one's last pass, while no sync has been refused, or an empty one, is the player's to choose; and
// meanwhile the cloud keeps it.
TEST_F(CloudSync, AsksBeforeAChangedCloudSaveThatIsEmptyOrOlderReplacesTheTown) {
  // The lambda is called on the spot, because the id can be read only from a game that has
  // started.
  const std::string device = [&] {
    StartWithPearls(game, 777);
    return game.app().device().id();
  }();
  // Expects 5 pearls on the device and the question on screen. `cloudPearls` is what the cloud
  // must still hold meanwhile, with 0 for an emptied save.
  const auto expectAsked = [&](double cloudPearls) {
    game.Start();
    game.Run("until screen DeviceMigrationScreen");
    EXPECT_EQ(Pearls(game), 5);
    SetPearls(game, 6);
    // A sync while the question is open must not overwrite the cloud save, or the choice would be
    // lost.
    Sync(game);
    if (cloudPearls > 0) EXPECT_EQ(CloudPearls(game), cloudPearls);
    // Counts for the emptied save alone: a `main_game` record there would mean that the device had
    // already sent its town.
    EXPECT_FALSE(CloudSave(game).contains("main_game") && cloudPearls == 0);
    // A replaced save is set aside in this folder, so its absence shows that the local one has not
    // been touched.
    EXPECT_FALSE(std::filesystem::exists(LocalSaveFolder(game.app()).parent_path() += ".failed"));
    Choose(game, "device");
    Sync(game);
    EXPECT_EQ(CloudPearls(game), 6);
    EXPECT_EQ(CloudSave(game), LocalSave(game));
  };

  // Support changes the save while this device plays on, out of the back end's reach.
  game.server().Inject({.route = kSync});
  game.server().EditSave(device, "hard_currency", R"({"_amount":900})");
  // Puts time between support's change and the device's next pass, which makes the cloud save the
  // older one.
  game.Run("wait 1");
  SetPearls(game, 5);
  WritePass();
  game.Quit();
  game.server().ClearFaults();
  expectAsked(900);

  // The cloud save is emptied, and marked as changed.
  game.server().EditSave(device, "hard_currency", R"({"_amount":900})");
  const Lifetime owner;
  std::vector<veltrane::PersistenceItem> all;
  // The items to delete are named by key and carry no value.
  for (const auto& [id, text] : CloudSave(game)) all.push_back({.key = id});
  // Set before the cloud is emptied and not synced by hand, so that `expectAsked` finds 5 again
  // after the 6 of the first round.
  SetPearls(game, 5);
  ASSERT_TRUE(
      game.Await(game.Resolve<veltrane::VeltraneSDK>().playerPersistence().DeletePlayerPersistence(owner, all)));
  ASSERT_THAT(CloudSave(game), IsEmpty());
  game.Quit();
  expectAsked(0);
}

TEST_F(CloudSync, LeavesTheLocalSaveWholeWhenARestoreCannotBeWritten) {
  StartWithPearls(game, 777);
  game.server().EditSave(game.app().device().id(), "hard_currency", R"({"_amount":900})");
  // Worked out while the game runs, since the path comes from `app()` and is needed again after
  // the failed start.
  const Path pearls = LocalSaveFolder(game.app()) / "hard_currency.json";
  game.Quit();
  game.Launch();
  // Between the login, which opens the folder, and the answer that is to be restored.
  auto& sdk = game.app().container().Resolve<veltrane::VeltraneSDK>();
  while (!sdk.player().player()) game.Run("wait 0.017");
  game.Run("wait 0.017");

  {
    // The disk is full for this block alone, so the second start further down can write.
    const FullDisk full;
    EXPECT_THAT([&] { game.Start(); }, testing::ThrowsMessage<Error>(HasSubstr("persistence")));
  }
  // The failed restore must leave the old record readable, and not empty or half written.
  EXPECT_THAT(ReadFile(pearls).value(), HasSubstr("777"));
  game.Run("until node confirm");
  game.Run("tap confirm");
  game.Start();
  EXPECT_EQ(Pearls(game), 900);
}

TEST_F(CloudSync, OffersAReloadForTheTwoExactRefusalsAlone) {
  game.Start();
  game.Run("wait 1");
  for (const char* message : {"invalid_local_device_cache", "INVALID_LOCAL_DEVICE_CACHE!", R"({"ErrorCode":1005})",
                              "INVALID_LOCAL_DEVICE_CACHE"}) {
    // Checked before each message, so none of the first three may have opened the dialog, although
    // two of them differ from the fourth just in case or by one sign.
    EXPECT_NE(TopScreen(game), "GenericScreen") << "before " << message;
    game.server().Inject({kSync, Fault::Kind::Refuse, message, 1});
    Sync(game);
  }
  EXPECT_EQ(TopScreen(game), "GenericScreen");
  // One logged error for each of the three refusals that offer no reload.
  EXPECT_THAT(game.log.errors, testing::Contains(HasSubstr("Error  OnSyncSaveProgress : ")).Times(3));
}

TEST_F(CloudSync, KeepsATrunksCooldownOnTheBackEnd) {
  game.Start();
  auto& service = game.Resolve<PlayerAttributeService>();
  const Lifetime owner;
  // Gives three outcomes: true, false, or no value when the callback was not called. The first
  // wait lets an earlier save or deletion reach the back end, the second lets the answer come in.
  const auto isCoolingDown = [&](const std::string& id) {
    std::optional<bool> answer;
    game.Run("wait 0.1");
    service.HasTimerTrunkAttribute(owner, id, [&](bool has) { answer = has; });
    game.Run("wait 0.1");
    return answer;
  };
  // Opening a trunk reaches the service by this signal. Further down `SaveTimerTrunkAttribute` is
  // called directly for the same effect.
  game.app().signalBus().Fire(OnTimerTrunkOpenedSignal{"trunk", 30});
  EXPECT_EQ(isCoolingDown("trunk"), true);
  EXPECT_EQ(isCoolingDown(""), false);
  // One second past the 30 of the cooldown.
  game.Run("away 31");
  EXPECT_EQ(isCoolingDown("trunk"), false);
  service.SaveTimerTrunkAttribute("trunk", 30);
  EXPECT_EQ(isCoolingDown("trunk"), true);
  service.DeleteTimerTrunkAttribute("trunk", nullptr, nullptr);
  EXPECT_EQ(isCoolingDown("trunk"), false);

  game.server().Inject({.route = "GET /api/attributes"});
  game.Resolve<ScreenManager>().Open<ProcessingScreen>({.hideDelay = 1});
  // A failed request must not be reported as "not cooling down", so the callback stays silent.
  EXPECT_EQ(isCoolingDown("trunk"), std::nullopt);
  // Right after the failure the `ProcessingScreen` is still on top; the message to the player has
  // to follow later.
  EXPECT_EQ(TopScreen(game), "ProcessingScreen");
  game.Run("until screen GenericScreen");
  EXPECT_THAT(VisibleTexts(game), testing::Contains("The lid is stuck"));
}

}  // namespace
}  // namespace qf::game
