/*
 * Shows a message with a confirm button and, if the data holds a cancel action, a cancel button.
 * Populate writes the current data into the widgets, while the click handlers read it at the
 * moment of the click and so need no rewiring for a new message. Clicks and the back key end in
 * Answer; a pause confirms without it.
 */
#include "game/ui/dialogs/generic_screen.h"

#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/i18n.h"

namespace qf::game {

void GenericScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_description", m_description);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmText", m_confirmText);
  f("m_cancelButton", m_cancelButton);
  f("m_cancelText", m_cancelText);
}

void GenericScreen::OnInit() {
  OnClick(m_confirmButton, [this] { Answer(data().onConfirm); });
  OnClick(m_cancelButton, [this] { Answer(data().onCancel); });
}

void GenericScreen::Populate() {
  const GenericScreenData& shown = data();
  // Set in both directions, so that a plain-text message does not leave tags switched off for the
  // next one.
  for (const Handle<Text>& text : {m_title, m_description}) {
    TextFormat format = text->format();
    format.rich = !shown.plainText;
    text->SetFormat(format);
  }
  m_title->SetText(shown.useLocalizedText ? m_i18n->Get(shown.title) : shown.title);
  m_description->SetText(shown.useLocalizedText ? m_i18n->Get(shown.description) : shown.description);
  // The button texts are looked up as keys even when useLocalizedText is false.
  m_confirmText->SetText(m_i18n->Get(shown.confirmText.empty() ? "button.confirm" : shown.confirmText));
  m_cancelText->SetText(m_i18n->Get(shown.cancelText.empty() ? "button.cancel" : shown.cancelText));
  m_cancelButton->node().SetActive(shown.onCancel != nullptr);
}

void GenericScreen::OnFrame() {
  if (backPressed() && data().onCancel) Answer(data().onCancel);
}

void GenericScreen::OnPause(bool paused) {
  // A dialog that is already hiding is not confirmed by a pause.
  if (!paused || isHiding() || !data().closeOnApplicationPause) return;
  CallIfSet(data().onConfirm);
  HideImmediate();
}

void GenericScreen::Answer(const Action& callback) {
  const GenericScreenData& answered = data();
  CallIfSet(callback);
  // A callback that has put a new message here wants it read.
  if (answered.automaticallyHide && &answered == &data()) Hide();
}

}  // namespace qf::game
