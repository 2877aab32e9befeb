#pragma once

#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class I18N;

struct GenericScreenData {
  std::string title;
  std::string description;
  /// False when the two above are finished texts instead of keys.
  bool useLocalizedText = true;
  /// Keys. Empty gives "Confirm" and "Cancel".
  std::string confirmText;
  std::string cancelText;
  Action onConfirm;
  /// Without it there is no cancel button, and the back key does nothing.
  Action onCancel;
  /// Leaving the game then counts as confirming.
  bool closeOnApplicationPause = false;
  bool automaticallyHide = true;
  /// The title and description hold a player's text, so their tags are shown as they are typed.
  bool plainText = false;
};

/// A message, or a question with two answers.
class GenericScreen final : public UIScreenWith<GenericScreenData> {
 public:
  void Describe(Fields& f) override;

  /// The key or text of the title that is shown.
  [[nodiscard]] const std::string& title() const { return data().title; }

 private:
  void OnInit() override;
  void Populate() override;
  void OnFrame() override;
  void OnPause(bool paused) override;
  void Answer(const Action& callback);

  Handle<Text> m_title;
  Handle<Text> m_description;
  Handle<Button> m_confirmButton;
  Handle<Text> m_confirmText;
  Handle<Button> m_cancelButton;
  Handle<Text> m_cancelText;
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
