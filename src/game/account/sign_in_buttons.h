#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class CurrencyManager;
}

namespace qf::veltrane {
class VeltraneSDK;
}

// The three ways to tie the player to an account. Each stands on the node of its `Button`.
namespace qf::game {

class AssetService;
class BaseSocialManager;
class FloatingTextService;
class I18N;
class IAppleAccount;
class IFacebookAccount;
class ScreenManager;
class ToggleButton;

/// Logs in or out, and advertises the reward for a first login.
class FacebookLoginButton final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Also brings its look up to date. The actions follow a login.
  void Setup(Action onSuccess, Action onFailure);

 private:
  void OnCreated() override;
  void Refresh();
  [[nodiscard]] SpriteRef RewardIcon() const;
  void AskToLogOut();
  void OfferLogin();
  void Login();
  void OnLoginSuccess();
  void OnLoginFailure(const std::string& errorMessage);

  Handle<Text> m_text;
  Handle<Image> m_rewardImage;
  Handle<Text> m_rewardText;
  Injected<IFacebookAccount> m_facebook{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Action m_onSuccess;
  Action m_onFailure;
};

/// Signs in to the platform's game service, which closes the screen around it, or out of it.
class GameServiceButton final : public Component {
  void OnCreated() override;
  [[nodiscard]] ToggleButton& toggle() const;
  [[nodiscard]] bool isGameCenter() const;
  void AskToSignOut();
  void SignIn();
  /// Links the account to the player.
  Routine Connect();
  void OnConnected();

  Injected<BaseSocialManager> m_social{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<ScreenManager> m_screenManager{this};
  bool m_signingIn = false;
  RoutineHandle m_connecting;
};

/// Shown only while it can be used. Either answer closes the screen around it.
class AppleSignInButton final : public Component {
  void OnCreated() override;
  void Report(std::string_view outcome);

  Injected<IAppleAccount> m_apple{this};
  Injected<ScreenManager> m_screenManager{this};
};

}  // namespace qf::game
