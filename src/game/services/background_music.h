#pragma once

#include <string>

#include "engine/scene/component.h"

namespace qf::game {

class AudioManager;

/// Starts an ambient event, outlives its scene, and keeps the switch "scene" at the state authored for the scene
/// that is on. There is only ever one: a second destroys its own node.
class BackgroundMusic : public Component {
 public:
  void Describe(Fields& f) override;

  void Stop();
  void Resume();

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnSceneLoaded(const std::string& name);

  std::string m_startEvent;
  std::string m_loadState;
  std::string m_gameState;
  std::string m_homeState;
  bool m_registered = false;
  Injected<AudioManager> m_audioManager{this};
};

}  // namespace qf::game
