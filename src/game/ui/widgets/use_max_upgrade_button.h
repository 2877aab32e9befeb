/*
 * Declares the button component that switches between buying one and buying the maximum. The
 * player settings hold the choice, and the component keeps a copy of it for IsMax and its label.
 */
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace qf {
class Button;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

class AnalyticsExtensions;
class AudioManager;
class I18N;
class PlayerPlayerSettingsManager;
class SettingsManager;

/// Switches the generators' buy buttons between one unit and as many as can be paid for.
class UIGeneratorUseMaxUpgradeButton final : public Component {
 public:
  void Describe(Fields& f) override;

  // Needs m_button to be set, as OnCreated does.
  [[nodiscard]] Button& MaxButton() const { return *m_button; }
  [[nodiscard]] bool IsMax() const { return m_isMax; }

 private:
  void OnCreated() override;
  void OnStart() override;
  void ShowMode(bool isMax);

  Handle<Button> m_button;
  Handle<Text> m_text;
  std::string m_soundEvent;
  // The mode last shown. ShowMode alone writes it, so it stays false until OnStart or a first
  // change event, whatever the setting says.
  bool m_isMax = false;
  Injected<PlayerPlayerSettingsManager> m_playerSettings{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<SettingsManager> m_settings{this};
  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<AnalyticsExtensions> m_analytics{this};
};

}  // namespace qf::game
