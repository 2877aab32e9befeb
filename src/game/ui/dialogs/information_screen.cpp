/*
 * Fills a title, a description and an optional picture from the data, and on hiding runs the
 * continue action before posting the sound.
 */
#include "game/ui/dialogs/information_screen.h"

#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"

namespace qf::game {

void InformationScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_description", m_description);
  f("m_picture", m_picture);
  f("m_soundEvent", m_soundEvent);
}

void InformationScreen::Populate() {
  m_title->SetText(m_i18n->Get(data().title));
  m_description->SetText(m_i18n->Get(data().description));
  m_picture->SetSprite(data().resource.empty() ? nullptr : m_assetService->GetTutorialSprite(data().resource));
  // Decided by the sprite and not by the name, so a name that yields no picture hides the node
  // just as an empty name does.
  m_picture->node().SetActive(m_picture->sprite() != nullptr);
}

void InformationScreen::OnBeforeHide() {
  CallIfSet(data().onContinue);
  m_audioManager->PostEvent(m_soundEvent);
}

}  // namespace qf::game
