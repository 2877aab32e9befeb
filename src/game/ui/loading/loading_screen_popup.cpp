/*
 * Asks a question with one or two buttons over the loading screen. Show stores the data, replaces
 * the button handlers and fills in the texts; either button ends the handlers and hides the popup
 * through Hide, then runs its action.
 */
#include "game/ui/loading/loading_screen_popup.h"

#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/audio_manager.h"

namespace qf::game {

void LoadingScreenPopup::Describe(Fields& f) {
  f("m_title", m_title);
  f("m_topMessage", m_topMessage);
  f("m_bottomMessage", m_bottomMessage);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmText", m_confirmText);
  f("m_cancelButton", m_cancelButton);
  f("m_cancelText", m_cancelText);
  f("m_soundEvent", m_soundEvent);
}

void LoadingScreenPopup::Show(LoadingScreenPopupData data) {
  m_data = std::move(data);
  // Listeners are told before the texts are set and the node is on, but data() already returns the
  // new content.
  app().signalBus().Fire<OnLoadingScreenPopupShowSignal>();

  // Show may be called while the popup is up; the handlers of the earlier call must not run as
  // well.
  m_whileShown.End();
  m_whileShown += m_confirmButton->onClick().Subscribe([this, onConfirm = m_data.onConfirm] {
    Hide();
    // Without an action the button still hides the popup and plays the sound.
    CallIfSet(onConfirm);
    m_audioManager->PostEvent(m_soundEvent);
  });
  m_whileShown += m_cancelButton->onClick().Subscribe([this, onCancel = m_data.onCancel] {
    Hide();
    CallIfSet(onCancel);
  });

  m_title->SetText(m_data.title);
  m_topMessage->SetText(m_data.topMessage);
  m_bottomMessage->SetText(m_data.bottomMessage);
  m_confirmText->SetText(m_data.confirmText);
  m_cancelText->SetText(m_data.cancelText);
  m_bottomMessage->node().SetActive(!IsBlank(m_data.bottomMessage));
  m_cancelButton->node().SetActive(m_data.onCancel != nullptr);
  node().SetActive(true);
}

void LoadingScreenPopup::Hide() {
  m_whileShown.End();
  node().SetActive(false);
}

void LoadingScreenPopupInstaller::InstallBindings(Container& container) { container.BindInstance(*m_popup); }

}  // namespace qf::game
