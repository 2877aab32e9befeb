/*
 * Drives the ways of signing in through local sign-in services whose next answer a test sets
 * beforehand. A test then taps through the settings or calls a manager directly, lets the game
 * run, and checks what came of it: the nickname, the kept id, the request log or the logged
 * errors. Callbacks mostly append to one string, so a missing, doubled or misplaced answer shows
 * in a single comparison. Waits matter, as the answers of the platform arrive while the game runs
 * and not inside the call.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/device/device.h"
#include "game/account/apple_sign_in_manager.h"
#include "game/account/settings_screen.h"
#include "game/loading/social_manager.h"
#include "game/services/prefs_manager.h"
#include "support/test_town.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"
#include "vendors/credential_sign_in.h"
#include "vendors/sign_in.h"

namespace qf::game {
namespace {

using vendors::AuthorizationErrorCode;
using vendors::CredentialState;
using vendors::LocalCredentialSignIn;
using vendors::LocalSignIn;

class AccountSignIn : public TestTown {
 protected:
  void SetUp() override { game.Start(); }

  void OpenSettings() {
    Tap("settingsButton");
    game.Run("until screen SettingsScreen");
  }
  // Gives "" both when no player is held and when the player has no name, so an empty result does
  // not tell the two apart.
  [[nodiscard]] std::string Nickname() {
    const auto& player = game.Resolve<veltrane::VeltraneSDK>().player().player();
    return player ? player->nickname : "";
  }
  [[nodiscard]] LocalSignIn& service() { return game.app().container().Resolve<LocalSignIn>(); }
  [[nodiscard]] LocalCredentialSignIn& credentials() { return game.app().container().Resolve<LocalCredentialSignIn>(); }
  [[nodiscard]] AppleSignInManager& apple() { return game.Resolve<AppleSignInManager>(); }
  // Matches a whole log entry, method and route together, such as "POST
  // /api/social-medias/connect".
  [[nodiscard]] bool Asked(std::string_view request) {
    const auto log = game.server().TakeRequestLog();
    return std::ranges::find(log, request) != log.end();
  }

  // Bounds the nickname request and the routine that tests start. As a member of the derived
  // fixture it ends before the game, which belongs to the base.
  Lifetime m_lifetime;
};

TEST_F(AccountSignIn, TheFirstSignInNamesThePlayerAndALaterOneLeavesTheNameAlone) {
  EXPECT_EQ(Nickname(), "");
  OpenSettings();
  Tap("gameService");
  Tap("SignInSheet/signIn");
  Wait();
  EXPECT_EQ(Nickname(), LocalSignIn::kNewUserName);
  EXPECT_FALSE(game.Resolve<ScreenManager>().IsShown<SettingsScreen>());

  // The name is changed past the screens, so that the sign-in after the restart meets a name it
  // could wrongly overwrite with kNewUserName.
  ASSERT_TRUE(game.Await(game.Resolve<veltrane::VeltraneSDK>().player().UpdateNickname(m_lifetime, "Mabel")));
  Wait();
  game.Restart();
  // Nothing is tapped after the restart: the sign-in has to come back by itself.
  EXPECT_TRUE(game.Resolve<BaseSocialManager>().Authenticated());
  EXPECT_EQ(Nickname(), "Mabel");
}

TEST_F(AccountSignIn, ACancelledOrRefusedSignInSaysSoAndLinksNothing) {
  // Ask brings up a sheet, which the test cancels; Refuse fails without one. Both must end in the
  // same popup, with nothing sent to link an account.
  for (const auto answer : {LocalSignIn::Answer::Ask, LocalSignIn::Answer::Refuse}) {
    service().SetAnswer(answer);
    OpenSettings();
    Tap("gameService");
    if (answer == LocalSignIn::Answer::Ask) Tap("SignInSheet/cancel");
    EXPECT_TRUE(Says("Not signed in"));
    Tap("GenericScreen/confirm");
    EXPECT_FALSE(game.Resolve<BaseSocialManager>().Authenticated());
    EXPECT_FALSE(Asked("POST /api/social-medias/connect"));
    EXPECT_EQ(Nickname(), "");
    // The gear closes the settings again, so that the next round's OpenSettings opens them and
    // does not shut them.
    Tap("settingsButton");
  }
}

TEST_F(AccountSignIn, ASignInAskedForWhileAnotherRunsIsAnsweredWithIt) {
  service().SetAnswer(LocalSignIn::Answer::Ask);
  auto& social = game.Resolve<BaseSocialManager>();
  std::string answers;
  social.SignIn([&] { answers += "first+"; }, [&] { answers += "first-"; }, false);
  // No frame runs between the two calls, so the second request surely meets the first one still
  // open. One tap on the sheet then answers both, in the order they asked.
  social.SignIn([&] { answers += "second+"; }, [&] { answers += "second-"; }, false);
  Tap("SignInSheet/signIn");
  Wait();
  EXPECT_EQ(answers, "first+second+");
}

TEST_F(AccountSignIn, GameCenterAsksOnceARunTakesNoNameOfUnknownAndNeverSignsOut) {
  // Spaces and mixed case are part of the test: "  UnKnown " must still count as no name, so
  // GetUsername gives "" and the player stays unnamed.
  WriteFile(game.dataFolder() / LocalSignIn::kFileName, R"({"id":"gc","userName":"  UnKnown ","key":"k"})");
  service().SetAnswer(LocalSignIn::Answer::Cancel);
  iOSSocialManager gameCenter(game.app().container());
  std::string answers;
  // Makes a callback that adds one character, '+' for success and '-' for failure. It holds the
  // string by reference and the character by value.
  const auto note = [&](char c) { return [&answers, c] { answers += c; }; };
  gameCenter.SignIn(note('+'), note('-'), /*silent=*/false);
  Wait();
  // Refused once, it answers at once and shows nothing.
  service().SetAnswer(LocalSignIn::Answer::SignIn);
  // The service would now say yes, so the second '-' can only come from the refusal this manager
  // remembers. No Wait precedes the check, hence the answer is given inside the call.
  gameCenter.SignIn(note('+'), note('-'), /*silent=*/false);
  EXPECT_EQ(answers, "--");

  // The refusal is held by the manager object, so a new one on the same container asks again and
  // gets its '+'.
  iOSSocialManager fresh(game.app().container());
  fresh.SignIn(note('+'), note('-'), /*silent=*/false);
  Wait();
  EXPECT_EQ(answers, "--+");
  EXPECT_EQ(fresh.GetID(), "gc");
  EXPECT_EQ(fresh.GetUsername(), "");
  EXPECT_EQ(Nickname(), "");
  // SignOut is called for its lack of effect: the manager stays authenticated.
  fresh.SignOut();
  EXPECT_TRUE(fresh.Authenticated());
  EXPECT_THAT(game.log.errors,
              testing::Contains("[iOSSocialManager].[GetUsername] Tried to get username before authenticating."));
  game.log.errors.clear();
}

// The service that signed the player in is handed out only once it has; a run without a service never signs in, and
// reads nothing of a player.
TEST_F(AccountSignIn, ThePlatformIsReadOnlyOnceSignedInAndARunWithoutAServiceNeverIs) {
  EditorSocialManager editor(game.app().container());
  std::string answers;
  editor.SignIn([&] { answers += '+'; }, [&] { answers += '-'; }, /*silent=*/false);
  EXPECT_EQ(answers, "-") << "at once";
  EXPECT_FALSE(editor.Authenticated());
  EXPECT_EQ(editor.MediaPlatform(), veltrane::SocialMediaPlatform::GOOGLE_PLAY_GAMES);
  EXPECT_EQ(editor.GetUsername(), "");
  EXPECT_EQ(editor.GetID(), "");
  EXPECT_EQ(editor.GetPlatform(), nullptr);
  EXPECT_THAT(game.log.errors,
              testing::IsSupersetOf(
                  {"[EditorSocialManager].[GetUsername] Attempted to get username before authenticating.",
                   "[EditorSocialManager].[GetID] Attempted to get social user ID before authenticating.",
                   "[EditorSocialManager].[GetPlatform] Attempted to get social platform before authenticating."}));
  EXPECT_EQ(Nickname(), "") << "a failed sign-in names nobody";
  // Its platform has nobody to give, and asks nobody.
  EditorSocialPlatform platform;
  // The routine has no callback, so the check is on what it leaves behind: no account and no
  // sheet.
  game.app().routines().Start(m_lifetime, platform.SignIn(false));
  Wait();
  EXPECT_FALSE(platform.account());
  EXPECT_FALSE(service().isSheetShown());

  auto& social = game.Resolve<BaseSocialManager>();
  EXPECT_EQ(social.GetPlatform(), nullptr);
  EXPECT_THAT(game.log.errors, testing::Contains("[GooglePlaySocialManager].[GetPlatform] Tried to get user Social "
                                                 "Platform before authenticating."));
  service().SetAnswer(LocalSignIn::Answer::SignIn);
  // Both callbacks are empty functions; the sign-in has to finish without them.
  social.SignIn({}, {}, /*silent=*/false);
  Wait();
  ASSERT_TRUE(social.Authenticated());
  // Compares addresses: the manager hands out the very service of the container, not another
  // object.
  EXPECT_EQ(social.GetPlatform(), &service());
  game.log.errors.clear();
}

TEST_F(AccountSignIn, TheAccountSignInFromTheSettingsKeepsItsIdInTheSaveEvenWhenKilled) {
  OpenSettings();
  credentials().SetAnswer(LocalCredentialSignIn::Answer::Cancel);
  Tap("apple");
  Wait(1);
  EXPECT_TRUE(
      Says("Signing in with Apple did not finish, so nothing has changed. You can sign in here whenever you like."));
  // "INVALID" is what LoggedInUserID gives while no id is kept.
  EXPECT_EQ(apple().LoggedInUserID(), "INVALID");
  Tap("GenericScreen/confirm");
  game.log.errors.clear();

  credentials().SetAnswer(LocalCredentialSignIn::Answer::Ask);
  OpenSettings();
  Tap("apple");
  Tap("CredentialSheet/continue");
  Wait(1);
  EXPECT_TRUE(Says("Your town now follows your Apple account."));
  const std::string id = apple().LoggedInUserID();
  EXPECT_EQ(id, credentials().userId());
  // The game is killed right after the popup, so the id must already be in the save by the time
  // the player is told of success.
  game.Kill();
  game.Start();
  EXPECT_EQ(apple().LoggedInUserID(), id);
  OpenSettings();
  // With an id kept there is nothing left to sign in to, so the button is gone.
  EXPECT_FALSE(Shows("apple"));
}

TEST_F(AccountSignIn, EachAnswerOfTheAutomaticSignInReachesItsCallerOnce) {
  struct Case {
    // Reads the other way round from what one may expect: "" means an id is kept before the
    // attempt, "none" that there is none.
    std::string stored;
    CredentialState state;
    std::optional<AuthorizationErrorCode> failure;
    // "+" for success, or "-" followed by the failure message.
    std::string answer;
    /// What is kept afterwards: "old", "new" or "INVALID".
    std::string kept;
  };
  // Take the second row: an id is kept but its credential is NotFound, so the quick login runs,
  // finds another credential and succeeds. That gives "+" and a kept id unlike the first, "new". A
  // revoked credential drops the id, while a transferred one or a failed query leaves it.
  const Case cases[] = {
      {"", CredentialState::Authorized, {}, "+", "old"},
      {"", CredentialState::NotFound, {}, "+", "new"},
      {"", CredentialState::Revoked, {}, "-Revoked", "INVALID"},
      {"", CredentialState::Transferred, {}, "-Transferred", "old"},
      {"", CredentialState::Authorized, AuthorizationErrorCode::Failed, "-The authorization attempt failed", "old"},
      {"none", CredentialState::NotFound, {}, "-No credential is kept on this device", "INVALID"},
  };
  PrefsManager& prefs = game.Resolve<PrefsManager>();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.answer + " " + each.kept);
    // The rounds share one game, so the credential file of the round before is removed first.
    std::filesystem::remove(game.dataFolder() / LocalCredentialSignIn::kFileName);
    if (each.stored.empty()) {
      credentials().SetState(each.state);
      // The kept id is the service's own, so the state set above is the state of this very id.
      prefs.Set(AppleSignInManager::APPLE_USER_ID_KEY, credentials().userId().value_or(""));
      // The quick login after a lost credential finds another on the device.
      if (each.state == CredentialState::NotFound) credentials().SetState(CredentialState::Authorized);
    } else if (prefs.Has(AppleSignInManager::APPLE_USER_ID_KEY)) {
      prefs.Delete(AppleSignInManager::APPLE_USER_ID_KEY);
    }
    // Fails just the query of the credential's state, whatever state was set.
    if (each.failure) credentials().FailNext(LocalCredentialSignIn::Operation::CredentialState, *each.failure);
    // Read before the attempt, as the end of the round compares against it.
    const std::string old = apple().LoggedInUserID();
    std::string answers;
    apple().TryAutomaticSignIn([&] { answers += "+"; }, [&](const std::string& message) { answers += "-" + message; });
    // Only the pump brings the platform's answers.
    EXPECT_EQ(answers, "");
    Wait(2.2);
    EXPECT_EQ(answers, each.answer);
    const std::string kept = apple().LoggedInUserID();
    // "INVALID" is tested first. In the "none" row the id is "INVALID" both before and after, and
    // comparing with the old one first would call that "old".
    EXPECT_EQ(kept == "INVALID" ? "INVALID" : kept == old ? "old" : "new", each.kept);
  }
  game.log.errors.clear();
}

TEST_F(AccountSignIn, WithoutSupportNothingIsAskedOrStoredAndARevocationForgetsTheId) {
  credentials().SetSupported(false);
  std::string answers;
  const auto onFailure = [&](const std::string& message) { answers += message + ";"; };
  apple().ManualSignIn([&] { answers += "+"; }, onFailure);
  apple().TryAutomaticSignIn([&] { answers += "+"; }, onFailure);
  // Both refusals are there without a Wait, so an unsupported platform answers inside the call.
  EXPECT_EQ(answers, "Unsupported;Unsupported;");
  EXPECT_FALSE(apple().CanSignIn());
  OpenSettings();
  EXPECT_FALSE(Shows("apple"));
  Tap("settingsButton");

  credentials().SetSupported(true);
  credentials().SetAnswer(LocalCredentialSignIn::Answer::Accept);
  apple().ManualSignIn([&] { answers += "+"; }, onFailure);
  Wait(1.1);
  EXPECT_NE(apple().LoggedInUserID(), "INVALID");
  credentials().SetState(CredentialState::Revoked);
  // Nobody calls the manager here. The running game has to notice the revoked credential by itself
  // within this wait and drop the id.
  Wait(1.1);
  EXPECT_EQ(apple().LoggedInUserID(), "INVALID");
  // With the id forgotten, signing in is on offer again.
  EXPECT_TRUE(apple().CanSignIn());
  game.log.errors.clear();
}

}  // namespace
}  // namespace qf::game
