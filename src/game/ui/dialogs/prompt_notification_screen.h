#pragma once

#include <string>

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class I18N;

struct PromptNotificationScreenData {
  std::string backgroundName;
  /// Keys.
  std::string descriptionKey;
  std::string confirmText = "button.yes";
  std::string cancelText = "button.no";
  /// The buttons leave it to these to hide the dialog.
  Action onConfirm;
  Action onCancel;
};

/// A question below a picture.
class PromptNotificationScreen final : public UIScreenWith<PromptNotificationScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void OnFrame() override;

  Handle<Image> m_background;
  Handle<Text> m_description;
  Handle<Button> m_confirmButton;
  Handle<Text> m_confirmText;
  Handle<Button> m_cancelButton;
  Handle<Text> m_cancelText;
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
};

}  // namespace qf::game
