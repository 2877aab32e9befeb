#pragma once

#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class AudioManager;
class I18N;

struct InformationScreenData {
  /// Keys.
  std::string title;
  std::string description;
  /// A tutorial picture, if there is one of that name.
  std::string resource;
  /// Runs as the dialog starts to hide, whatever hid it.
  Action onContinue;
};

/// Explains something on the story's behalf.
class InformationScreen final : public UIScreenWith<InformationScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;
  void OnBeforeHide() override;

  Handle<Text> m_title;
  Handle<Text> m_description;
  Handle<Image> m_picture;
  std::string m_soundEvent;
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
