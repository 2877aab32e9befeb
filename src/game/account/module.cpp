#include "game/account/module.h"

#include "game/account/credits_screen.h"
#include "game/account/delete_account_screen.h"
#include "game/account/device_migration_popup.h"
#include "game/account/device_migration_screen.h"
#include "game/account/facebook_login_screen.h"
#include "game/account/push_notification_settings_screen.h"
#include "game/account/save_prompts.h"
#include "game/account/save_status_view.h"
#include "game/account/saved_game_item.h"
#include "game/account/settings_screen.h"
#include "game/account/sign_in_buttons.h"
#include "game/account/splash.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types) {
  types.Add<SplashSceneLoader, PrivacyPolicyTermsOfServiceScreen, DeletionWarningScreen>();
  types.Add<CreditsScreen, CreditsScreenButton>();
  types.Add<DeleteAccountScreen, DeviceMigrationScreen, DeviceMigrationConfirmationPopup, SelectableSavedGameItem>();
  types.Add<FacebookLoginScreen, FacebookLoginButton, GameServiceButton, AppleSignInButton>();
  types.Add<SettingsScreen, SettingsScreenButton, SaveStatusView, RateTheApp, PushNotificationSettingsScreen>();
}

void InstallSavePrompts(Container& container) { container.Bind<SavePrompts>(); }

}  // namespace qf::game
