#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lifetime.h"
#include "engine/inject/injected.h"
#include "engine/scene/routine.h"
#include "veltrane/resources/social_medias.h"
#include "vendors/sign_in.h"

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

/// The phone's game service, for the whole run. A sign-in answers through one of its two actions, each run at most
/// once and then forgotten. The first success gives the back end the service's name as the nickname of a player who
/// has none.
class BaseSocialManager : public Injectable {
 public:
  using Action = std::function<void()>;
  using Injectable::Injectable;

  [[nodiscard]] bool Authenticated() const { return m_authenticated; }
  [[nodiscard]] virtual veltrane::SocialMediaPlatform MediaPlatform() const = 0;
  /// Empty, with an error in the log, unless signed in.
  [[nodiscard]] virtual std::string GetUsername() const = 0;
  [[nodiscard]] virtual std::string GetID() const;
  /// The game service that signed the player in; none, with an error in the log, unless signed in.
  [[nodiscard]] virtual vendors::ISignInService* GetPlatform() const;
  /// What shows the back end that the account is this device's. A credential: never log or show it.
  [[nodiscard]] std::string GetProof() const;
  virtual void SignOut() = 0;
  /// Whether a silent attempt shows anything is the service's own affair.
  virtual void SignIn(Action onSuccess, Action onFailure, bool silent);

 protected:
  [[nodiscard]] virtual std::string_view ClassName() const = 0;
  [[nodiscard]] bool ServiceSignedIn() const;
  /// Asks the service, which answers `OnSignInResult`.
  void Authenticate(bool silent);
  void OnSignInResult(bool success);

  Injected<vendors::ISignInService> m_service{this};
  bool m_authenticated = false;
  bool m_wasAlreadyRequested = false;

 private:
  Routine AskService(bool silent);
  void GiveNickname(const std::string& name);

  Injected<veltrane::VeltraneSDK> m_sdk{this};
  /// Every caller whose sign-in is still to be answered: one asked for while another runs waits for its answer.
  std::vector<std::pair<Action, Action>> m_waiting;
  RoutineHandle m_asking;
  Lifetime m_lifetime;
};

/// The service of Android phones.
class GooglePlaySocialManager final : public BaseSocialManager {
 public:
  using BaseSocialManager::BaseSocialManager;

  [[nodiscard]] veltrane::SocialMediaPlatform MediaPlatform() const override {
    return veltrane::SocialMediaPlatform::GOOGLE_PLAY_GAMES;
  }
  [[nodiscard]] std::string GetUsername() const override;
  void SignOut() override;
  void SignIn(Action onSuccess, Action onFailure, bool silent) override;

 private:
  [[nodiscard]] std::string_view ClassName() const override { return "GooglePlaySocialManager"; }
};

/// The service of Apple devices, which asks the player once a run and never signs out.
// The platform's own spelling of its name. NOLINTNEXTLINE(readability-identifier-naming)
class iOSSocialManager final : public BaseSocialManager {
 public:
  /// The name the service gives an account that has none.
  static constexpr std::string_view IOS_DEFAULT_NAME = "unknown";

  using BaseSocialManager::BaseSocialManager;

  [[nodiscard]] veltrane::SocialMediaPlatform MediaPlatform() const override {
    return veltrane::SocialMediaPlatform::APPLE_GAME_CENTER;
  }
  [[nodiscard]] std::string GetUsername() const override;
  void SignOut() override;
  void SignIn(Action onSuccess, Action onFailure, bool silent) override;

 private:
  [[nodiscard]] std::string_view ClassName() const override { return "iOSSocialManager"; }
};

/// The platform of a run without a game service: nobody is ever signed in. Each call answers as a service that has
/// no account would, at once, rather than failing at its caller.
class EditorSocialPlatform final : public vendors::ISignInService {
 public:
  Routine SignIn(bool silent) override;
  void SignOut() override {}
  [[nodiscard]] std::optional<Account> account() const override { return std::nullopt; }
};

/// The substitute for a run without a game service: every sign-in fails, and it names the machine's user and the
/// device's id. It answers as the Android service does.
class EditorSocialManager final : public BaseSocialManager {
 public:
  using BaseSocialManager::BaseSocialManager;

  [[nodiscard]] veltrane::SocialMediaPlatform MediaPlatform() const override {
    return veltrane::SocialMediaPlatform::GOOGLE_PLAY_GAMES;
  }
  /// The operating system's user name.
  [[nodiscard]] std::string GetUsername() const override;
  /// The device's own id.
  [[nodiscard]] std::string GetID() const override;
  [[nodiscard]] vendors::ISignInService* GetPlatform() const override;
  void SignOut() override { m_authenticated = false; }
  void SignIn(Action onSuccess, Action onFailure, bool silent) override;

 private:
  [[nodiscard]] std::string_view ClassName() const override { return "EditorSocialManager"; }

  std::unique_ptr<EditorSocialPlatform> m_platform;
};

/// The manager of the device's platform.
void BindSocialManager(Container& application);

}  // namespace qf::game
