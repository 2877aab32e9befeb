#pragma once

#include <array>

#include "engine/scene/component.h"

namespace qf::cranwork {
class Content;
}

namespace qf::game {

class AudioManager;
class UIMenuButtons;

/// One switch of the settings' sound, on its button: the music, or the effects together with the town's ambience.
/// It shows `m_on` while its sound plays and `m_off` while it is muted.
class SoundSwitch final : public Component {
 public:
  enum class Channel { Music, Effects };

  void Describe(Fields& f) override;

  /// Shows whether its sound is muted. The settings call it at each show, before its node is on.
  void Show();

 private:
  void OnCreated() override;
  [[nodiscard]] bool Muted() const;
  void Toggle();
  void ToggleEffects();

  Channel m_channel = Channel::Music;
  Handle<Node> m_on;
  Handle<Node> m_off;

  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<UIMenuButtons> m_uiMenuButtons{this};
};

constexpr auto EnumNames(SoundSwitch::Channel) {
  using enum SoundSwitch::Channel;
  return std::to_array<EnumName<SoundSwitch::Channel>>({{"Music", Music}, {"Effects", Effects}});
}

}  // namespace qf::game
