/*
 * Declares a dialog that shows an amount of currency and reports a yes or no through callbacks its
 * opener supplies.
 */
#pragma once

#include "engine/render/sprite.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

struct FacebookLoginScreenData {
  double currencyAmount = 0;
  SpriteRef currencyIcon;
  // Either callback may stay empty, since `Answer` calls only one that is set.
  Action onConfirm;
  Action onCancel;
};

/// Offers a reward for the first sign-in.
class FacebookLoginScreen final : public UIScreenWith<FacebookLoginScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void Answer(const Action& callback);

  Handle<Image> m_currencyImage;
  Handle<Text> m_amountText;
  Handle<Button> m_confirmButton;
  Handle<Button> m_cancelButton;
  Handle<Button> m_closeButton;
};

}  // namespace qf::game
