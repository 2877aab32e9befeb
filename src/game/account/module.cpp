#include "game/account/module.h"

#include "game/account/credits_screen.h"
#include "game/account/delete_account_screen.h"
#include "game/account/device_migration_popup.h"
#include "game/account/device_migration_screen.h"
#include "game/account/facebook_login_screen.h"
#include "game/account/save_prompts.h"
#include "game/account/saved_game_item.h"
#include "game/account/splash.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types) {
  types.Add<SplashSceneLoader, PrivacyPolicyTermsOfServiceScreen, DeletionWarningScreen>();
  types.Add<CreditsScreen, CreditsScreenButton>();
  types.Add<FacebookLoginScreen>();
  types.Add<DeleteAccountScreen, DeviceMigrationScreen, DeviceMigrationConfirmationPopup, SelectableSavedGameItem>();
}

void InstallSavePrompts(Container& container) { container.Bind<SavePrompts>(); }

}  // namespace qf::game
