/*
 * Tests what becomes of two saves that claim the same account, and of a save whose account is
 * deleted. Two games share one back end; each is given its own number of pearls, so the amount
 * found later tells whose save survived. A conflict opens the migration screen, a card is chosen
 * and confirmed, and the game then either plays on or asks to quit and starts anew. The
 * parameterised part repeats this with kills and lost answers. Nearly every path ends in the check
 * that the local save and the cloud hold the same records.
 */
#include "engine/device/preferences.h"
#include "game/account/delete_account_screen.h"
#include "game/services/ab_group_manager.h"
#include "game/services/local_save.h"
#include "game/ui/screens/screen_manager.h"
#include "support/save_checks.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/sign_in.h"

namespace qf::game {
namespace {

using testing::IsEmpty;
using testing::IsSupersetOf;

// Writes the account file of the local sign-in service, so that the next start finds this player
// signed in. Giving both devices the same id is what makes their saves collide.
void SignIn(const TestGame& game) {
  WriteFile(game.dataFolder() / vendors::LocalSignIn::kFileName,
            R"({"id":"gran","userName":"Gran","key":"gran's key"})");
}

// Waits for the node first, since a screen may take some frames to bring it up.
void Tap(TestGame& game, const std::string& path) {
  game.Run("until node " + path);
  game.Run("tap " + path);
}

// Picks a card, confirms, and agrees in the popup. It returns with the last tap, before the
// outcome is known, so callers wait for that themselves. The pauses give the screen time to take
// in each step.
void Choose(TestGame& game, const std::string& card) {
  game.Run("until screen DeviceMigrationScreen");
  game.Run("wait 0.3");
  Tap(game, card);
  game.Run("wait 0.4");
  Tap(game, "DeviceMigrationScreen/confirm");
  Tap(game, "keep");
}

void WaitForQuit(TestGame& game) {
  // Gives up after 300 frames of 0.016 s, about 4.8 s of game time, and not in an endless loop.
  for (int frame = 0; frame < 300 && !game.app().isQuitRequested(); ++frame) game.Run("wait 0.016");
  ASSERT_TRUE(game.app().isQuitRequested());
  // Taken while the app still exists, as it is needed to find the folder.
  const Path folder = LocalSaveFolder(game.app());
  game.Quit();
  // The local save must be gone after the quit, so that the next start cannot mix it with the one
  // from the cloud.
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// Forces a sync and reads the local records before the upload has had time to run, then compares
// the cloud with them afterwards. Equal records mean one save on both sides, not a blend, and the
// migration screen must not have come back.
void ExpectOneWholeSave(TestGame& game, double pearls) {
  game.Run("wait 0.1");
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  const SavedRecords local = LocalSave(game);
  game.Run("wait 0.1");
  EXPECT_NE(TopScreen(game), "DeviceMigrationScreen");
  EXPECT_EQ(Pearls(game), pearls);
  EXPECT_EQ(CloudSave(game), local);
}

/// The phone has played on the platform's account. The tablet has played by itself, and then signs in.
class TwoDevices : public testing::Test {
 protected:
  // The order sets up the conflict: the phone puts 111 pearls on the account, the tablet earns 222
  // without one, and only then gets the same account file. The phone is left stopped and the
  // tablet running.
  TwoDevices() {
    SignIn(phone);
    StartWithPearls(phone, 111);
    phone.Quit();
    StartWithPearls(tablet, 222);
    tablet.Quit();
    SignIn(tablet);
    tablet.Start();
  }

  /// The tablet takes the account over and plays on; then the phone comes back with its old save.
  void OutdateThePhone(bool startThePhone = true) {
    Choose(tablet, "cloud");
    WaitForQuit(tablet);
    tablet.Start();
    ExpectOneWholeSave(tablet, 111);
    // A record that the phone's save lacks. If the phone's save wins later but this one lingers in
    // the cloud, the comparison of whole saves fails.
    const veltrane::PersistenceItem extra{"tablet_only", "{}"};
    tablet.Resolve<PlayerPersistenceManager>().AddChanges({&extra, 1});
    // From here the cloud holds 333 pearls while the phone's disk still has 111.
    StartWithPearls(tablet, 333);
    tablet.Quit();
    if (startThePhone) phone.Start();
  }

  TestGame phone;
  // Made from the phone and declared after it, so it is destroyed first. The reference below needs
  // it to exist already.
  std::unique_ptr<TestGame> second = phone.SecondDevice();
  TestGame& tablet = *second;
};

TEST_F(TwoDevices, KeepingThisDevicesPlayerMovesTheSignInToIt) {
  tablet.Run("until screen DeviceMigrationScreen");
  EXPECT_THAT(VisibleTexts(tablet), IsSupersetOf({"This device", "0222", "Cloud", "0111", "Episode 01"}));
  Tap(tablet, "device");
  tablet.Run("wait 0.4");
  // Keeping the device's player here only moves the sign-in, so no save is said to be replaced.
  EXPECT_THAT(VisibleTexts(tablet), testing::Not(testing::Contains(testing::HasSubstr("will be replaced"))));
  // The other card is picked and then the first again: a selection is not final until it is
  // confirmed.
  Tap(tablet, "cloud");
  tablet.Run("wait 0.4");
  Choose(tablet, "device");
  tablet.Run("wait 2.5");
  ExpectOneWholeSave(tablet, 222);
  tablet.Restart();
  ExpectOneWholeSave(tablet, 222);
}

TEST_F(TwoDevices, KeepingTheOutdatedSaveMakesTheCloudACopyOfIt) {
  OutdateThePhone();
  phone.Run("until screen DeviceMigrationScreen");
  // The result is dropped on purpose, so that the count below covers just what follows.
  CountSyncs(phone);
  phone.Run("away 100");
  Sync(phone);
  // While the choice is open nothing may be synced, neither on return after 100 seconds away nor
  // on request.
  EXPECT_EQ(CountSyncs(phone), 0);

  Choose(phone, "device");
  phone.Run("wait 2.5");
  ExpectOneWholeSave(phone, 111);
}

TEST_F(TwoDevices, ARefusalBeforeTheTownIsUpIsAskedThenWithEachCardsOwnTimeAndWarning) {
  OutdateThePhone(/*startThePhone=*/false);
  // Sets the phone's clock ahead, so that the two cards have different ages to show.
  phone.clock().Advance(600);
  phone.Launch();
  auto& sdk = phone.app().container().Resolve<veltrane::VeltraneSDK>();
  while (!sdk.player().player()) phone.Run("wait 0.017");
  bool refused = false;
  // Asks for a sync before the town is up, so the conflict is found when there is no screen to
  // show it. The game has to remember it until Start.
  phone.app().container().Resolve<PlayerPersistenceManager>().SyncSaveProgress(
      {}, [] {}, [&](const veltrane::VeltraneError&) { refused = true; });
  while (!refused) phone.Run("wait 0.017");
  // No later refusal brings the screen up.
  phone.server().Inject({.route = "PUT /api/sync"});
  phone.Start();
  phone.Run("until screen DeviceMigrationScreen");
  phone.Run("wait 0.5");

  std::vector<std::string> ages;
  for (const std::string& text : VisibleTexts(phone)) {
    if (text.starts_with("Saved ")) ages.push_back(text);
  }
  ASSERT_EQ(ages.size(), 2);
  // Equal texts would mean that one card shows the time of the other's save.
  EXPECT_NE(ages[0], ages[1]);
  const std::string warning = "The save in the cloud will be replaced by the one on this device.";
  Tap(phone, "device");
  phone.Run("wait 0.4");
  EXPECT_THAT(VisibleTexts(phone), testing::Contains(warning));
  Tap(phone, "cloud");
  phone.Run("wait 0.4");
  EXPECT_THAT(VisibleTexts(phone), testing::Not(testing::Contains(warning)));
}

// The cloud holds the tablet's save then: none of it may patch up the phone's.
TEST_F(TwoDevices, ADamagedRecordOfTheOutdatedSaveIsNotRestoredFromTheOtherSave) {
  OutdateThePhone(/*startThePhone=*/false);
  // Leaves valid JSON with no amount in it, so the record of the pearls is damaged while the file
  // is still there.
  WriteFile(phone.dataFolder() / "_gamesave" / kSaveFolderName / "hard_currency.json", "{}");
  phone.Start();
  EXPECT_NE(Pearls(phone), 333);
}

TEST_F(TwoDevices, KeepingTheCloudSaveLetsNothingOfTheOutdatedOneThrough) {
  OutdateThePhone();
  // A change made while the conflict is open. Neither this 112 nor the old 111 may reach the
  // cloud, which the snapshot below is there to prove.
  SetPearls(phone, 112);
  const SavedRecords cloud = CloudSave(phone);
  Choose(phone, "cloud");
  WaitForQuit(phone);
  // Launch without Start looks at the cloud before the town runs, when a leftover change could
  // already have been sent.
  phone.Launch();
  EXPECT_EQ(CloudSave(phone), cloud);
  phone.Start();
  ExpectOneWholeSave(phone, 333);
}

TEST_F(TwoDevices, AChoiceThatFailsCanBeChangedAndMadeAgain) {
  // Fails a single request, so the second choice gets through.
  tablet.server().Inject({.route = "PUT /api/devices/migrate", .times = 1});
  Choose(tablet, "cloud");
  tablet.Run("wait 0.5");
  tablet.Run("back");
  Tap(tablet, "DeviceMigrationScreen/cancel");
  tablet.Run("wait 1");
  // Two such texts mean that neither card is chosen any more.
  EXPECT_THAT(VisibleTexts(tablet), testing::Contains("Tap to choose").Times(testing::Ge(2)));
  EXPECT_FALSE(tablet.app().isQuitRequested());

  Choose(tablet, "device");
  tablet.Run("wait 2.5");
  ExpectOneWholeSave(tablet, 222);
}

/// What befalls the answer to the player's choice.
enum class Mishap {
  None,
  /// The game is killed while the request is out, before the back end has done anything.
  KillWhileOut,
  /// The back end carries the choice out, but its answer is lost, and the game is killed.
  KillAfterLostAnswer,
  /// The same, and the game plays on.
  LostAnswer,
  /// The game is killed as soon as the answer is in.
  KillAfterAnswer,
};

struct ChoiceCase {
  // True for the tablet, which has just signed in; false for the phone, whose save was outdated by
  // the tablet.
  bool afterSignIn;
  bool keepCloud;
  Mishap mishap;
};

/// A kill, which leaves the preferences as they were on disk.
void KillHard(TestGame& game) {
  const Path file = game.dataFolder() / "preferences.json";
  // Read before the kill, so that whatever the kill itself writes to the preferences can be
  // undone.
  const std::string onDisk = ReadFile(file).value_or("");
  game.Kill();
  WriteFile(file, onDisk);
}

class EveryMishapOfAChoice : public TwoDevices, public testing::WithParamInterface<ChoiceCase> {
 protected:
  /// The device that meets the conflict, and the route by which its choice goes.
  TestGame& chooser() { return GetParam().afterSignIn ? tablet : phone; }
  [[nodiscard]] std::string route() const {
    return GetParam().afterSignIn ? "PUT /api/devices/migrate" : "PUT /api/sync";
  }
  [[nodiscard]] std::string card() const { return GetParam().keepCloud ? "cloud" : "device"; }

  void ChooseAndMeetTheMishap() {
    TestGame& game = chooser();
    using server::Fault;
    switch (GetParam().mishap) {
      case Mishap::None: return Choose(game, card());
      case Mishap::KillWhileOut:
        game.server().Inject({.route = route(), .kind = Fault::Kind::Stall});
        Choose(game, card());
        game.Run("wait 0.5");
        KillHard(game);
        // Without this the stalled route would also hold up the choice that Settle makes again.
        game.server().ClearFaults();
        return;
      case Mishap::KillAfterLostAnswer:
      case Mishap::LostAnswer:
        // The client sends once more when no answer comes.
        game.server().Inject({.route = route(), .kind = Fault::Kind::LoseAnswer, .times = 2});
        Choose(game, card());
        // Leaves time for both sends, each of which loses its answer.
        game.Run("wait 3");
        if (GetParam().mishap == Mishap::KillAfterLostAnswer) return KillHard(game);
        // The popup is back, and only the same choice can be sent again.
        EXPECT_FALSE(game.app().isQuitRequested());
        EXPECT_THAT(VisibleTexts(game), testing::Not(testing::Contains("Cancel")));
        game.Run("back");
        Tap(game, "keep");
        return;
      case Mishap::KillAfterAnswer:
        Choose(game, card());
        while (game.server().TakeRequestLog().empty()) game.Run("wait 0.017");
        game.Run("wait 0.05");
        return KillHard(game);
    }
  }

  /// Plays the chooser on until its save is settled, choosing again as it did if it is asked again.
  void Settle() {
    TestGame& game = chooser();
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!IsRunning(game)) game.Start();
      game.Run("wait 3");
      if (game.app().isQuitRequested()) {
        game.Quit();
        continue;
      }
      if (TopScreen(game) != "DeviceMigrationScreen") return;
      Choose(game, card());
    }
    ADD_FAILURE() << "The choice never settled";
  }

  // A stopped game has no app and throws when asked for it, which is the sign used here.
  static bool IsRunning(TestGame& game) {
    try {
      std::ignore = game.app();
      return true;
    } catch (const Error&) {
      return false;
    }
  }
};

TEST_P(EveryMishapOfAChoice, EndsInOneWholeSaveTheChosenOne) {
  const bool afterSignIn = GetParam().afterSignIn;
  if (!afterSignIn) OutdateThePhone();
  // The tablet has 222 against the 111 in the cloud; the phone has 111 against the tablet's 333.
  const double mine = afterSignIn ? 222 : 111;
  const double theirs = afterSignIn ? 111 : 333;
  chooser().Run("until screen DeviceMigrationScreen");

  ChooseAndMeetTheMishap();
  Settle();
  ExpectOneWholeSave(chooser(), GetParam().keepCloud ? theirs : mine);
  // A second look after a restart shows that the result is stored and not just held in memory.
  chooser().Restart();
  ExpectOneWholeSave(chooser(), GetParam().keepCloud ? theirs : mine);

  // The other device still has its own save whole, and may be asked in its turn.
  TestGame& other = afterSignIn ? phone : tablet;
  chooser().Quit();
  other.Start();
  other.Run("wait 2");
  const SavedRecords local = LocalSave(other);
  EXPECT_EQ(Pearls(other), afterSignIn ? 111 : 333);
  // If this device is asked, its own conflict is open and the two saves may differ. Otherwise they
  // must match.
  if (TopScreen(other) != "DeviceMigrationScreen") EXPECT_EQ(CloudSave(other), local);
}

std::string NameOf(const testing::TestParamInfo<ChoiceCase>& info) {
  // Indexed by the value of Mishap, so the order must follow the enum. The first case is named
  // "SignIn_Cloud_Straight".
  constexpr const char* kMishaps[] = {"Straight", "KilledWhileOut", "KilledAfterLostAnswer", "LostAnswer",
                                      "KilledAfterAnswer"};
  return Format("{0}_{1}_{2}", info.param.afterSignIn ? "SignIn" : "OtherDevice",
                info.param.keepCloud ? "Cloud" : "Device", kMishaps[static_cast<int>(info.param.mishap)]);
}

// Two devices, two cards and five mishaps make 20 cases.
std::vector<ChoiceCase> AllChoiceCases() {
  std::vector<ChoiceCase> cases;
  for (const bool afterSignIn : {true, false}) {
    for (const bool keepCloud : {true, false}) {
      for (const Mishap mishap : {Mishap::None, Mishap::KillWhileOut, Mishap::KillAfterLostAnswer, Mishap::LostAnswer,
                                  Mishap::KillAfterAnswer}) {
        cases.push_back({afterSignIn, keepCloud, mishap});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(TwoDevices, EveryMishapOfAChoice, testing::ValuesIn(AllChoiceCases()), NameOf);

class AccountDeletion : public testing::Test {
 protected:
  AccountDeletion() { StartWithPearls(game, 777); }

  void Confirm(const std::string& word) {
    game.Resolve<ScreenManager>().Open<DeleteAccountScreen>();
    Tap(game, "word");
    game.Run("type " + word);
    Tap(game, "DeleteAccountScreen/confirm");
  }

  TestGame game;
};

TEST_F(AccountDeletion, WipesAllButTheExperimentGroupEvenWhenTheScreenIsClosedMeanwhile) {
  game.Resolve<ABGroupManager>().SetABGroupOnPrefs("b");
  game.app().preferences().SetInt("anything", 1);
  const Path keptAside = game.dataFolder() / "_gamesave.failed";
  WriteFileAtomically(keptAside / "1" / kSaveFolderName / "hard_currency.json", R"({"_amount":5})", Flush::No);
  // This request fails each time, and the deletion must still run to its end.
  game.server().Inject({.route = "DELETE /api/attributes"});
  Confirm("Delete");
  // Closes the screen right after the tap, so the rest of the deletion cannot lean on it.
  game.Resolve<ScreenManager>().HideAllScreens();
  WaitForQuit(game);

  // Launch and not Start, because a notice now waits for "continue" before the town can come up.
  game.Launch();
  EXPECT_FALSE(game.app().preferences().HasKey("anything"));
  EXPECT_FALSE(game.app().preferences().HasKey("dirty_persistence.length"));
  EXPECT_FALSE(std::filesystem::exists(keptAside)) << "a save kept aside goes with the account";
  EXPECT_EQ(game.app().container().Resolve<ABGroupManager>().GetABGroupDevicePrefs(), "b");
  Tap(game, "continue");
  game.Start();
  EXPECT_NE(Pearls(game), 777);
}

// The scene that shuts down after the wipe, with a cooldown running, must not hand it to the next account.
TEST_F(AccountDeletion, WritesNothingAfterTheWipe) {
  game.Run("wait 2");
  Confirm("Delete");
  WaitForQuit(game);
  game.Kill();

  std::vector<std::string> keys;
  const Json kept = Json::Parse(*ReadFile(game.dataFolder() / "preferences.json"));
  for (const auto& [key, value] : kept.AsObject()) {
    keys.push_back(key);
  }
  // The complete list: one more key, written during the shutdown, would fail the test.
  EXPECT_THAT(keys, testing::ElementsAre("already_accept_deleted_account_warning", "content_ab_group",
                                         "override_content_ab_group"));
}

TEST_F(AccountDeletion, ChangesNothingForAWrongWordOrAFailedRequest) {
  // Called so that the requests of the start do not show up in the log read below.
  CountSyncs(game);
  // One letter too many is refused, while "Delete" and "delete" are both taken: case does not
  // matter, the whole word does.
  Confirm("deleted");
  game.Run("wait 0.3");
  EXPECT_THAT(game.server().TakeRequestLog(), IsEmpty());
  game.Run("back");
  game.Run("wait 0.5");

  // Fails once. The save must be whole after that, and the same word must work on the next try.
  game.server().Inject({.route = "DELETE /api/players", .times = 1});
  Confirm("delete");
  game.Run("until screen GenericScreen");
  Tap(game, "GenericScreen/confirm");
  game.Run("wait 0.5");
  ExpectOneWholeSave(game, 777);

  Confirm("delete");
  WaitForQuit(game);
}

}  // namespace
}  // namespace qf::game
