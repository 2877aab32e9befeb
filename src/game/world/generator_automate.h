#pragma once

#include "engine/ui/button.h"
#include "game/world/generator_panel.h"

namespace qf::game {

struct ActiveContent;
class AudioManager;
class FeedbackManager;

/// The bubble that offers to automate a generator. The template is "world/automate_button"; a crowd places it.
class GeneratorAutomate final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Button& AutomateButton() const { return *m_button; }
  [[nodiscard]] const GeneratorPtr& Generator() const { return m_generator; }

  /// Once. The node may be switched off.
  void SetGenerator(GeneratorPtr generator);
  /// Switches the component's node on or off, and picks its look.
  void UpdateAutomateButton();

 private:
  void OnBought();
  void UpdateLook();
  void OpenScreen();

  Handle<Button> m_button;
  Handle<Node> m_activeContainer;
  Handle<Node> m_inactiveContainer;
  std::string m_automateButtonSound;

  GeneratorPtr m_generator;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  Lifetime m_untilAutomated;
};

}  // namespace qf::game
