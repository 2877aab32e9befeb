/*
 * Presses named buttons on the splash scene, the sign-in offer and the credits button, then checks
 * the scene, the screens and the callbacks that follow. Launch can be called again within a test,
 * and the later launch runs with the preferences that the earlier presses left behind.
 */
#include "game/account/splash.h"

#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "game/account/credits_screen.h"
#include "game/account/facebook_login_screen.h"
#include "game/model/scene_names.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

struct Splash : TestScreens {
  void Launch() {
    app.scenes().Define(kSplashScene, "scenes/splash");
    app.scenes().Define(kLoadingScene, "bare");
    app.scenes().Load(kSplashScene);
    StepSeconds(1);
  }
};

TEST_F(Splash, AsksForConsentUntilItIsGiven) {
  Launch();
  Press("terms");
  Press("privacy");
  Back();
  EXPECT_EQ(app.device().openedUrls().size(), 2u);
  Launch();
  Press("acceptConsent");
  // The press takes effect after a delay: still on the splash at 0.4 seconds, gone by 0.6.
  StepSeconds(0.4);
  EXPECT_EQ(app.scenes().currentName(), kSplashScene);
  StepSeconds(0.2);
  EXPECT_EQ(app.scenes().currentName(), kLoadingScene);

  Launch();
  EXPECT_EQ(app.scenes().currentName(), kLoadingScene);
}

TEST_F(Splash, WarnsOfADeletedAccountUntilThePlayerContinues) {
  app.preferences().SetInt(DeletionWarningScreen::ALREADY_ACCEPT_DELETED_ACCOUNT_WARNING, 1);
  Launch();
  Press("quit");
  EXPECT_TRUE(app.isQuitRequested());
  // Quitting does not accept the warning, so this launch shows it again. Pressing continue does,
  // and the launch after that goes without it.
  Launch();
  EXPECT_FALSE(At("acceptConsent").isActive());
  Press("continue");
  EXPECT_TRUE(At("acceptConsent").isActive());
  Launch();
  EXPECT_FALSE(At("continue").isActive());
}

TEST_F(Splash, TheSignInOffersCloseButtonCancels) {
  for (const char* button : {"close", "cancel", "confirm"}) {
    screens().Open<FacebookLoginScreen>({.currencyAmount = 20.7, .onConfirm = Note("yes"), .onCancel = Note("no")});
    Press(std::string("FacebookLoginScreen/") + button);
    Settle();
    EXPECT_FALSE(screens().AnyScreenShown());
  }
  EXPECT_EQ(calls, "no no yes");
  EXPECT_EQ(TextAt("FacebookLoginScreen/amount"), "x20");
}

TEST_F(Splash, TheCreditsButtonOpensTheCredits) {
  Spawn(R"(<canvas layer="UI/Hud"><button id="credits" style="plain"><CreditsScreenButton/></button></canvas>)");
  Press("credits");
  EXPECT_TRUE(screens().IsShown<CreditsScreen>());
}

}  // namespace
}  // namespace qf::game
