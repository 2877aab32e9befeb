#pragma once

#include <string>

#include "engine/scene/component.h"

namespace qf {
class Slider;
class Text;
}  // namespace qf

namespace qf::game {

/// A bar from 0 to 1 with a text over it. Whenever it is switched off it empties, and so fills up again when next set.
/// In a template: `<slider style="progress goalBar"/>`.
class GoalProgressBar final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Moves there in a third of a second.
  void SetProgress(float value);
  void SetText(std::string text);

 private:
  void OnCreated() override;
  void OnDisabled() override;

  Handle<Slider> m_slider;
  Handle<Text> m_text;
  Lifetime m_whileMoving;
};

}  // namespace qf::game
