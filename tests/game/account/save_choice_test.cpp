#include "engine/device/preferences.h"
#include "game/account/delete_account_screen.h"
#include "game/services/ab_group_manager.h"
#include "game/services/local_save.h"
#include "game/ui/screens/screen_manager.h"
#include "support/save_checks.h"
#include "vendors/sign_in.h"

namespace qf::game {
namespace {

using testing::IsEmpty;
using testing::IsSupersetOf;

void SignIn(const TestGame& game) {
  WriteFile(game.dataFolder() / vendors::LocalSignIn::kFileName, R"({"id":"gran","userName":"Gran"})");
}

void Tap(TestGame& game, const std::string& path) {
  game.Run("until node " + path);
  game.Run("tap " + path);
}

void Choose(TestGame& game, const std::string& card) {
  game.Run("until screen DeviceMigrationScreen");
  game.Run("wait 0.3");
  Tap(game, card);
  game.Run("wait 0.4");
  Tap(game, "DeviceMigrationScreen/confirm");
  Tap(game, "keep");
}

void WaitForQuit(TestGame& game) {
  for (int frame = 0; frame < 300 && !game.app().isQuitRequested(); ++frame) game.Run("wait 0.016");
  ASSERT_TRUE(game.app().isQuitRequested());
  const Path folder = LocalSaveFolder(game.app());
  game.Quit();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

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
  void OutdateThePhone() {
    Choose(tablet, "cloud");
    WaitForQuit(tablet);
    tablet.Start();
    ExpectOneWholeSave(tablet, 111);
    const veltrane::PersistenceItem extra{"tablet_only", "{}"};
    tablet.Resolve<PlayerPersistenceManager>().pendingItems().Put({&extra, 1});
    StartWithPearls(tablet, 333);
    tablet.Quit();
    phone.Start();
  }

  TestGame phone;
  std::unique_ptr<TestGame> second = phone.SecondDevice();
  TestGame& tablet = *second;
};

TEST_F(TwoDevices, KeepingThisDevicesPlayerMovesTheSignInToIt) {
  tablet.Run("until screen DeviceMigrationScreen");
  EXPECT_THAT(VisibleTexts(tablet), IsSupersetOf({"This device", "0222", "Cloud", "0111", "Episode 01"}));
  Choose(tablet, "device");
  tablet.Run("wait 2.5");
  ExpectOneWholeSave(tablet, 222);
  tablet.Restart();
  ExpectOneWholeSave(tablet, 222);
}

TEST_F(TwoDevices, KeepingTheOutdatedSaveMakesTheCloudACopyOfIt) {
  OutdateThePhone();
  phone.Run("until screen DeviceMigrationScreen");
  CountSyncs(phone);
  phone.Run("away 100");
  Sync(phone);
  EXPECT_EQ(CountSyncs(phone), 0);

  Choose(phone, "device");
  phone.Run("wait 2.5");
  ExpectOneWholeSave(phone, 111);
}

TEST_F(TwoDevices, KeepingTheCloudSaveLetsNothingOfTheOutdatedOneThrough) {
  OutdateThePhone();
  SetPearls(phone, 112);
  const SavedRecords cloud = CloudSave(phone);
  Choose(phone, "cloud");
  WaitForQuit(phone);
  phone.Launch();
  EXPECT_EQ(CloudSave(phone), cloud);
  phone.Start();
  ExpectOneWholeSave(phone, 333);
}

TEST_F(TwoDevices, AChoiceThatFailsCanBeChangedAndMadeAgain) {
  tablet.server().Inject({.route = "PUT /api/devices/migrate", .times = 1});
  Choose(tablet, "cloud");
  tablet.Run("wait 0.5");
  tablet.Run("back");
  Tap(tablet, "DeviceMigrationScreen/cancel");
  tablet.Run("wait 1");
  EXPECT_THAT(VisibleTexts(tablet), testing::Contains("Tap to choose").Times(testing::Ge(2)));
  EXPECT_FALSE(tablet.app().isQuitRequested());

  Choose(tablet, "device");
  tablet.Run("wait 2.5");
  ExpectOneWholeSave(tablet, 222);
}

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
  game.server().Inject({.route = "DELETE /api/attributes"});
  Confirm("Delete");
  game.Resolve<ScreenManager>().HideAllScreens();
  WaitForQuit(game);

  game.Launch();
  EXPECT_FALSE(game.app().preferences().HasKey("anything"));
  EXPECT_FALSE(game.app().preferences().HasKey("dirty_persistence.length"));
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
  EXPECT_THAT(keys, testing::ElementsAre("already_accept_deleted_account_warning", "content_ab_group",
                                         "override_content_ab_group"));
}

TEST_F(AccountDeletion, ChangesNothingForAWrongWordOrAFailedRequest) {
  CountSyncs(game);
  Confirm("deleted");
  game.Run("wait 0.3");
  EXPECT_THAT(game.server().TakeRequestLog(), IsEmpty());
  game.Run("back");
  game.Run("wait 0.5");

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
