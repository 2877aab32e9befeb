/*
 * Signs the player in through the device's credential client, either by asking or quietly. Both
 * entry points store the caller's actions and then wait for the client, whose answers end in
 * `Finish`. The quiet way checks the state of the kept id first, and turns to the quick login when
 * there is no id or the client does not find it. The kept id is also what `CanSignIn` goes by, so
 * storing or deleting it changes what the player is offered.
 */
#include "game/account/apple_sign_in_manager.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/scene/routine.h"
#include "game/services/prefs_manager.h"

namespace qf::game {
namespace {

using vendors::Credential;
using vendors::CredentialError;
using vendors::CredentialState;

// The loop has no end of its own: it relies on the lifetime given to `Start`, and the client must
// live as long. The first update comes a second after the start.
Routine Pump(vendors::ICredentialSignIn& client) {
  for (;;) {
    co_await Seconds(1);
    client.Update();
  }
}

}  // namespace

AppleSignInManager::AppleSignInManager(Container& container) : Injectable(container) {
  if (Supported()) app().routines().Start(m_lifetime, Pump(*m_client));
}

// The client may be absent, so this is checked before the client is used.
bool AppleSignInManager::Supported() const { return m_client && m_client->IsSupported(); }

std::string AppleSignInManager::LoggedInUserID() const {
  return m_prefs->Get(APPLE_USER_ID_KEY).value_or(std::string(INVALID_USER_ID));
}

bool AppleSignInManager::CanSignIn() const { return Supported() && LoggedInUserID() == INVALID_USER_ID; }

void AppleSignInManager::ManualSignIn(std::function<void()> onSuccess, SignInFailure onFailure) {
  // Stored before the support check, because `Finish` answers through these members even when
  // nothing is sent.
  m_onSuccess = std::move(onSuccess);
  m_onFailure = std::move(onFailure);
  if (!Supported()) {
    LogError("[AppleSignInManager].[ManualSignIn] Unsupported.");
    return Finish(false, "Unsupported");
  }
  m_client->LoginWithAccount(m_lifetime.Guard([this](const Credential& credential) {
    StoreUserId(credential.userId);
    AddRevokedCredentialsCallback();
    Finish(true);
  }),
                             Failure("OnManualSignInFailure", "Sign in with Apple failed:"));
}

void AppleSignInManager::TryAutomaticSignIn(std::function<void()> onSuccess, OnFailure onFailure) {
  m_onSuccess = std::move(onSuccess);
  m_onFailure = std::move(onFailure);
  if (!Supported()) {
    LogError("[AppleSignInManager].[TryAutomaticSignIn] Unsupported.");
    return Finish(false, "Unsupported");
  }
  const std::string userId = LoggedInUserID();
  // Without a kept id there is no credential whose state could be asked.
  if (userId == INVALID_USER_ID) return QuickLogin();
  m_client->GetCredentialState(
      userId, m_lifetime.Guard([this](CredentialState state) { OnCredentialState(state); }),
      Failure("CheckCredentialStatusForUserIdFailure", "Error while trying to get credential state"));
}

void AppleSignInManager::OnCredentialState(CredentialState state) {
  switch (state) {
    case CredentialState::Authorized: AddRevokedCredentialsCallback(); return Finish(true);
    case CredentialState::NotFound:
      // The actions stay for the quick login's answer.
      DeleteUserId();
      return QuickLogin();
    // Unlike an id that is not found, a revoked one gets no quick login. With the id gone,
    // `CanSignIn` lets the player sign in by hand again.
    case CredentialState::Revoked: DeleteUserId(); return Finish(false, "Revoked");
    case CredentialState::Transferred:
      // The account went to another developer's team: it cannot sign this player in, and the caller must hear so.
      LogWarning("[AppleSignInManager].[TryAutomaticSignIn] The credential was transferred.");
      return Finish(false, "Transferred");
  }
}

void AppleSignInManager::QuickLogin() {
  m_client->QuickLogin(m_lifetime.Guard([this](const Credential& credential) {
    if (credential.kind == Credential::Kind::Password)
      LogWarning("[AppleSignInManager].[OnAttemptQuickLoginSuccess] Received password credential!");
    StoreUserId(credential.userId);
    AddRevokedCredentialsCallback();
    Finish(true);
  }),
                       Failure("OnAttemptQuickLoginFailure", "Quick Login Failed"));
}

vendors::ICredentialSignIn::OnError AppleSignInManager::Failure(std::string_view method, std::string_view what) {
  // The names are copied, since the platform may answer after the views' text is gone.
  return m_lifetime.Guard([this, method = std::string(method), what = std::string(what)](const CredentialError& error) {
    LogError("[{0}].[{1}] {2} {3} {4}.", "AppleSignInManager", method, what, static_cast<int>(error.code), error.text);
    Finish(false, error.text);
  });
}

void AppleSignInManager::StoreUserId(const std::string& userId) { m_prefs->Set(APPLE_USER_ID_KEY, userId, true); }

void AppleSignInManager::DeleteUserId() {
  if (m_prefs->Has(APPLE_USER_ID_KEY)) m_prefs->Delete(APPLE_USER_ID_KEY);
}

// Called on each of the three ways to succeed: the manual sign-in, the quick login and an
// authorized kept id. A later revocation then drops the id.
void AppleSignInManager::AddRevokedCredentialsCallback() {
  m_client->SetCredentialsRevokedCallback(m_lifetime.Guard([this](const std::string& message) {
    LogInfo("[AppleSignInManager].[AddRevokedCredentialsCallback] Received revoked callback: {0}.", message);
    DeleteUserId();
    m_client->SetCredentialsRevokedCallback(nullptr);
  }));
}

// Both actions are taken out before either runs. A callback may therefore start another sign-in
// without having its new actions wiped, and a second answer to the same sign-in finds nothing to
// call.
void AppleSignInManager::Finish(bool success, const std::string& message) {
  auto onSuccess = std::exchange(m_onSuccess, nullptr);
  auto onFailure = std::exchange(m_onFailure, nullptr);
  if (success && onSuccess) onSuccess();
  if (!success && onFailure) onFailure(message);
}

}  // namespace qf::game
