#pragma once

#include "engine/scene/component.h"

namespace qf {
class Button;
}

// The first scene: the warning after a deleted account, then the consent, then "Loading".
namespace qf::game {

class SplashSceneLoader final : public Component {
 public:
  void LoadLoadingScene();
};

class PrivacyPolicyTermsOfServiceScreen final : public Component {
 public:
  static constexpr std::string_view CONSENT_PREFS_KEY = "HasAcceptedPrivacyPolicyAndTermsOfService";

  void Describe(Fields& f) override;

  /// Asks, unless this device has accepted before.
  void CheckIfUserConsent();

 private:
  void Leave();

  Handle<Button> m_acceptButton;
  Handle<SplashSceneLoader> m_sceneLoader;
};

class DeletionWarningScreen final : public Component {
 public:
  /// Despite its name, 1 means that the warning is still due.
  static constexpr std::string_view ALREADY_ACCEPT_DELETED_ACCOUNT_WARNING = "already_accept_deleted_account_warning";

  void Describe(Fields& f) override;

  [[nodiscard]] bool CheckIfAcceptDeletionWarning() const;

 private:
  void OnStart() override;
  void Leave();

  Handle<Button> m_quitButton;
  Handle<Button> m_continueButton;
  Handle<PrivacyPolicyTermsOfServiceScreen> m_consentScreen;
};

}  // namespace qf::game
