#pragma once

#include "game/ui/screens/ui_screen.h"
#include "game/ui/widgets/link_buttons.h"

namespace qf {
class TextInput;
}

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class I18N;
class LoadingButton;
class ScreenManager;

enum class SetNicknameScreenType { NewNickname = 0, ChangeNickname = 1, InvalidatedNickname = 2 };

struct SetNicknameScreenData {
  SetNicknameScreenType type = SetNicknameScreenType::ChangeNickname;
  /// For a new or refused nickname: what the dialog's way on does, such as going into the event.
  Action onGoOn;
};

class SetNicknameScreenController final : public ScreenController<SetNicknameScreenData> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] SetNicknameScreenType ScreenType() const { return data().type; }
};

/// Lets the player give, change or replace the nickname. The word filter decides first, with lists brought up to date
/// at each try, and the back end has the last word.
class SetNicknameScreen final : public UIScreenWith<SetNicknameScreenController> {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] bool isUpdating() const { return m_updatingNickname; }

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void ShowFeedback(std::string_view key);
  void TryToUpdateNickname();
  void Check(const std::string& name);
  void OnUpdateNicknameSuccess(const std::string& nickname);

  Handle<LoadingButton> m_confirmButton;
  Handle<Text> m_feedbackText;
  Handle<TextInput> m_nicknameInputField;
  bool m_updatingNickname = false;
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<I18N> m_i18n{this};
};

/// Opens the nickname screen for the settings.
class NicknameEditor final : public Injectable, public INicknameEditor {
 public:
  using Injectable::Injectable;

  void OpenToChangeNickname() override;

 private:
  Injected<ScreenManager> m_screenManager{this};
};

}  // namespace qf::game
