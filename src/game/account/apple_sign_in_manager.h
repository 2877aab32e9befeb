#pragma once

#include <functional>
#include <string>

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/account/account_services.h"
#include "vendors/credential_sign_in.h"

namespace qf::game {

class PrefsManager;

/// Signs in with the account credential of the device where it is supported, and keeps the account's id in the
/// in-save prefs, so that it travels with the save. Each sign-in answers exactly once, through one of its actions,
/// which are then forgotten. The platform's answers come through a pump, once a second, for as long as "Game" lasts.
class AppleSignInManager final : public Injectable, public IAppleAccount, public IDisposable {
 public:
  static constexpr std::string_view APPLE_USER_ID_KEY = "AppleUserId";
  static constexpr std::string_view INVALID_USER_ID = "INVALID";

  using OnFailure = std::function<void(const std::string& message)>;

  explicit AppleSignInManager(Container& container);
  void Dispose() override { m_lifetime.End(); }

  /// `INVALID_USER_ID` when nobody is signed in.
  [[nodiscard]] std::string LoggedInUserID() const;
  [[nodiscard]] bool CanSignIn() const override;
  /// Asks the player.
  void ManualSignIn(std::function<void()> onSuccess, SignInFailure onFailure) override;
  /// Without asking, when the kept account is still good or the device holds one.
  void TryAutomaticSignIn(std::function<void()> onSuccess, OnFailure onFailure);

 private:
  [[nodiscard]] bool Supported() const;
  void QuickLogin();
  void OnCredentialState(vendors::CredentialState state);
  void StoreUserId(const std::string& userId);
  void DeleteUserId();
  void AddRevokedCredentialsCallback();
  void Finish(bool success, const std::string& message = {});
  [[nodiscard]] vendors::ICredentialSignIn::OnError Failure(std::string_view method, std::string_view what);

  Injected<vendors::ICredentialSignIn> m_client{this};
  Injected<PrefsManager> m_prefs{this};
  std::function<void()> m_onSuccess;
  OnFailure m_onFailure;
  Lifetime m_lifetime;
};

}  // namespace qf::game
