/*
 * Drives the buttons that tie the player to Facebook, to the platform's game service or to Apple.
 * Each asks its own account service for the current state, starts a login or logout on a tap, and
 * reports the outcome with a dialog, a floating text or by closing the screen around it. Facebook
 * and the game service share one more path: if the error shows that the identity belongs to
 * another player, a signal offers the choice of a save, and the success handler runs once that is
 * resolved. Callbacks handed to services and dialogs are guarded by the button's lifetime.
 */
#include "game/account/sign_in_buttons.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/account/account_services.h"
#include "game/account/facebook_login_screen.h"
#include "game/loading/social_manager.h"
#include "game/save/save_signals.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/start_up_hooks.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/buttons.h"
#include "game/ui/widgets/state_buttons.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr float kSlowly = 0.5f;

void OpenOnTop(ScreenManager& screens, GenericScreenData dialog) {
  screens.Open<GenericScreen>(std::move(dialog)).KeepAlwaysOnTop();
}

void HideScreenAround(const Component& component) {
  // Does nothing when no screen encloses the component.
  if (auto* screen = component.node().FindInParents<UIScreen>()) screen->Hide();
}

/// Lets the player choose a save, if the error says that the identity is another player's.
bool OfferMigration(Application& app, std::string_view errorMessage, const std::string& userId,
                    const std::string& userProof, veltrane::SocialMediaPlatform platform, Action onResolved) {
  // For any error that is not such a conflict the result is empty: no signal is fired, onResolved
  // is dropped, and false tells the caller to show a message of its own.
  const auto conflict = SaveConflict::OfSignIn(errorMessage, userId, userProof, platform);
  if (conflict) app.signalBus().Fire(OnSaveConflictSignal{*conflict, std::move(onResolved)});
  return conflict.has_value();
}

}  // namespace

void FacebookLoginButton::Describe(Fields& f) {
  f("m_text", m_text);
  f("m_rewardImage", m_rewardImage);
  f("m_rewardText", m_rewardText);
}

void FacebookLoginButton::Setup(Action onSuccess, Action onFailure) {
  m_onSuccess = std::move(onSuccess);
  m_onFailure = std::move(onFailure);
  Refresh();
}

void FacebookLoginButton::OnCreated() {
  OnOwnClick(*this, [this] { m_facebook->IsLoggedIn() ? AskToLogOut() : OfferLogin(); });
}

void FacebookLoginButton::Refresh() {
  // Without a Facebook service the whole node goes, which also keeps the click handler, with its
  // unchecked m_facebook, out of reach.
  if (!m_facebook) return node().SetActive(false);
  const bool loggedIn = m_facebook->IsLoggedIn();
  m_text->SetText(m_i18n->Get(loggedIn ? "screen.settings.facebook.logout" : "screen.settings.facebook.login"));
  // The reward is advertised only to a player who is logged out and has never logged in before.
  // Otherwise its image is off and its text empty.
  const bool rewards = !loggedIn && !m_facebook->IsLoggedInBefore();
  m_rewardImage->node().SetActive(rewards);
  m_rewardImage->SetSprite(rewards ? RewardIcon() : nullptr);
  // Rounded down, so an amount of 50.9 reads "+50".
  m_rewardText->SetText(rewards ? Format("+{0}", std::floor(m_facebook->RewardAmount())) : "");
}

SpriteRef FacebookLoginButton::RewardIcon() const {
  const auto currency = m_currencyManager->GetCurrency(m_facebook->FirstLoginCurrencyReward());
  // An unknown currency gives no icon, which the callers pass on as it is.
  return currency ? m_assetService->GetCurrencyIcon(currency->currencyData()) : nullptr;
}

void FacebookLoginButton::AskToLogOut() {
  const auto logOut = [this] {
    m_facebook->Logout();
    // After the logout, so that the label turns back to the login text.
    Refresh();
    m_floatingTexts->Create({.text = m_i18n->Get("screen.settings.facebook.disconnected_message"), .speed = kSlowly});
  };
  OpenOnTop(*m_screenManager, {.title = "screen.settings.facebook.logout_title",
                               .description = "screen.settings.facebook.logout_message",
                               .onConfirm = lifetime().Guard(logOut),
                               .onCancel = [] {}});
}

void FacebookLoginButton::OfferLogin() {
  // A player who has logged in before has no reward to be shown, so the login starts at once.
  // Others confirm the offer first.
  if (m_facebook->IsLoggedInBefore()) return Login();
  m_screenManager->Open<FacebookLoginScreen>({.currencyAmount = m_facebook->RewardAmount(),
                                              .currencyIcon = RewardIcon(),
                                              .onConfirm = lifetime().Guard([this] { Login(); })});
}

void FacebookLoginButton::Login() {
  m_facebook->Login(lifetime().Guard([this] { OnLoginSuccess(); }),
                    lifetime().Guard([this](const std::string& errorMessage) { OnLoginFailure(errorMessage); }));
}

void FacebookLoginButton::OnLoginSuccess() {
  if (m_facebook->IsLoggedInBefore()) {
    // The texts are looked up here because the message carries the user's name, so the dialog is
    // told not to localize them again. The other dialogs in this code pass keys.
    OpenOnTop(*m_screenManager, {.title = m_i18n->Get("screen.settings.facebook.next_login_reward_title"),
                                 .description = m_i18n->Get("screen.settings.facebook.next_login_reward_message",
                                                            AsPlainText(m_facebook->UserName())),
                                 .useLocalizedText = false});
  } else {
    m_facebook->ShowRewardScreen();
  }
  Refresh();
  CallIfSet(m_onSuccess);
}

void FacebookLoginButton::OnLoginFailure(const std::string& errorMessage) {
  LogInfo("[FacebookLoginButton].[OnLoginFailure]: errorMessage: {0}", errorMessage);
  // The floating text is only for plain failures. In a conflict the player gets the choice of a
  // save instead, and resolving it goes through OnLoginSuccess as a normal login would.
  if (!OfferMigration(app(), errorMessage, m_facebook->UserID(), m_facebook->UserProof(),
                      veltrane::SocialMediaPlatform::FACEBOOK, lifetime().Guard([this] { OnLoginSuccess(); }))) {
    m_floatingTexts->Create({.text = m_i18n->Get("floating_text.facebook_login_failure"), .speed = kSlowly});
  }
  // Runs for a conflict as well, so the settings close even though the login may yet succeed.
  CallIfSet(m_onFailure);
}

// Dereferenced without a check, so the node must carry a ToggleButton beside this component.
ToggleButton& GameServiceButton::toggle() const { return *Handle<ToggleButton>(node().Get<ToggleButton>()); }

bool GameServiceButton::isGameCenter() const {
  return m_social->MediaPlatform() == veltrane::SocialMediaPlatform::APPLE_GAME_CENTER;
}

void GameServiceButton::OnCreated() {
  const std::string service = isGameCenter() ? "screen.settings.game_center" : "screen.settings.google_play_games";
  // The prefix gives both keys, for example "screen.settings.game_center.sign_in" and
  // "screen.settings.game_center.sign_out".
  toggle().SetTextKey(service + ".sign_in", service + ".sign_out");
  toggle().SetState(m_social->Authenticated());
  OnOwnClick(*this, [this] {
    // Taps are ignored from the start of a sign-in until it fails or the back end has answered
    // Connect, so two attempts never overlap.
    if (m_signingIn) return;
    if (m_social->Authenticated()) return AskToSignOut();
    SignIn();
  });
}

void GameServiceButton::AskToSignOut() {
  const auto signOut = [this] {
    m_social->SignOut();
    // Asks the service again instead of assuming that the sign-out worked.
    toggle().SetState(m_social->Authenticated());
    // Only the system's own settings can sign out of Game Center, and in again.
    if (isGameCenter()) node().SetActive(false);
  };
  OpenOnTop(*m_screenManager,
            {.title = isGameCenter() ? "screen.game_center_sign_out.title" : "screen.google_play_games_sign_out.title",
             .description = "screen.social_authentication_sign_out.description",
             .confirmText = "button.confirm",
             .cancelText = "button.cancel",
             .onConfirm = lifetime().Guard(signOut),
             .onCancel = [] {}});
}

void GameServiceButton::SignIn() {
  m_signingIn = true;
  const auto onFailure = [this] {
    m_signingIn = false;
    OpenOnTop(*m_screenManager, {.title = "screen.social_authentication_failed.title",
                                 .description = "screen.social_authentication_failed.description",
                                 .confirmText = "button.ok"});
  };
  // The platform's sign-in is only the first half. m_signingIn stays set here, and Connect clears
  // it after the back end's reply.
  m_social->SignIn(lifetime().Guard([this] { m_connecting = app().routines().Start(lifetime(), Connect()); }),
                   lifetime().Guard(onFailure), /*silent=*/false);
}

Routine GameServiceButton::Connect() {
  // Read once, before the wait, so that a conflict is reported with the same identity and proof
  // that were sent.
  const std::string id = m_social->GetID();
  const std::string proof = m_social->GetProof();
  const auto platform = m_social->MediaPlatform();
  const auto call = m_sdk->socialMedias().Connect(lifetime(), id, platform, proof);
  co_await call;
  m_signingIn = false;
  if (call.succeeded()) {
    OnConnected();
    co_return;
  }
  // The platform has signed in all the same, so the next tap signs out.
  toggle().SetState(true);
  LogInfo("[OnGameServiceConnectFailure]: {0}", call.error().message);
  // The returned flag is not needed: an error other than a conflict is only logged.
  OfferMigration(app(), call.error().message, id, proof, platform, lifetime().Guard([this] { OnConnected(); }));
}

void GameServiceButton::OnConnected() {
  toggle().SetState(true);
  HideScreenAround(*this);
}

void AppleSignInButton::OnCreated() {
  // The node is hidden and no click is wired, so the handler below can rely on m_apple.
  if (!m_apple || !m_apple->CanSignIn()) return node().SetActive(false);
  const auto onSuccess = [this] {
    Report("success");
    node().SetActive(false);
  };
  const auto onFailure = [this](const std::string& errorMessage) {
    LogInfo("[SettingsScreen].[OnAppleSignInFailure] Error signing in to Apple: {0}", errorMessage);
    Report("failure");
  };
  // The two lambdas are copied into the handler because they are locals of OnCreated, which has
  // returned long before a tap.
  OnOwnClick(*this, [=, this] { m_apple->ManualSignIn(lifetime().Guard(onSuccess), lifetime().Guard(onFailure)); });
}

void AppleSignInButton::Report(std::string_view outcome) {
  // The surrounding screen is hidden first, then the answer opens. The outcome is part of the text
  // keys: "success" gives "screen.settings.apple_sign_in.success_title".
  HideScreenAround(*this);
  m_screenManager->Open<GenericScreen>({.title = Format("screen.settings.apple_sign_in.{0}_title", outcome),
                                        .description = Format("screen.settings.apple_sign_in.{0}_message", outcome)});
}

}  // namespace qf::game
