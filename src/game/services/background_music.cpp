/*
 * Lets one instance live across scenes, and sets the audio switch as scenes load. OnCreated
 * decides which instance stays before it subscribes, and OnStart posts the start event.
 */
#include "game/services/background_music.h"

#include "base/text.h"
#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "game/services/audio_manager.h"

namespace qf::game {

void BackgroundMusic::Describe(Fields& f) {
  f("m_startEvent", m_startEvent);
  f("Load", m_loadState);
  f("Game", m_gameState);
  f("Home", m_homeState);
}

void BackgroundMusic::Stop() { m_audioManager->StopEvent(m_startEvent); }

void BackgroundMusic::Resume() { m_audioManager->PostEvent(m_startEvent); }

void BackgroundMusic::OnCreated() {
  for (const BackgroundMusic* other : app().scenes().root().FindAllInChildren<BackgroundMusic>()) {
    // This instance is not yet registered, so the search cannot take it for another one.
    if (other->m_registered) return node().Destroy();
  }
  m_registered = true;
  node().KeepAcrossScenes();
  lifetime() += app().scenes().loaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); });
}

void BackgroundMusic::OnStart() { Resume(); }

void BackgroundMusic::OnSceneLoaded(const std::string& name) {
  // A scene with any other name leaves the switch at its last state.
  for (const auto& [scene, state] : {std::pair{"load", &m_loadState}, {"game", &m_gameState}, {"home", &m_homeState}}) {
    if (EqualsIgnoreCase(name, scene)) m_audioManager->SetSwitch("scene", *state);
  }
}

}  // namespace qf::game
