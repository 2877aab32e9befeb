/*
 * Takes a nickname from the input field, checks it against the banned words and sends it to the
 * back end. `m_updatingNickname` is true from the tap until one of three endings: a banned name, a
 * success or a failure. It turns away further taps and also tells the button's waiting animation
 * when to stop. A success replaces this screen with a dialog that depends on why the screen was
 * opened.
 */
#include "game/account/set_nickname_screen.h"

#include "base/log.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "game/services/i18n.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"
#include "veltrane/resources/language_filter.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {

void SetNicknameScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_confirmButton", m_confirmButton);
  f("m_feedbackText", m_feedbackText);
  f("m_nicknameInputField", m_nicknameInputField);
}

void SetNicknameScreen::OnInit() {
  OnClick(m_confirmButton->button(), [this] { TryToUpdateNickname(); });
  m_confirmButton->ResetTweenerRoutiner();
}

void SetNicknameScreen::OnBeforeShow() {
  m_nicknameInputField->SetText("");
  ShowFeedback(controller().ScreenType() == SetNicknameScreenType::InvalidatedNickname
                   ? "screen.set_nickname.nickname_invalidated"
                   : "");
}

void SetNicknameScreen::ShowFeedback(std::string_view key) {
  // An empty key means no feedback, and hides the text instead of looking up a translation.
  m_feedbackText->node().SetActive(!key.empty());
  if (!key.empty()) m_feedbackText->SetText(m_i18n->Get(key));
}

void SetNicknameScreen::TryToUpdateNickname() {
  if (m_updatingNickname) return;
  ShowFeedback("");
  // Copied now, so that edits made while the list loads do not change which name is checked and
  // sent.
  const std::string name = m_nicknameInputField->text();
  // Set before the animation starts, because the animation's condition reads it and would
  // otherwise be fulfilled at once.
  m_updatingNickname = true;
  m_confirmButton->TryWaitingAnimation([this] { return !m_updatingNickname; }, /*timeOut=*/0, nullptr);
  // Checked whether the lists came or not: the filter keeps the last ones it read.
  m_sdk->languageFilter().UpdateList(lifetime(), [this, name](bool /*success*/) { Check(name); });
}

void SetNicknameScreen::Check(const std::string& name) {
  if (m_sdk->languageFilter().IsWordBanned(name)) {
    // Each ending has to clear this, or the button would go on waiting and ignore taps.
    m_updatingNickname = false;
    return ShowFeedback("screen.set_nickname.invalid_nickname");
  }
  m_sdk->player()
      .UpdateNickname(lifetime(), name)
      .OnSuccess([this, name](const veltrane::api::UpdateNickname::Response& response) {
        m_updatingNickname = false;
        // The back end's spelling wins if the response holds a player; otherwise the name that was
        // sent is shown.
        OnUpdateNicknameSuccess(response.player ? response.player->nickname : name);
      })
      .OnFailure([this](const veltrane::VeltraneError& error) {
        m_updatingNickname = false;
        ShowFeedback("screen.set_nickname.fail");
        LogError("[SetNicknameScreen].[OnUpdateNicknameFailure] Error setting player nickname: {0}", error.message);
      });
}

void SetNicknameScreen::OnUpdateNicknameSuccess(const std::string& nickname) {
  LogInfo("[SetNicknameScreen].[OnUpdateNicknameSuccess] Player nickname set to {0}.", nickname);
  const bool changing = controller().ScreenType() == SetNicknameScreenType::ChangeNickname;
  // Taken before `Hide`, so that the dialog's callbacks hold what they need and do not capture
  // this screen.
  Action goOn = controller().data().onGoOn;
  ScreenManager& screens = *m_screenManager;
  Hide();
  GenericScreenData dialog{
      .title = m_i18n->Get("screen.set_nickname.nickname_updated_title"),
      // The name is the player's own text: a parameter, so never read as a format, and shown without markup.
      .description = m_i18n->Get("screen.set_nickname.nickname_updated_description", nickname),
      .useLocalizedText = false,
      .plainText = true,
  };
  // A plain change confirms by closing all screens. Otherwise the player was on the way somewhere,
  // so confirming runs the opener's `onGoOn` and cancelling does nothing further.
  if (changing) {
    dialog.confirmText = "button.ok";
    dialog.onConfirm = [&screens] { screens.HideAllScreens(); };
  } else {
    dialog.confirmText = "button.go_to_event";
    dialog.cancelText = "button.cancel";
    dialog.onConfirm = std::move(goOn);
    dialog.onCancel = [] {};
  }
  screens.Open<GenericScreen>(std::move(dialog));
}

void NicknameEditor::OpenToChangeNickname() {
  // `onGoOn` can stay unset here, since the dialog for this type never uses it.
  m_screenManager->Open<SetNicknameScreen>({.type = SetNicknameScreenType::ChangeNickname});
}

}  // namespace qf::game
