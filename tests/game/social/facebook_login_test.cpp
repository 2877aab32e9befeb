/*
 * Plays the social login from the settings button to the paid reward, with the network's answers
 * scripted per test. A login passes through three steps, the network's answer, the reading of the
 * profile and the back end's link, and the first one to succeed leaves a reward that is paid when
 * its screen is confirmed. The tests kill or restart the game between those steps, fail them one
 * by one, and compare the pearls with the amount held at the start. The last fixture runs two
 * devices with one identity, where the second login leads to a choice between two saves.
 */
#include <gmock/gmock.h>

#include "game/account/account_services.h"
#include "game/services/local_save.h"
#include "game/services/prefs_manager.h"
#include "game/social/facebook_sdk_manager.h"
#include "support/save_checks.h"
#include "vendors/social_login.h"

namespace qf::game {
namespace {

using vendors::LocalSocialNetwork;
using LoginKind = LocalSocialNetwork::LoginAnswerKind;
using GraphKind = LocalSocialNetwork::GraphAnswerKind;

LocalSocialNetwork& Network(TestGame& game) { return game.app().container().Resolve<LocalSocialNetwork>(); }
FacebookSDKManager& Facebook(TestGame& game) { return game.Resolve<FacebookSDKManager>(); }

// Waits for the node first, since a screen may still be opening when the tap is asked for.
void Tap(TestGame& game, const std::string& path) {
  game.Run("until node " + path);
  game.Run("tap " + path);
}

/// From the settings, through the offer of the first login's reward when there is one.
void LogInFromSettings(TestGame& game) {
  Tap(game, "settingsButton");
  game.Run("until screen SettingsScreen");
  // Read before the taps, because the login about to happen changes the answer.
  const bool offered = !Facebook(game).IsLoggedInBefore();
  Tap(game, "facebook");
  if (offered) Tap(game, "FacebookLoginScreen/confirm");
  game.Run("wait 0.5");
}

// Looks through the whole list of screens, so one that lies under another counts too; TopScreen is
// the narrower question.
bool Shown(TestGame& game, std::string_view screen) {
  const Json state = game.State();
  for (const Json& name : state["screens"].AsArray()) {
    if (name.AsString() == screen) return true;
  }
  return false;
}

void ConfirmTheReward(TestGame& game) {
  game.Run("until screen RewardScreen");
  game.Run("wait 0.5");
  Tap(game, "RewardScreen/confirm");
}

class SocialLogin : public testing::Test {
 protected:
  // The baseline is taken before any login, so a test can state its result as this amount plus the
  // reward.
  SocialLogin() {
    game.Start();
    pearls = Pearls(game);
  }

  TestGame game;
  double pearls = 0;
};

TEST_F(SocialLogin, TheFirstLoginPaysItsRewardOnceThroughAKillJustAfterTheGrant) {
  Network(game).SetLoginAnswer({LoginKind::LogIn});
  LogInFromSettings(game);
  ConfirmTheReward(game);
  // The write pass after the grant, and then no more.
  game.Run("wait 0.6");
  game.Kill();
  game.Start();
  game.Run("wait 1");
  EXPECT_FALSE(Shown(game, "RewardScreen"));
  EXPECT_EQ(Pearls(game), pearls + FacebookSDKManager::DEFAULT_REWARD_AMOUNT);
  // The session outlived the kill, and the profile came with it.
  EXPECT_TRUE(Facebook(game).IsLoggedIn());
  EXPECT_EQ(Facebook(game).UserName(), "Marsh Visitor");
  EXPECT_EQ(Facebook(game).UserFriends().size(), 40);
  EXPECT_EQ(Facebook(game).FriendCount(), 40);

  // Logging out does not bring the reward back: the second login must leave the pearls at one
  // reward above the baseline.
  Facebook(game).Logout();
  Network(game).SetLoginAnswer({LoginKind::LogIn});
  LogInFromSettings(game);
  game.Run("wait 1");
  EXPECT_FALSE(Shown(game, "RewardScreen"));
  EXPECT_EQ(Pearls(game), pearls + FacebookSDKManager::DEFAULT_REWARD_AMOUNT);
}

// The pearls are paid on confirming, not on showing. A kill with the screen still up must
// therefore keep the debt, and the start after the payment must no longer know of it.
TEST_F(SocialLogin, ARewardNotYetConfirmedIsOfferedAgainAtTheNextStartAndPaidOnce) {
  Network(game).SetLoginAnswer({LoginKind::LogIn});
  LogInFromSettings(game);
  game.Run("until screen RewardScreen");
  // Gives the save's write pass time to store that a reward is due, before the kill.
  game.Run("wait 0.6");
  game.Kill();
  game.Start();
  ConfirmTheReward(game);
  game.Run("wait 0.6");
  game.Restart();
  game.Run("wait 1");
  EXPECT_FALSE(Shown(game, "RewardScreen"));
  EXPECT_EQ(Pearls(game), pearls + FacebookSDKManager::DEFAULT_REWARD_AMOUNT);
}

// The settings name the amount; the screens show its whole part, and that is what is paid, never a charge.
TEST(SocialLoginReward, PaysTheWholeAmountThatItsScreenShows) {
  // 12.5 pays 12, its whole part; -30 is no valid reward and falls back to the default amount.
  for (const auto& [setting, paid] :
       {std::pair{"12.5", 12.0}, std::pair{"-30", FacebookSDKManager::DEFAULT_REWARD_AMOUNT}}) {
    SCOPED_TRACE(setting);
    TestGame game;
    // Published before the start, so that the game finds the setting when it loads. Each setting
    // gets a game of its own for the same reason.
    game.server().Publish("remote_settings.json", std::string(R"({"fb_login_reward_amount": )") + setting + "}");
    game.Start();
    const double pearls = Pearls(game);
    Network(game).SetLoginAnswer({LoginKind::LogIn});
    LogInFromSettings(game);
    game.Run("until screen RewardScreen");
    EXPECT_THAT(VisibleTexts(game), testing::Contains(Format("{0}", paid)));
    ConfirmTheReward(game);
    game.Run("wait 0.5");
    EXPECT_EQ(Pearls(game), pearls + paid);
  }
}

// One way for a login to fail. The defaults describe a login that succeeds, so a case names only
// the step that goes wrong, and the steps before it work.
struct Mishap {
  const char* name;
  LoginKind login = LoginKind::LogIn;
  GraphKind graph = GraphKind::Answer;
  /// The back end refuses the link.
  bool refuseLink = false;
};

class EveryFailedLogin : public SocialLogin, public testing::WithParamInterface<Mishap> {};

// Among them the profile that could not be read, which once counted as a login and paid the reward.
TEST_P(EveryFailedLogin, EarnsNothingAndLeavesTheRewardForALaterLogin) {
  // The three steps are set in the order in which a login meets them.
  Network(game).SetLoginAnswer({GetParam().login});
  Network(game).SetGraphAnswer(GetParam().graph);
  if (GetParam().refuseLink) game.server().Inject({.route = "POST /api/social-medias/connect", .times = 1});
  LogInFromSettings(game);
  game.Run("wait 1");
  EXPECT_FALSE(Shown(game, "RewardScreen"));
  EXPECT_FALSE(Facebook(game).IsLoggedInBefore());
  // Neither mark may be left behind: a login counted as done would withhold the later reward, and
  // a reward marked as due would be offered at the next start.
  EXPECT_FALSE(game.Resolve<PrefsManager>().Get(FacebookSDKManager::FB_NEED_GATHER_REWARD, false));
  EXPECT_EQ(Pearls(game), pearls);
  // Goes back until no screen is left, so that the settings button can be reached again. The limit
  // of three keeps a screen that will not close from looping forever.
  for (int screens = 0; screens < 3 && !TopScreen(game).empty(); ++screens) {
    game.Run("back");
    game.Run("wait 0.5");
  }

  // A refused link keeps the profile that was read, as a logged-in player's.
  if (Facebook(game).IsLoggedIn()) Facebook(game).Logout();
  Network(game).SetLoginAnswer({LoginKind::LogIn});
  Network(game).SetGraphAnswer(GraphKind::Answer);
  LogInFromSettings(game);
  // The refusal was injected for one request only, so this second login is linked and pays in the
  // LinkRefused case as well.
  ConfirmTheReward(game);
  game.Run("wait 0.5");
  EXPECT_EQ(Pearls(game), pearls + FacebookSDKManager::DEFAULT_REWARD_AMOUNT);
}

// The suite has no prefix, and each case's name becomes part of its test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(, EveryFailedLogin,
                         testing::Values(Mishap{"Cancelled", LoginKind::Cancel}, Mishap{"Refused", LoginKind::Error},
                                         Mishap{"NoResult", LoginKind::NoResult},
                                         Mishap{"Unexpected", LoginKind::Unexpected},
                                         Mishap{"ProfileFailed", LoginKind::LogIn, GraphKind::Error},
                                         Mishap{"ProfileCancelled", LoginKind::LogIn, GraphKind::Cancel},
                                         Mishap{"NoProfile", LoginKind::LogIn, GraphKind::NoResult},
                                         Mishap{"LinkRefused", LoginKind::LogIn, GraphKind::Answer, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialLogin, AProfileWithoutFriendsKeepsTheEarlierOnesAndANameIsNeverMarkup) {
  Network(game).SetLoginAnswer({LoginKind::LogIn});
  LogInFromSettings(game);
  ConfirmTheReward(game);
  game.Run("wait 0.5");
  // The local network keeps its account in this file, so rewriting it changes what the next
  // FetchUserData reads.
  const Path file = game.dataFolder() / LocalSocialNetwork::kFileName;
  Json account = Json::Parse(ReadFile(file).value());
  account.Set("name", "<b>{0}</b> <sprite=../x>");
  // A null list says nothing about friends, so the 40 already known stay. The empty array further
  // down says that there are none, and clears them.
  account.Set("friends", Json());
  WriteFile(file, account.Dump());
  Facebook(game).FetchUserData([](bool) {}, [](const std::string&) {});
  game.Run("wait 0.5");
  EXPECT_EQ(Facebook(game).UserFriends().size(), 40);

  account.Set("friends", Json::Array{});
  account.Set("totalFriends", 0);
  WriteFile(file, account.Dump());
  Facebook(game).FetchUserData([](bool) {}, [](const std::string&) {});
  game.Run("wait 0.5");
  EXPECT_EQ(Facebook(game).UserFriends().size(), 0);
  EXPECT_EQ(Facebook(game).FriendCount(), 0);

  // The reward was paid above, so the mark is set by hand to bring back the screen that shows the
  // name.
  game.Resolve<PrefsManager>().Set(FacebookSDKManager::FB_NEED_GATHER_REWARD, true);
  Facebook(game).ShowRewardScreen();
  game.Run("until screen RewardScreen");
  // Each < is replaced by a lookalike, which leaves no tag to parse, and {0} comes through as
  // typed instead of being filled in as a placeholder.
  EXPECT_THAT(VisibleTexts(game), testing::Contains(testing::HasSubstr("\u2039b>{0}\u2039/b> \u2039sprite=../x>")));
}

/// The phone has logged in and collected its reward; the tablet has played by itself, and then logs in as the same
/// person, whose identity is the phone's player's.
class TwoDevicesOneSocialIdentity : public testing::TestWithParam<bool> {
 protected:
  // Leaves the cloud with the phone's 111 pearls plus the reward, and the tablet with 222 and no
  // login. The different amounts tell which save was kept.
  TwoDevicesOneSocialIdentity() {
    StartWithPearls(phone, 111);
    Network(phone).SetLoginAnswer({LoginKind::LogIn});
    LogInFromSettings(phone);
    ConfirmTheReward(phone);
    phone.Run("wait 0.6");
    Sync(phone);
    phone.Quit();
    // The same person, not yet logged in on the tablet.
    Json account = Json::Parse(ReadFile(phone.dataFolder() / LocalSocialNetwork::kFileName).value());
    // The account file is copied with its identity but logged out, and before the tablet starts.
    account.Set("loggedIn", false);
    WriteFile(tablet.dataFolder() / LocalSocialNetwork::kFileName, account.Dump());
    StartWithPearls(tablet, 222);
  }

  // The order of these members matters: the second device is made from the phone, and the
  // reference needs the device.
  TestGame phone;
  std::unique_ptr<TestGame> second = phone.SecondDevice();
  TestGame& tablet = *second;
};

TEST_P(TwoDevicesOneSocialIdentity, TheSecondConnectLeadsToTheMigrationAndEitherChoiceKeepsOneWholeSave) {
  const bool keepCloud = GetParam();
  Network(tablet).SetLoginAnswer({LoginKind::LogIn});
  LogInFromSettings(tablet);
  tablet.Run("until screen DeviceMigrationScreen");
  tablet.Run("wait 0.3");
  Tap(tablet, keepCloud ? "cloud" : "device");
  tablet.Run("wait 0.4");
  Tap(tablet, "DeviceMigrationScreen/confirm");
  Tap(tablet, "keep");
  double pearls = 111 + FacebookSDKManager::DEFAULT_REWARD_AMOUNT;
  if (keepCloud) {
    // Taking the cloud's save ends in a request to quit. The wait is at most 300 frames of 0.016
    // s, about 4.8 s, and the restart then loads the save that was taken.
    for (int frame = 0; frame < 300 && !tablet.app().isQuitRequested(); ++frame) tablet.Run("wait 0.016");
    ASSERT_TRUE(tablet.app().isQuitRequested());
    tablet.Quit();
    tablet.Start();
  } else {
    // This save had never logged in: its first login's reward is its own, once.
    ConfirmTheReward(tablet);
    pearls = 222 + FacebookSDKManager::DEFAULT_REWARD_AMOUNT;
  }
  tablet.Run("wait 2.5");
  tablet.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  // The local records are read right after the forced sync, and the cloud's half a second later,
  // when the upload has had time to arrive. Equal records show one whole save and not a mixture.
  const SavedRecords local = LocalSave(tablet);
  tablet.Run("wait 0.5");
  EXPECT_NE(TopScreen(tablet), "DeviceMigrationScreen");
  EXPECT_FALSE(Shown(tablet, "RewardScreen"));
  EXPECT_EQ(Pearls(tablet), pearls);
  EXPECT_EQ(CloudSave(tablet), local);
  EXPECT_TRUE(Facebook(tablet).IsLoggedIn());
}

INSTANTIATE_TEST_SUITE_P(, TwoDevicesOneSocialIdentity, testing::Bool(),
                         [](const auto& info) { return info.param ? "KeepingTheCloud" : "KeepingThisDevice"; });

}  // namespace
}  // namespace qf::game
