/*
 * Keeps the inbox icon in step with the message manager. Update alone decides visibility and
 * picture once the HUD is set up; it runs at creation, whenever the message list changes and,
 * while something is left to collect, after each answer to a collect.
 */
#include "game/store/message_gift_hud.h"

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/store/message_gift_manager.h"
#include "game/store/message_gift_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

void MessageGiftHUD::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_icon", m_icon);
  f("m_soundEvents", m_soundEvents);
  f("m_messageSpriteName", m_messageSpriteName);
  f("m_giftSpriteName", m_giftSpriteName);
}

void MessageGiftHUD::OnCreated() {
  node().SetActive(false);
  // Without a manager the icon stays hidden and nothing is subscribed, so Update can use the
  // manager unchecked.
  if (!m_manager) return;
  lifetime() += app().signalBus().Subscribe<OnMessageReceivedResponseSignal>([this] { Update(); });
  lifetime() += m_button->onClick().Subscribe([this] {
    if (!m_soundEvents.empty()) m_audioManager->PostEvent(m_soundEvents.front());
    m_screens->Open<MessageGiftScreen>({.starterIndex = 0});
  });
  // The inbox may have answered before the HUD was made.
  Update();
}

void MessageGiftHUD::Update() {
  if (m_manager->HasMessageToCollect()) {
    // Update runs again on every answer; the flag keeps it from adding another subscription each
    // time.
    if (!std::exchange(m_listening, true)) {
      m_requestResponses += app().signalBus().Subscribe<OnMessageRequestResponseSignal>([this] { Update(); });
    }
    node().SetActive(true);
    m_icon->SetSprite(
        m_assetService->GetHUDSprite(m_manager->HasMessageWithGift() ? m_giftSpriteName : m_messageSpriteName));
  } else {
    node().SetActive(false);
    m_requestResponses.End();
    // Cleared along with the subscription, so that a later list with messages subscribes anew.
    m_listening = false;
  }
}

}  // namespace qf::game
