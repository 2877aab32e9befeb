/*
 * Leads the player from the first scene to the loading scene. A pending deletion warning comes
 * first, then the consent, and each step hides its own node before it starts the next. Answers are
 * kept in the device's preferences, so a settled step is passed over at the next start.
 */
#include "game/account/splash.h"

#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/model/scene_names.h"

namespace qf::game {
namespace {

constexpr float kSplashSeconds = 0.5f;

void Store(Preferences& preferences, std::string_view key, int value) {
  preferences.SetInt(key, value);
  // Saved at once, so the answer is not lost if the game ends soon after.
  preferences.Save();
}

}  // namespace

void SplashSceneLoader::LoadLoadingScene() {
  StartRoutine(After(Seconds(kSplashSeconds), [this] { app().scenes().LoadAsync(kLoadingScene); }));
}

void PrivacyPolicyTermsOfServiceScreen::Describe(Fields& f) {
  f("m_acceptButton", m_acceptButton);
  f("m_sceneLoader", m_sceneLoader);
}

void PrivacyPolicyTermsOfServiceScreen::CheckIfUserConsent() {
  if (app().preferences().GetInt(CONSENT_PREFS_KEY) == 1) return Leave();
  node().SetActive(true);
  // The node is switched on first, since the subscription belongs to the time the component is
  // enabled.
  whileEnabled() += m_acceptButton->onClick().Subscribe([this] {
    Store(app().preferences(), CONSENT_PREFS_KEY, 1);
    Leave();
  });
}

void PrivacyPolicyTermsOfServiceScreen::Leave() {
  node().SetActive(false);
  m_sceneLoader->LoadLoadingScene();
}

void DeletionWarningScreen::Describe(Fields& f) {
  f("m_quitButton", m_quitButton);
  f("m_continueButton", m_continueButton);
  f("m_consentScreen", m_consentScreen);
}

bool DeletionWarningScreen::CheckIfAcceptDeletionWarning() const {
  return app().preferences().GetInt(ALREADY_ACCEPT_DELETED_ACCOUNT_WARNING) == 1;
}

void DeletionWarningScreen::OnStart() {
  if (!CheckIfAcceptDeletionWarning()) return Leave();
  // Quitting leaves the stored 1 untouched, so the warning returns at the next start. Continuing
  // stores 0.
  whileEnabled() += m_quitButton->onClick().Subscribe([this] { app().RequestQuit(); });
  whileEnabled() += m_continueButton->onClick().Subscribe([this] {
    Store(app().preferences(), ALREADY_ACCEPT_DELETED_ACCOUNT_WARNING, 0);
    Leave();
  });
}

void DeletionWarningScreen::Leave() {
  node().SetActive(false);
  m_consentScreen->CheckIfUserConsent();
}

}  // namespace qf::game
