/*
 * Plays the settings menu in a town whose scene is given one fake object for the Facebook account,
 * the inbox and the notification kinds. Tests change the fields of that object and tap the menu,
 * then read its texts, the preferences or the object again. The fixture's Open starts the game
 * each time it is called, so a second call in a test also checks what survives a restart. The fake
 * lives in the fixture and keeps its fields across such starts.
 */
#include "game/account/settings_screen.h"

#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/button.h"
#include "game/account/account_services.h"
#include "game/account/credits_screen.h"
#include "game/save/save_game_listener.h"
#include "game/save/save_signals.h"
#include "game/services/audio_manager.h"
#include "support/test_town.h"
#include "vendors/sign_in.h"

namespace qf::game {
namespace {

using testing::StartsWith;

struct FakeServices final : IFacebookAccount, IMessageInbox, INotificationKinds {
  // Set by the fixture while the scene is built; OpenInbox follows it without a check.
  ScreenManager* screens = nullptr;
  bool loggedIn = false;
  // Set when the reward screen is shown, and read back as "logged in before", so the reward is
  // offered once.
  bool rewarded = false;
  // Empty lets the login succeed; any other text makes it fail with that message.
  std::string loginError;

  bool IsLoggedIn() const override { return loggedIn; }
  bool IsLoggedInBefore() const override { return rewarded; }
  std::string UserID() const override { return "face"; }
  std::string UserProof() const override { return "face key"; }
  std::string UserName() const override { return "Mabel"; }
  int FriendCount() const override { return 0; }
  std::string FirstLoginCurrencyReward() const override { return "hard_currency"; }
  // A fraction on purpose: the menu must show "+50", so it is cut off and not rounded to 51.
  double RewardAmount() const override { return 50.9; }
  void Login(std::function<void()> onSuccess, SignInFailure onFailure) override {
    // The state is set before the callback runs, so a callback that asks IsLoggedIn gets the new
    // answer.
    loggedIn = loginError.empty();
    loggedIn ? onSuccess() : onFailure(loginError);
  }
  void Logout() override { loggedIn = false; }
  void ShowRewardScreen() override { rewarded = true; }

  bool HasMessageToCollect() const override { return true; }
  void OpenInbox() override { screens->Open<CreditsScreen>(); }
  // The credits screen plays the inbox here; the cast gives null, hence false, for other screens.
  bool IsInboxScreen(const UIScreen& screen) const override { return dynamic_cast<const CreditsScreen*>(&screen); }

  // "timed_gacha" comes twice, so that the menu has to merge the two into one switch.
  std::vector<std::string> SchedulerIds() const override { return {"timed_gacha", "content_event", "timed_gacha"}; }
};

class SettingsMenu : public TestTown {
 protected:
  // The services are bound while the scene is being set up, before the gear is tapped and the menu
  // asks for them.
  void Open() {
    StartWith([this](Container& scene) {
      services.screens = &scene.Resolve<ScreenManager>();
      scene.BindInstance(services).As<IFacebookAccount, IMessageInbox, INotificationKinds>();
    });
    Tap("settingsButton");
  }

  bool IsOpen() { return screens().IsShown<SettingsScreen>(); }

  FakeServices services;
};

TEST_F(SettingsMenu, TheGearOpensAndClosesItAndSoundStaysAsChosen) {
  PublishSettings("{}");
  Open();
  EXPECT_FALSE(Shows("deleteAccount"));
  EXPECT_EQ(TextAt("userId"), "ID: " + game.app().device().id());
  Tap("effects");
  EXPECT_TRUE(game.Resolve<AudioManager>().IsEnvironmentSoundMuted());
  Tap("settingsButton");
  EXPECT_FALSE(IsOpen());

  Open();
  // This is a new run, so the switch shows what was stored: effects off, music untouched.
  EXPECT_TRUE(Shows("effects/off"));
  EXPECT_TRUE(Shows("music/on"));
  Tap("effects");
  EXPECT_FALSE(game.Resolve<AudioManager>().SFXMute());
  EXPECT_FALSE(game.Resolve<AudioManager>().IsEnvironmentSoundMuted());
}

TEST_F(SettingsMenu, AFailedSaveStaysOnShowUntilOneSucceeds) {
  Open();
  // Forces a save, lets the given time pass, and returns the status then on show.
  const auto save = [&](double seconds) {
    game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
    Wait(seconds);
    return TextAt("saveStatus");
  };
  EXPECT_EQ(save(0.5), "Success!");
  // After 3.5 seconds the text says 3s: just whole seconds that have passed are counted.
  EXPECT_EQ(save(3.5), "Saved to the cloud 3s ago");

  game.server().Inject({.route = "PUT /api/sync"});
  EXPECT_EQ(save(0.5), "The cloud is out of reach");
  // Looks one frame after another save has begun: the failure stays on show and does not give way
  // while that save is under way.
  EXPECT_EQ(save(1.0 / 60), "The cloud is out of reach");
  game.server().ClearFaults();
  EXPECT_EQ(save(0.5), "Success!");
  game.log.errors.clear();
}

TEST_F(SettingsMenu, TheGameServiceStaysSignedInOrOutAcrossRestarts) {
  Open();
  Tap("gameService");
  Tap("SignInSheet/signIn");
  EXPECT_FALSE(IsOpen());

  Open();
  EXPECT_THAT(TextAt("gameService/label"), StartsWith("Sign out"));
  Tap("gameService");
  Tap("GenericScreen/confirm");
  EXPECT_THAT(TextAt("gameService/label"), StartsWith("Sign in"));

  // The third run checks the sign-out: the account must not come back with the restart.
  Open();
  EXPECT_FALSE(game.Resolve<vendors::ISignInService>().account());
}

TEST_F(SettingsMenu, AnotherPlayersIdentityLeadsToTheChoiceOfSave) {
  Open();
  Tap("gameService");
  Tap("SignInSheet/signIn");
  const auto other = game.SecondDevice();
  other->Start();
  const char* file = vendors::LocalSignIn::kFileName;
  // Copying the account file gives the second device the first one's identity while it keeps its
  // own save.
  WriteFile(other->dataFolder() / file, *ReadFile(game.dataFolder() / file));

  std::string contested;
  // The string is declared before the subscription that writes to it, so it outlives the
  // subscription.
  const Subscription conflicts = other->app().signalBus().Subscribe<OnSaveConflictSignal>(
      [&](const OnSaveConflictSignal& signal) { contested = signal.conflict.userId; });
  // The tap helpers of the fixture drive its own game, so the other device is sent plain commands.
  for (const char* command : {"tap settingsButton", "until node gameService", "tap gameService", "until node signIn",
                              "tap signIn", "wait 1"}) {
    other->Run(command);
  }
  EXPECT_EQ(contested, game.Resolve<vendors::ISignInService>().account()->id);
  game.log.errors.clear();
}

TEST_F(SettingsMenu, FacebookRewardsOnlyTheFirstLogin) {
  Open();
  EXPECT_EQ(TextAt("facebook/reward"), "+50");
  Tap("facebook");
  Tap("FacebookLoginScreen/confirm");
  EXPECT_TRUE(services.rewarded);
  EXPECT_FALSE(IsOpen());

  Tap("settingsButton");
  Tap("facebook");
  // Tapping the button while logged in asks whether to log out, and this confirms it.
  Tap("GenericScreen/confirm");
  EXPECT_FALSE(services.loggedIn);
  EXPECT_FALSE(Shows("facebook/rewardIcon"));

  services.loginError = "no answer";
  Tap("facebook");
  EXPECT_TRUE(Says("Could not log in to Facebook"));

  services.loginError.clear();
  Tap("settingsButton");
  Tap("facebook");
  // The second successful login ends in a plain greeting, as the reward has been given.
  EXPECT_TRUE(Says("You are logged in as Mabel. The kettle is on."));
}

TEST_F(SettingsMenu, TheGearWearsABadgeWhileMailWaitsUnseen) {
  Open();
  game.app().signalBus().Fire<OnMessageReceivedResponseSignal>();
  EXPECT_TRUE(Shows("settingsButton/unread"));
  Tap("mail");
  EXPECT_FALSE(IsOpen());
  // The mail is still uncollected, but the badge hides while the inbox is open and returns once it
  // is closed.
  EXPECT_FALSE(Shows("settingsButton/unread"));
  game.Run("back");
  Wait();
  EXPECT_TRUE(Shows("settingsButton/unread"));
}

TEST_F(SettingsMenu, EachKindOfNotificationHasOneSwitchAndATapStoresThemAll) {
  Open();
  Tap("notifications");
  EXPECT_EQ(At("kinds").children().size(), 2u);
  Tap("timed_gacha");
  // The default of -1 tells a key that was not written from a stored 0. One tap stores 0 for the
  // tapped kind and 1 for the other.
  EXPECT_EQ(game.app().preferences().GetInt("timed_gacha_enabled", -1), 0);
  EXPECT_EQ(game.app().preferences().GetInt("content_event_enabled", -1), 1);
}

}  // namespace
}  // namespace qf::game
