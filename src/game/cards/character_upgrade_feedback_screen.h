/*
 * Declares a screen that is handed one upgraded card and fills itself from it, with widgets and
 * sound bound by Describe and services injected.
 */
#pragma once

#include <memory>
#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class UpgradeableCurrency;
}

namespace qf::game {

class AssetService;
class AudioManager;
class I18N;

struct CharacterUpgradeFeedbackScreenData {
  // Must not be null: Populate dereferences it without a test.
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
};

/// After a card that helps every shop has been upgraded: the character, and what its bonus has become.
class CharacterUpgradeFeedbackScreen final : public UIScreenWith<CharacterUpgradeFeedbackScreenData> {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Button& OverlayButton() const;
  [[nodiscard]] Button& TutorialButton() const;

 private:
  void Populate() override;
  void OnBeforeShow() override;

  Handle<Button> m_overlayButton;
  Handle<Button> m_tutorialButton;
  Handle<Text> m_modifierTypeText;
  Handle<Image> m_characterImage;
  Handle<Image> m_modifierIcon;
  // Switched off when the card has no bonus of the kinds that Populate looks for.
  Handle<Node> m_payoutUpgradeContainer;
  Handle<Text> m_payoutUpgradeAmountText;
  // Name of the audio event that OnBeforeShow posts.
  std::string m_soundEvent;

  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
