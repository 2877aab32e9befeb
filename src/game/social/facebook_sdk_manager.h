#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/inject/injected.h"
#include "game/account/account_services.h"
#include "veltrane/resources/social_medias.h"

namespace qf::cranwork {
class CurrencyManager;
}

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::vendors {
class ISocialNetwork;
struct SocialGraphResult;
struct SocialLoginResult;
}  // namespace qf::vendors

namespace qf::game {

class FeedbackManager;
class I18N;
class PrefsManager;
class ScreenManager;
class SettingsManager;
class UIExplosionService;

/// A friend that the social network returned for the game.
struct FriendData {
  /// Chosen by the friend: show it only as plain text.
  std::string Name;
  std::string ID;
  veltrane::SocialMediaPlatform SocialMediaPlatform = veltrane::SocialMediaPlatform::FACEBOOK;
};

/// Who is logged in to the social network, for the whole run: written only by the profile request.
struct FacebookUserData {
  /// Empty or blank while nobody is logged in.
  std::string UserID;
  /// Chosen by the player: show it only as plain text.
  std::string UserName;
  std::string UserEmail;
  std::vector<FriendData> UserFriends;
  /// All the player's friends, as the network counts them.
  std::int64_t UserTotalFriends = 0;
  bool appActivated = false;
};

/// The game's one door to the social network: the login, the profile with its friends, the link of the identity to
/// the back-end account, and the reward of the first login, which is paid once.
class FacebookSDKManager final : public Injectable, public IFacebookAccount {
 public:
  static constexpr double DEFAULT_REWARD_AMOUNT = 50.0;
  static constexpr std::string_view DEFAULT_REWARD_CURRENCY = "hard_currency";
  static constexpr std::string_view FB_LOGGED_BEFORE_KEY = "facebook_logged_before";
  static constexpr std::string_view FB_NEED_GATHER_REWARD = "facebook_need_gather_reward";
  /// Friends read from one profile at most.
  static constexpr std::size_t kMaxFriends = 5000;

  /// Initialises the network, and offers again a first-login reward that was not collected.
  explicit FacebookSDKManager(Container& container);

  [[nodiscard]] bool IsLoggedIn() const override;
  [[nodiscard]] bool IsLoggedInBefore() const override;
  [[nodiscard]] std::string UserID() const override;
  [[nodiscard]] std::string UserProof() const override;
  [[nodiscard]] std::string UserName() const override;
  [[nodiscard]] int FriendCount() const override;
  [[nodiscard]] std::string FirstLoginCurrencyReward() const override;
  [[nodiscard]] double RewardAmount() const override;
  [[nodiscard]] const std::vector<FriendData>& UserFriends() const;

  /// The success action runs only once the profile has been read and the identity linked; until it has run,
  /// `IsLoggedInBefore` stays false.
  void Login(std::function<void()> onSuccess, SignInFailure onFailure) override;
  void Logout() override;
  void ShowRewardScreen() override;

  void InitializedSDK(bool fetchUserInfo);
  /// Reads the profile and links the identity. `onComplete(false)` when the profile could not be read.
  void FetchUserData(std::function<void(bool)> onComplete, SignInFailure onFailure);

 private:
  void ActivateApp(bool fetchUserInfo);
  void OnLogInComplete(const std::optional<vendors::SocialLoginResult>& result);
  [[nodiscard]] bool ReadProfile(const vendors::SocialGraphResult& result);
  /// Pays the amount that the reward screen showed.
  void Grant(double amount);
  void Fail(const std::string& message);

  Injected<vendors::ISocialNetwork> m_network{this};
  Injected<FacebookUserData> m_user{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIExplosionService> m_explosions{this};
  Injected<FeedbackManager> m_feedback{this};
  Injected<I18N> m_i18n{this};
  std::function<void()> m_onLoginSuccess;
  SignInFailure m_onLoginFailure;
  Lifetime m_lifetime;
};

}  // namespace qf::game
