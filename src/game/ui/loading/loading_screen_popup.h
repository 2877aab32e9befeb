#pragma once

#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AudioManager;

/// All are finished texts.
struct LoadingScreenPopupData {
  std::string title;
  std::string topMessage;
  std::string bottomMessage;
  std::string confirmText;
  std::string cancelText;
  Action onConfirm;
  /// Without it there is no cancel button.
  Action onCancel;
};

/// Sent by `LoadingScreenPopup`.
struct OnLoadingScreenPopupShowSignal {};

/// The question over the loading screen. A scene that needs one uses the piece "loading/popup", which binds it.
class LoadingScreenPopup final : public Component {
 public:
  void Describe(Fields& f) override;

  /// A button hides the popup before its callback runs, so the callback may show it again.
  void Show(LoadingScreenPopupData data);
  void Hide();

  [[nodiscard]] bool IsShown() const { return node().activeSelf(); }
  /// Those of the last `Show`.
  [[nodiscard]] const LoadingScreenPopupData& data() const { return m_data; }

 private:
  Handle<Text> m_title;
  Handle<Text> m_topMessage;
  Handle<Text> m_bottomMessage;
  Handle<Button> m_confirmButton;
  Handle<Text> m_confirmText;
  Handle<Button> m_cancelButton;
  Handle<Text> m_cancelText;
  std::string m_soundEvent;
  Injected<AudioManager> m_audioManager{this};
  LoadingScreenPopupData m_data;
  Lifetime m_whileShown;
};

class LoadingScreenPopupInstaller final : public Installer {
 public:
  void Describe(Fields& f) override { f("m_popup", m_popup); }
  void InstallBindings(Container& container) override;

 private:
  Handle<LoadingScreenPopup> m_popup;
};

}  // namespace qf::game
