/*
 * Asks a question with a picture and two answers, the second of which needs a cancel action in the
 * data. The button handlers only run the caller's actions and leave the hiding to them, whereas
 * the back key hides the dialog itself before it runs the cancel action.
 */
#include "game/ui/dialogs/prompt_notification_screen.h"

#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/asset_service.h"
#include "game/services/i18n.h"

namespace qf::game {

void PromptNotificationScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_background", m_background);
  f("m_description", m_description);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmText", m_confirmText);
  f("m_cancelButton", m_cancelButton);
  f("m_cancelText", m_cancelText);
}

void PromptNotificationScreen::OnInit() {
  OnClick(m_confirmButton, [this] { CallIfSet(data().onConfirm); });
  OnClick(m_cancelButton, [this] { CallIfSet(data().onCancel); });
}

void PromptNotificationScreen::Populate() {
  // When no sprite is found, the background keeps the one it had.
  if (auto sprite = m_assetService->GetScreenBackground("Prompt", data().backgroundName)) {
    m_background->SetSprite(std::move(sprite));
  }
  m_description->SetText(m_i18n->Get(data().descriptionKey));
  m_confirmText->SetText(m_i18n->Get(data().confirmText));
  m_cancelText->SetText(m_i18n->Get(data().cancelText));
  m_cancelButton->node().SetActive(data().onCancel != nullptr);
}

void PromptNotificationScreen::OnFrame() {
  // Without a cancel action the back key is ignored, which matches the hidden cancel button.
  if (!backPressed() || !data().onCancel) return;
  // First, since the callback may ask the next question.
  Hide();
  data().onCancel();
}

}  // namespace qf::game
