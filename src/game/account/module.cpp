#include "game/account/module.h"

#include "game/account/credits_screen.h"
#include "game/account/facebook_login_screen.h"
#include "game/account/splash.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types) {
  types.Add<SplashSceneLoader, PrivacyPolicyTermsOfServiceScreen, DeletionWarningScreen>();
  types.Add<CreditsScreen, CreditsScreenButton>();
  types.Add<FacebookLoginScreen>();
}

}  // namespace qf::game
