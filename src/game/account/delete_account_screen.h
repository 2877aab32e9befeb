#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf {
class TextInput;
}

namespace qf::cranwork {
class IStaticDataManager;
}

namespace qf::veltrane {
struct VeltraneError;
}

namespace qf::game {

class I18N;
class LoadingButton;
class PlayerManager;
class ScreenManager;

/// Sent by `DeleteAccountScreen`.
struct OnGameDeleteConfirmSignal {};
/// Sent by `DeleteAccountScreen`.
struct OnGameDeleteFailureSignal {};

/// Asks for a typed word, then deletes the player on the back end and on this device, and quits.
class DeleteAccountScreen final : public UIScreen {
 public:
  static constexpr std::string_view DELETE_TEXT_KEY = "delete";
  static constexpr std::string_view NOT_CORRECT_TEXT_WORD_TYPED_KEY = "floating_text.word_typed_is_not_correct";

  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void OnBeforeShow() override;

  [[nodiscard]] bool IsWordTyped() const;
  void UpdateButtonState();
  void OnConfirmClicked();
  void DeletePlayer();
  void OnGameDeleteProgressFailure(const veltrane::VeltraneError& error);

  Handle<TextInput> m_inputField;
  Handle<LoadingButton> m_loadingButton;
  Injected<I18N> m_i18n{this};
  Injected<PlayerManager> m_playerManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
  bool m_isDeleting = false;
};

}  // namespace qf::game
