#pragma once

#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
struct CurrencyData;
}

namespace qf::game {

class AssetService;
class AudioManager;
class I18N;

struct RewardScreenData {
  std::string titleKey;
  std::string descriptionKey;
  const cranwork::CurrencyData* currencyData = nullptr;
  double currencyAmount = 0;
  /// Empty gives "Confirm".
  std::string confirmTextKey;
  /// False when the three keys are finished texts.
  bool localizeText = true;
  /// Runs as the dialog starts to hide, whatever hid it.
  Action onConfirm;
};

/// Hands over an amount of one currency.
class RewardScreen final : public UIScreenWith<RewardScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeHide() override { CallIfSet(data().onConfirm); }

  Handle<Text> m_title;
  Handle<Text> m_description;
  Handle<Text> m_amount;
  Handle<Image> m_picture;
  Handle<Button> m_confirmButton;
  Handle<Text> m_confirmText;
  std::string m_soundEvent;
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
