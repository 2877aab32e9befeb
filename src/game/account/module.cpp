/*
 * Wires the account features into the game: one function registers the component types, and the
 * others bind services into the container they are given. Most bindings expose an interface, so
 * code that resolves it does not depend on the class behind it.
 */
#include "game/account/module.h"

#include "engine/application.h"
#include "engine/device/device.h"
#include "game/account/app_review_manager.h"
#include "game/account/apple_sign_in_manager.h"
#include "game/account/credits_screen.h"
#include "game/account/delete_account_screen.h"
#include "game/account/device_migration_popup.h"
#include "game/account/device_migration_screen.h"
#include "game/account/facebook_login_screen.h"
#include "game/account/push_notification_settings_screen.h"
#include "game/account/save_prompts.h"
#include "game/account/save_status_view.h"
#include "game/account/saved_game_item.h"
#include "game/account/set_nickname_screen.h"
#include "game/account/settings_screen.h"
#include "game/account/sign_in_buttons.h"
#include "game/account/sound_switch.h"
#include "game/account/splash.h"
#include "vendors/credential_sign_in.h"
#include "vendors/review_flow.h"
#include "vendors/stand_in_sheet.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types) {
  types.Add<SplashSceneLoader, PrivacyPolicyTermsOfServiceScreen, DeletionWarningScreen>();
  types.Add<CreditsScreen, CreditsScreenButton>();
  types.Add<DeleteAccountScreen, DeviceMigrationScreen, DeviceMigrationConfirmationPopup, SelectableSavedGameItem>();
  types.Add<FacebookLoginScreen, FacebookLoginButton, GameServiceButton, AppleSignInButton>();
  types.Add<SettingsScreen, SettingsScreenButton, SoundSwitch, SaveStatusView, RateTheApp,
            PushNotificationSettingsScreen>();
  types.Add<SetNicknameScreen, vendors::StandInSheet>();
}

// Bound as itself, with no interface. Its constructor makes the signal subscriptions, so no prompt
// can appear before an instance exists.
void InstallSavePrompts(Container& container) { container.Bind<SavePrompts>(); }

void InstallAccountPlatform(Container& application) {
  using namespace vendors;
  // Built by factories because the constructors take the running application, and the sign-in also
  // the device's data folder. Swapping in another implementation means changing the bound type
  // here, while users of the interface stay as they are.
  application
      .BindFrom<LocalCredentialSignIn>([](Container& container) {
        return std::make_shared<LocalCredentialSignIn>(container.app(), container.app().device().dataFolder());
      })
      .As<ICredentialSignIn>();
  application
      .BindFrom<LocalReviewFlow>(
          [](Container& container) { return std::make_shared<LocalReviewFlow>(container.app()); })
      .As<IReviewFlow>();
}

void InstallAccounts(Container& container) {
  // `NonLazy` has the manager created without waiting for someone to ask for it; the two bindings
  // below do not request that.
  container.Bind<AppleSignInManager>().As<IAppleAccount>().NonLazy();
  container.Bind<AppReviewManager>().As<IAppReview>();
  container.Bind<NicknameEditor>().As<INicknameEditor>();
}

}  // namespace qf::game
